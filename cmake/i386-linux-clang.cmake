# 32-bit x86 with Clang: float and double in SSE registers, so that a double
# is rounded as a double; long double stays the x87 format.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR i686)
set(CMAKE_C_COMPILER clang)
set(CMAKE_CXX_COMPILER clang++)
# Debian's 32-bit C library (libc6-dev-i386) shares the kernel headers of
# the x86-64 one, which are written for both; Clang does not look there for -m32.
set(VIEWING_I386_FLAGS "-m32 -msse2 -mfpmath=sse -idirafter /usr/include/x86_64-linux-gnu")
set(CMAKE_C_FLAGS_INIT "${VIEWING_I386_FLAGS}")
set(CMAKE_CXX_FLAGS_INIT "${VIEWING_I386_FLAGS}")
set(CMAKE_EXE_LINKER_FLAGS_INIT "-m32")
set(CMAKE_SHARED_LINKER_FLAGS_INIT "-m32")
set(CMAKE_LIBRARY_ARCHITECTURE i386-linux-gnu)
# Only 32-bit libraries: never the x86-64 ones of the host.
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE NEVER)
set(CMAKE_IGNORE_PREFIX_PATH /usr/lib/x86_64-linux-gnu/cmake)
# pkg-config, which find modules consult first, names the x86-64 libraries.
set(CMAKE_IGNORE_PATH /usr/lib/x86_64-linux-gnu)
