# Cross-building the native Windows console programs on Debian with mingw-w64 (the package
# g++-mingw-w64-x86-64-posix):
#   cmake -S . -B build-windows --toolchain cmake/mingw-w64.cmake
# The programs and the tests are linked statically; the tests run under Wine through
# cmake/wine-run, the emulator ctest and gtest_discover_tests start them with.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(ROBUST_MINGW_PREFIX x86_64-w64-mingw32)
find_program(CMAKE_CXX_COMPILER NAMES ${ROBUST_MINGW_PREFIX}-g++-posix ${ROBUST_MINGW_PREFIX}-g++
             REQUIRED)
find_program(CMAKE_C_COMPILER NAMES ${ROBUST_MINGW_PREFIX}-gcc-posix ${ROBUST_MINGW_PREFIX}-gcc
             REQUIRED)  # GoogleTest enables C
find_program(CMAKE_RC_COMPILER NAMES ${ROBUST_MINGW_PREFIX}-windres)

set(CMAKE_FIND_ROOT_PATH /usr/${ROBUST_MINGW_PREFIX})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

set(CMAKE_CROSSCOMPILING_EMULATOR ${CMAKE_CURRENT_LIST_DIR}/wine-run)
