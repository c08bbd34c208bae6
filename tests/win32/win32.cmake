# The Wine tests' own programs: helpers for the end-to-end tests and the
# tests of the Win32 platform layer.
add_executable(pz_start tests/win32/pz_start.cpp)
add_executable(pz_sperre tests/win32/pz_sperre.cpp)
target_link_options(pz_sperre PRIVATE -municode)
add_executable(pz_wordpad tests/win32/pz_wordpad.cpp)
set_target_properties(pz_wordpad PROPERTIES OUTPUT_NAME WordPad)
foreach(helfer pz_start pz_sperre pz_wordpad)
  target_compile_definitions(${helfer} PRIVATE UNICODE _UNICODE)
endforeach()

file(GLOB WIN32_TESTS CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/win32/*_test.cpp)
if(WIN32_TESTS)
  add_executable(paarzeichen_win32_tests ${WIN32_TESTS})
  target_link_libraries(paarzeichen_win32_tests PRIVATE paarzeichen_programm gtest gmock gtest_main)
endif()
