# The Windows build: wide-character Win32 functions, the system libraries
# the platform layer calls, and the Wine tests' helper programs.
target_compile_definitions(paarzeichen_kern PUBLIC UNICODE _UNICODE WIN32_LEAN_AND_MEAN
                                                   NOMINMAX)
target_link_libraries(paarzeichen_programm PUBLIC shell32 user32 kernel32)

if(PAARZEICHEN_TESTS)
  include(${CMAKE_SOURCE_DIR}/tests/win32/win32.cmake OPTIONAL)
endif()
