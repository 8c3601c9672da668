# Installation: the library with its CMake package and pkg-config file, and,
# where they are built, the program and its man page. The install rules fall
# into the components that CPack makes Debian packages of:
#   runtime  libviewing1     the shared library (a shared build only)
#   dev      libviewing-dev  headers, the development link or the static
#                            library, the CMake package, pkg-config
#   program  viewframe       the program and its man page
# Each package carries its copyright and changelog in /usr/share/doc/<name>.
include(GNUInstallDirs)
include(CMakePackageConfigHelpers)

get_target_property(viewing_type viewing TYPE)
if(viewing_type STREQUAL "SHARED_LIBRARY")
  set(viewing_shared ON)
else()
  set(viewing_shared OFF)
endif()
set(viewing_runtime_package libviewing${PROJECT_VERSION_MAJOR})
set(viewing_dev_package libviewing-dev)
set(viewing_program_package viewframe)
set(viewing_components dev)
if(viewing_shared)
  list(PREPEND viewing_components runtime)
endif()
if(TARGET viewframe)
  list(APPEND viewing_components program)
endif()

# gzip -9n: the best compression and no name or time stamp in the header,
# so that the same source gives the same bytes. Without gzip the file is
# installed as it is (NAME is its installed name without ".gz").
find_program(VIEWING_GZIP gzip)
function(viewing_install_gzipped source name destination component)
  if(VIEWING_GZIP)
    set(packed ${PROJECT_BINARY_DIR}/gzipped/${component}/${name}.gz)
    get_filename_component(packed_dir ${packed} DIRECTORY)
    file(MAKE_DIRECTORY ${packed_dir})
    execute_process(COMMAND ${VIEWING_GZIP} -9n -c ${source} OUTPUT_FILE ${packed} RESULT_VARIABLE status)
    if(NOT status EQUAL 0)
      message(FATAL_ERROR "gzip could not compress ${source}")
    endif()
    install(FILES ${packed} DESTINATION ${destination} COMPONENT ${component})
  else()
    install(FILES ${source} DESTINATION ${destination} RENAME ${name} COMPONENT ${component})
  endif()
endfunction()

set(viewing_config_dir ${CMAKE_INSTALL_LIBDIR}/cmake/viewing)

install(TARGETS viewing EXPORT viewingTargets
  ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT dev
  LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT runtime NAMELINK_COMPONENT dev
  RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT runtime
  INCLUDES DESTINATION ${CMAKE_INSTALL_INCLUDEDIR})
install(DIRECTORY ${PROJECT_SOURCE_DIR}/include/viewing ${VIEWING_GENERATED_INCLUDE_DIR}/viewing
  DESTINATION ${CMAKE_INSTALL_INCLUDEDIR} COMPONENT dev)
install(EXPORT viewingTargets NAMESPACE viewing:: DESTINATION ${viewing_config_dir} COMPONENT dev)

configure_package_config_file(${PROJECT_SOURCE_DIR}/cmake/viewingConfig.cmake.in
  ${PROJECT_BINARY_DIR}/viewingConfig.cmake INSTALL_DESTINATION ${viewing_config_dir})
write_basic_package_version_file(${PROJECT_BINARY_DIR}/viewingConfigVersion.cmake
  COMPATIBILITY SameMajorVersion)
install(FILES ${PROJECT_BINARY_DIR}/viewingConfig.cmake ${PROJECT_BINARY_DIR}/viewingConfigVersion.cmake
  DESTINATION ${viewing_config_dir} COMPONENT dev)

# pkg-config: the prefix found from the file's own place, so that an install
# into another prefix (cmake --install --prefix, a package root) still holds.
# A prefix of /usr is written as it is: pkg-config leaves out the -I and -L
# of the system's own directories only where it sees them by name.
set(viewing_pc_dir ${CMAKE_INSTALL_LIBDIR}/pkgconfig)
if(IS_ABSOLUTE "${CMAKE_INSTALL_LIBDIR}" OR CMAKE_INSTALL_PREFIX STREQUAL "/usr")
  set(VIEWING_PC_PREFIX "${CMAKE_INSTALL_PREFIX}")
else()
  file(RELATIVE_PATH viewing_pc_up /${viewing_pc_dir} /)
  string(REGEX REPLACE "/$" "" viewing_pc_up "${viewing_pc_up}")
  set(VIEWING_PC_PREFIX "\${pcfiledir}/${viewing_pc_up}")
endif()
foreach(dir LIBDIR INCLUDEDIR)
  if(IS_ABSOLUTE "${CMAKE_INSTALL_${dir}}")
    set(VIEWING_PC_${dir} "${CMAKE_INSTALL_${dir}}")
  else()
    set(VIEWING_PC_${dir} "\${prefix}/${CMAKE_INSTALL_${dir}}")
  endif()
endforeach()
set(VIEWING_PC_CFLAGS "")
if(VIEWING_SOFT_EXTENDED)
  string(APPEND VIEWING_PC_CFLAGS " -DVIEWING_SOFT_EXTENDED=1")
endif()
# The threads' library, where the platform has one apart from the C library:
# a static viewing needs it on the consumer's link line, a shared one only
# when linked statically.
set(VIEWING_PC_LIBS "")
set(VIEWING_PC_LIBS_PRIVATE "")
if(CMAKE_THREAD_LIBS_INIT)
  if(viewing_shared)
    set(VIEWING_PC_LIBS_PRIVATE " ${CMAKE_THREAD_LIBS_INIT}")
  else()
    set(VIEWING_PC_LIBS " ${CMAKE_THREAD_LIBS_INIT}")
  endif()
