# Installation: the library with its CMake package and pkg-config file, and,
# where they are built, the program and its man page; CPack makes a .deb.
include(GNUInstallDirs)
include(CMakePackageConfigHelpers)

set(viewing_config_dir ${CMAKE_INSTALL_LIBDIR}/cmake/viewing)

install(TARGETS viewing EXPORT viewingTargets
  ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR}
  LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR}
  RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR}
  INCLUDES DESTINATION ${CMAKE_INSTALL_INCLUDEDIR})
install(DIRECTORY ${PROJECT_SOURCE_DIR}/include/viewing ${VIEWING_GENERATED_INCLUDE_DIR}/viewing
  DESTINATION ${CMAKE_INSTALL_INCLUDEDIR})
install(EXPORT viewingTargets NAMESPACE viewing:: DESTINATION ${viewing_config_dir})

configure_package_config_file(${PROJECT_SOURCE_DIR}/cmake/viewingConfig.cmake.in
  ${PROJECT_BINARY_DIR}/viewingConfig.cmake INSTALL_DESTINATION ${viewing_config_dir})
write_basic_package_version_file(${PROJECT_BINARY_DIR}/viewingConfigVersion.cmake
  COMPATIBILITY SameMajorVersion)
install(FILES ${PROJECT_BINARY_DIR}/viewingConfig.cmake ${PROJECT_BINARY_DIR}/viewingConfigVersion.cmake
  DESTINATION ${viewing_config_dir})

# pkg-config: the prefix found from the file's own place, so that an install
# into another prefix (cmake --install --prefix, a package root) still holds.
set(viewing_pc_dir ${CMAKE_INSTALL_LIBDIR}/pkgconfig)
if(IS_ABSOLUTE "${CMAKE_INSTALL_LIBDIR}")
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
configure_file(${PROJECT_SOURCE_DIR}/cmake/viewing.pc.in ${PROJECT_BINARY_DIR}/viewing.pc @ONLY)
install(FILES ${PROJECT_BINARY_DIR}/viewing.pc DESTINATION ${viewing_pc_dir})

if(TARGET viewframe)
  install(TARGETS viewframe RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  configure_file(${PROJECT_SOURCE_DIR}/man/viewframe.1.in ${PROJECT_BINARY_DIR}/viewframe.1 @ONLY)
  install(FILES ${PROJECT_BINARY_DIR}/viewframe.1 DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
endif()

install(FILES ${PROJECT_SOURCE_DIR}/LICENSE DESTINATION ${CMAKE_INSTALL_DOCDIR} RENAME copyright)

set(CPACK_PACKAGE_NAME viewframe)
set(CPACK_PACKAGE_VENDOR "viewframe developers")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "the viewing frame of a camera, with the same bits on every platform")
set(CPACK_PACKAGE_DESCRIPTION "viewframe derives a camera's orthonormal frame (U right, V up, N viewing direction) from the point it stands at and the point it looks at, for teaching 3D viewing. Its library, viewing, maps world points into view coordinates and onto a screen raster; every number follows one arithmetic model, so results are the same bits on every platform.")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "viewframe maintainers <maintainers@viewframe.invalid>")
set(CPACK_DEBIAN_PACKAGE_SECTION science)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
include(CPack)
