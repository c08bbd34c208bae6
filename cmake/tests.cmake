# Unit tests beside the sources (*_test.cpp) and the end-to-end tests.
if(CMAKE_CROSSCOMPILING)
  # GoogleTest from its sources, for the target platform.
  set(gtest_disable_pthreads OFF CACHE BOOL "" FORCE)
  add_subdirectory(/usr/src/googletest ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)
  set(GTEST_LIBS gtest gmock gtest_main)
else()
  find_package(GTest REQUIRED)
  set(GTEST_LIBS GTest::gtest GTest::gmock GTest::gtest_main)
endif()

file(GLOB KERN_TESTS CONFIGURE_DEPENDS
  ${CMAKE_SOURCE_DIR}/src/ZkUtils/*_test.cpp
  ${CMAKE_SOURCE_DIR}/src/ZkParameter/*_test.cpp
  ${CMAKE_SOURCE_DIR}/src/ZkKonsole/*_test.cpp
  ${CMAKE_SOURCE_DIR}/src/Paarzeichen/*_test.cpp)
add_executable(paarzeichen_tests ${KERN_TESTS})
target_link_libraries(paarzeichen_tests PRIVATE paarzeichen_programm ${GTEST_LIBS})
if(NOT CMAKE_CROSSCOMPILING)
  include(GoogleTest)
  gtest_discover_tests(paarzeichen_tests DISCOVERY_TIMEOUT 60)
endif()

include(${CMAKE_SOURCE_DIR}/tests/tests.cmake OPTIONAL)