endif()
# A static viewing also brings the C++ runtime to a consumer linked by a C
# compiler (through the C interface); a shared one names it itself.
if(NOT viewing_shared)
  set(viewing_runtime_libs ${CMAKE_CXX_IMPLICIT_LINK_LIBRARIES})
  list(REMOVE_DUPLICATES viewing_runtime_libs)
  list(REMOVE_ITEM viewing_runtime_libs c gcc gcc_s gcc_eh)
  foreach(lib IN LISTS viewing_runtime_libs)
    string(APPEND VIEWING_PC_LIBS " -l${lib}")
  endforeach()
endif()
configure_file(${PROJECT_SOURCE_DIR}/cmake/viewing.pc.in ${PROJECT_BINARY_DIR}/viewing.pc @ONLY)
install(FILES ${PROJECT_BINARY_DIR}/viewing.pc DESTINATION ${viewing_pc_dir} COMPONENT dev)

if(TARGET viewframe)
  install(TARGETS viewframe RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT program)
  # The plain page stays in the build tree for the man page test.
  configure_file(${PROJECT_SOURCE_DIR}/man/viewframe.1.in ${PROJECT_BINARY_DIR}/viewframe.1 @ONLY)
  viewing_install_gzipped(${PROJECT_BINARY_DIR}/viewframe.1 viewframe.1 ${CMAKE_INSTALL_MANDIR}/man1 program)
endif()

# A package built here is its own upstream (a native package): its changelog
# is changelog.gz. The copyright is the licence as it stands.
set(VIEWING_MAINTAINER "viewframe maintainers <maintainers@viewframe.invalid>")
configure_file(${PROJECT_SOURCE_DIR}/cmake/deb/changelog.in ${PROJECT_BINARY_DIR}/changelog @ONLY)
foreach(component IN LISTS viewing_components)
  set(doc_dir ${CMAKE_INSTALL_DATAROOTDIR}/doc/${viewing_${component}_package})
  install(FILES ${PROJECT_SOURCE_DIR}/LICENSE DESTINATION ${doc_dir} RENAME copyright COMPONENT ${component})
  viewing_install_gzipped(${PROJECT_BINARY_DIR}/changelog changelog ${doc_dir} ${component})
endforeach()

# The packages.
set(CPACK_PACKAGE_NAME viewframe)
set(CPACK_PACKAGE_VENDOR "viewframe developers")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "${VIEWING_MAINTAINER}")
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
set(CPACK_STRIP_FILES ON)
set(CPACK_COMPONENTS_ALL ${viewing_components})
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SOURCE viewframe)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The program's libviewing.so.1 is found in the build tree (its own package
# is not installed yet); the dependency on it is the component's below.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS_PRIVATE_DIRS ${CMAKE_LIBRARY_OUTPUT_DIRECTORY} ${PROJECT_BINARY_DIR})
set(CPACK_DEBIAN_ENABLE_COMPONENT_DEPENDS ON)

set(viewing_about "viewing derives a camera's orthonormal viewing frame, the axes U (right),
V (up) and N (viewing direction), from the point the camera stands at and
the point it looks at; it maps world points into view coordinates and
projects them onto a screen raster. Every number follows one arithmetic
model, so the results are the same bits on every platform.")

# The runtime: a shlibs file for the packages built against it (any 1.x from
# this one on), and ldconfig run by trigger.
set(CPACK_DEBIAN_RUNTIME_PACKAGE_NAME ${viewing_runtime_package})
set(CPACK_DEBIAN_RUNTIME_PACKAGE_SECTION libs)
set(CPACK_DEBIAN_RUNTIME_DESCRIPTION "exact 3D viewing frames and projections - shared library
${viewing_about}

This package holds the shared library.")
# (A shlibs file goes only into a package that holds a shared library.)
set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS ON)
set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS_POLICY ">=")
set(CPACK_DEBIAN_RUNTIME_PACKAGE_CONTROL_EXTRA ${PROJECT_SOURCE_DIR}/cmake/deb/triggers)

set(CPACK_DEBIAN_DEV_PACKAGE_NAME ${viewing_dev_package})
set(CPACK_DEBIAN_DEV_PACKAGE_SECTION libdevel)
set(CPACK_DEBIAN_DEV_DESCRIPTION "exact 3D viewing frames and projections - development files
${viewing_about}

This package holds the headers, the CMake package and the pkg-config file.")
if(viewing_shared)
  set(CPACK_COMPONENT_DEV_DEPENDS runtime)
endif()

# The program uses the shared library where there is one, built from the same
# source, so it asks for exactly that version.
set(CPACK_DEBIAN_PROGRAM_PACKAGE_NAME ${viewing_program_package})
set(CPACK_DEBIAN_PROGRAM_PACKAGE_SECTION science)
set(CPACK_DEBIAN_PROGRAM_DESCRIPTION "teaching program for 3D viewing: a camera's frame, the same bits everywhere
viewframe asks for the point a camera stands at (Look From) and the point it
looks at (Look At), derives the camera's orthonormal frame, the axes U
(right), V (up) and N (viewing direction), and prints it; it can also show
the derivation step by step and draw what the camera sees, in the terminal
or as an SVG picture. Every number follows one arithmetic model, so the
output is the same on every platform.")
if(viewing_shared)
  set(CPACK_COMPONENT_PROGRAM_DEPENDS runtime)
endif()

include(CPack)
