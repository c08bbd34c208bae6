# Shared part of the Linux cross builds: include after setting
# CROSS_TRIPLE and CMAKE_SYSTEM_PROCESSOR. The programs are linked statically,
# so that qemu-user runs them without the target's shared libraries; the
# tests run through qemu-user (ctest, gtest_discover_tests and the
# end-to-end tests, which start the program through the same emulator).
set(CMAKE_SYSTEM_NAME Linux)

set(CMAKE_C_COMPILER ${CROSS_TRIPLE}-gcc)
set(CMAKE_CXX_COMPILER ${CROSS_TRIPLE}-g++)

set(CMAKE_FIND_ROOT_PATH /usr/${CROSS_TRIPLE})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")

string(REGEX REPLACE "-.*" "" _cross_cpu ${CROSS_TRIPLE})
set(CMAKE_CROSSCOMPILING_EMULATOR qemu-${_cross_cpu} -L /usr/${CROSS_TRIPLE})
