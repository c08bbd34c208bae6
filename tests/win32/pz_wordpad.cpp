// Test helper, installed as "WordPad.exe" beside the program: writes the
// command line it was started with, in UTF-8, to the file named by the
// environment variable PZ_WORDPAD_PROTOKOLL.
#include <windows.h>

#include <string>
#include <vector>

int main() {
  wchar_t name[MAX_PATH + 1];
  if (!GetEnvironmentVariableW(L"PZ_WORDPAD_PROTOKOLL", name, MAX_PATH + 1)) return 2;
  const wchar_t* zeile = GetCommandLineW();
  int n = WideCharToMultiByte(CP_UTF8, 0, zeile, -1, nullptr, 0, nullptr, nullptr);
  std::vector<char> utf8(n > 0 ? n : 1);
  WideCharToMultiByte(CP_UTF8, 0, zeile, -1, utf8.data(), n, nullptr, nullptr);
  HANDLE h = CreateFileW(name, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL,
                         nullptr);
  if (h == INVALID_HANDLE_VALUE) return 3;
  DWORD geschrieben;
  WriteFile(h, utf8.data(), static_cast<DWORD>(n > 0 ? n - 1 : 0), &geschrieben, nullptr);
  CloseHandle(h);
  return 0;
}
