# Cross-builds the Windows program file on Debian with mingw-w64
# (g++-mingw-w64-x86-64-posix):
#
#   cmake -S . -B build-win -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake
#
# The posix thread model is the one whose C++ library has std::thread and
# std::mutex; the win32 model lacks them in this GCC.

set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(TEKURAN_MINGW_PREFIX x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${TEKURAN_MINGW_PREFIX}-gcc-posix)
set(CMAKE_CXX_COMPILER ${TEKURAN_MINGW_PREFIX}-g++-posix)
set(CMAKE_RC_COMPILER ${TEKURAN_MINGW_PREFIX}-windres)

# Headers and libraries come from the MinGW tree only; programs run during the
# build are the build machine's own.
set(CMAKE_FIND_ROOT_PATH /usr/${TEKURAN_MINGW_PREFIX})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# One program file and nothing beside it: the GCC runtime, the C++ library and
# winpthreads are linked in, so that a player needs no MinGW DLL.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static -static-libgcc -static-libstdc++")
