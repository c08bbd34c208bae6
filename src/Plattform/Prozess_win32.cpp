// The process on Windows: program, command line, error mode, failures to standard error.
#include <windows.h>

#include <cwchar>
#include <string>
#include <vector>

#include "Hilfen_win32.h"
#include "Prozess.h"

namespace zk {
namespace plattform {

void ProzessStart(int, char**) {
  // The arguments come from the process command line (Argumente).
}

void HeapsJeFaden(unsigned) {}

Text Programmpfad() {
  std::vector<wchar_t> puffer(MAX_PATH + 1);
  for (;;) {
    DWORD n = ::GetModuleFileNameW(nullptr, puffer.data(), static_cast<DWORD>(puffer.size()));
    if (n == 0) return u"Paarzeichen.exe";
    // A result equal to the buffer's size means the path was cut off, so only a smaller one is
    // complete: a path of 300 units fills the first 261, then fits into 522.
    if (n < puffer.size()) return AusW(puffer.data(), n);
    // Ends the doubling, at 33408 units, and takes the path even if cut.
    if (puffer.size() >= 32768) return AusW(puffer.data(), n);
    puffer.resize(puffer.size() * 2);
  }
}

Text Kommandozeile() {
  const wchar_t* zeile = ::GetCommandLineW();
  if (!zeile) return Text();
  return AusW(zeile, std::wcslen(zeile));
}

// Replaces the whole mode instead of adding a flag, so the caller must keep the returned value to
// restore it.
uint32_t FehlermodusAus() { return ::SetErrorMode(SEM_FAILCRITICALERRORS); }

void FehlermodusSetzen(uint32_t modus) { ::SetErrorMode(modus); }

void MeldeFehler(const Text& text) {
  HANDLE h = ::GetStdHandle(STD_ERROR_HANDLE);
  // A process without a standard error stream gets null here; the message is then dropped.
  if (h == nullptr || h == INVALID_HANDLE_VALUE) return;
  Text zeile = text + u"\r\n";
  const wchar_t* w = W(zeile);
  DWORD modus, n;
  // Succeeds only for a console, which takes UTF-16 directly; a file or pipe gets ANSI bytes
  // below.
  if (::GetConsoleMode(h, &modus)) {
    ::WriteConsoleW(h, w, static_cast<DWORD>(zeile.size()), &n, nullptr);
    return;
  }
  // Without a target buffer this call only measures the bytes needed.
  int laenge = ::WideCharToMultiByte(CP_ACP, 0, w, static_cast<int>(zeile.size()), nullptr, 0,
                                     nullptr, nullptr);
  if (laenge <= 0) return;
  std::string bytes(static_cast<size_t>(laenge), '\0');
  ::WideCharToMultiByte(CP_ACP, 0, w, static_cast<int>(zeile.size()), &bytes[0], laenge, nullptr,
                        nullptr);
  ::WriteFile(h, bytes.data(), static_cast<DWORD>(bytes.size()), &n, nullptr);
}

}  // namespace plattform
}  // namespace zk
