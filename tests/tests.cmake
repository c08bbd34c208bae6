# End-to-end tests: the built program, copied into a folder of its own, run
# with its standard input closed; its output, its log and the bells that
# reach its terminal are compared byte for byte.
if(NOT WIN32)
  add_executable(paarzeichen_e2e ${CMAKE_CURRENT_LIST_DIR}/e2e/Programmlauf_test.cpp)
  target_compile_definitions(paarzeichen_e2e PRIVATE
    PAARZEICHEN_PROGRAMM="$<TARGET_FILE:paarzeichen>")
  target_link_libraries(paarzeichen_e2e PRIVATE ${GTEST_LIBS})
  add_dependencies(paarzeichen_e2e paarzeichen)
  if(NOT CMAKE_CROSSCOMPILING)
    include(GoogleTest)
    gtest_discover_tests(paarzeichen_e2e DISCOVERY_TIMEOUT 60 TEST_PREFIX "e2e."
                         PROPERTIES TIMEOUT 60)
  endif()
endif()
