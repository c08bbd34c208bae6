// Test helper: holds a file open, as another program would, until a second
// file appears (or a minute has passed).
//   pz_sperre schreiben|lesen <Datei> <Bereit-Datei> <Ende-Datei>
// "schreiben" opens the file for writing (other readers and writers
// allowed), "lesen" for reading with other readers allowed. The helper
// creates <Bereit-Datei> once the file is open.
#include <windows.h>

#include <cwchar>

int wmain(int argc, wchar_t** argv) {
  if (argc != 5) return 2;
  bool schreiben = std::wcscmp(argv[1], L"schreiben") == 0;
  HANDLE h = CreateFileW(argv[2], schreiben ? GENERIC_WRITE : GENERIC_READ,
                         schreiben ? FILE_SHARE_READ | FILE_SHARE_WRITE : FILE_SHARE_READ,
                         nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (h == INVALID_HANDLE_VALUE) return 3;
  HANDLE bereit = CreateFileW(argv[3], GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
  if (bereit == INVALID_HANDLE_VALUE) return 4;
  CloseHandle(bereit);
  for (int i = 0; i < 600; ++i) {
    if (GetFileAttributesW(argv[4]) != INVALID_FILE_ATTRIBUTES) break;
    Sleep(100);
  }
  CloseHandle(h);
  return 0;
}
