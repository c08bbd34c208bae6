// Test helper: starts the command line held in the environment variable
// PZ_KOMMANDOZEILE exactly as written (no quoting added on the way), with
// this process's standard handles, and returns its exit code. Wine would
// otherwise build the command line from the Unix arguments itself.
#include <windows.h>

#include <vector>

int main() {
  DWORD n = GetEnvironmentVariableW(L"PZ_KOMMANDOZEILE", nullptr, 0);
  if (n == 0) return 120;
  std::vector<wchar_t> zeile(n + 1);
  GetEnvironmentVariableW(L"PZ_KOMMANDOZEILE", zeile.data(), n + 1);
  STARTUPINFOW si;
  ZeroMemory(&si, sizeof si);
  si.cb = sizeof si;
  si.dwFlags = STARTF_USESTDHANDLES;
  si.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
  si.hStdOutput = GetStdHandle(STD_OUTPUT_HANDLE);
  si.hStdError = GetStdHandle(STD_ERROR_HANDLE);
  PROCESS_INFORMATION pi;
  if (!CreateProcessW(nullptr, zeile.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &si,
                      &pi))
    return 121;
  WaitForSingleObject(pi.hProcess, INFINITE);
  DWORD code = 122;
  GetExitCodeProcess(pi.hProcess, &code);
  CloseHandle(pi.hThread);
  CloseHandle(pi.hProcess);
  return static_cast<int>(code);
}
