# End-to-end tests: the built program, copied into a folder of its own, run
# with its standard input closed; its output, its log and the bells that
# reach its terminal are compared byte for byte.
if(NOT WIN32)
  add_executable(paarzeichen_e2e ${CMAKE_CURRENT_LIST_DIR}/e2e/Programmlauf_test.cpp)
  target_compile_definitions(paarzeichen_e2e PRIVATE
    PAARZEICHEN_PROGRAMM="$<TARGET_FILE:paarzeichen>")
  target_link_libraries(paarzeichen_e2e PRIVATE ${GTEST_LIBS})
  add_dependencies(paarzeichen_e2e paarzeichen)
  if(CMAKE_CROSSCOMPILING_EMULATOR)
    # The test starts the program through the same emulator as itself.
    list(GET CMAKE_CROSSCOMPILING_EMULATOR 0 emulator)
    find_program(PAARZEICHEN_EMULATOR ${emulator} REQUIRED)
    set(starter ${CMAKE_CROSSCOMPILING_EMULATOR})
    list(REMOVE_AT starter 0)
    list(PREPEND starter ${PAARZEICHEN_EMULATOR})
    list(JOIN starter "|" starter)
    target_compile_definitions(paarzeichen_e2e PRIVATE PAARZEICHEN_STARTER="${starter}")
  endif()
  if(PAARZEICHEN_CTEST)
    gtest_discover_tests(paarzeichen_e2e DISCOVERY_TIMEOUT 120 TEST_PREFIX "e2e."
                         PROPERTIES TIMEOUT 120)
  endif()
endif()
