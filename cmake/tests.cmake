# Unit tests beside the sources (*_test.cpp) and the end-to-end tests.
if(CMAKE_CROSSCOMPILING)
  # GoogleTest from its sources, for the target platform.
  set(gtest_disable_pthreads OFF CACHE BOOL "" FORCE)
  add_subdirectory(/usr/src/googletest ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)
  if(WIN32)
    set(GTEST_LIBS gtest gmock gtest_main)
  else()
    set(GTEST_LIBS gtest gtest_main)  # the Linux tests use no mocks
  endif()
else()
  find_package(GTest REQUIRED)
  set(GTEST_LIBS GTest::gtest GTest::gmock GTest::gtest_main)
endif()

# Under qemu-user a static program of another processor reads the host's
# locale data, which a big-endian C library rejects (upper case beyond
# ASCII would then stay as it is): the C.UTF-8 locale is made here in the
# target's byte order and handed to every program the emulator starts.
if(CMAKE_CROSSCOMPILING_EMULATOR AND NOT WIN32 AND CMAKE_CXX_BYTE_ORDER STREQUAL "BIG_ENDIAN")
  set(locale_ordner ${CMAKE_BINARY_DIR}/locale)
  if(NOT EXISTS ${locale_ordner}/C.utf8/LC_CTYPE)
    find_program(LOCALEDEF localedef REQUIRED)
    file(MAKE_DIRECTORY ${locale_ordner})
    execute_process(COMMAND ${LOCALEDEF} --big-endian -c -i C -f UTF-8 ${locale_ordner}/C.utf8
                    OUTPUT_QUIET ERROR_QUIET)
    if(NOT EXISTS ${locale_ordner}/C.utf8/LC_CTYPE)
      message(FATAL_ERROR "localedef made no big-endian C.UTF-8 locale (package locales?)")
    endif()
  endif()
  list(APPEND CMAKE_CROSSCOMPILING_EMULATOR -E LOCPATH=${locale_ordner})
endif()
# How scripts start the built program (scripts/suite-35-fremd.sh).
set(PAARZEICHEN_EMULATOR_AUFRUF "${CMAKE_CROSSCOMPILING_EMULATOR}" CACHE INTERNAL
    "emulator and its arguments")

file(GLOB KERN_TESTS CONFIGURE_DEPENDS
  ${CMAKE_SOURCE_DIR}/src/ZkUtils/*_test.cpp
  ${CMAKE_SOURCE_DIR}/src/ZkParameter/*_test.cpp
  ${CMAKE_SOURCE_DIR}/src/ZkKonsole/*_test.cpp
  ${CMAKE_SOURCE_DIR}/src/Paarzeichen/*_test.cpp)
add_executable(paarzeichen_tests ${KERN_TESTS})
target_link_libraries(paarzeichen_tests PRIVATE paarzeichen_programm ${GTEST_LIBS})
# The Windows build runs its tests under Wine by scripts of its own; a Linux
# cross build finds and runs them through its emulator (qemu-user).
if(NOT CMAKE_CROSSCOMPILING OR (CMAKE_CROSSCOMPILING_EMULATOR AND NOT WIN32))
  set(PAARZEICHEN_CTEST ON)
  include(GoogleTest)
  gtest_discover_tests(paarzeichen_tests DISCOVERY_TIMEOUT 120)
endif()

include(${CMAKE_SOURCE_DIR}/tests/tests.cmake OPTIONAL)
