// What the Windows files of the platform share: wide strings, error texts, system functions.
#pragma once

#include <windows.h>

#include <cstddef>
#include <string>

#include "../ZkUtils/ZkFehler.h"
#include "../ZkUtils/ZkText.h"

namespace zk {
namespace plattform {

static_assert(sizeof(wchar_t) == sizeof(char16_t), "UTF-16 wchar_t expected");

inline const wchar_t* W(const Text& t) { return reinterpret_cast<const wchar_t*>(t.c_str()); }
inline Text AusW(const wchar_t* s, size_t n) {
  return Text(reinterpret_cast<const char16_t*>(s), n);
}

inline Text Systemmeldung(DWORD code) { return EInOutError(static_cast<int>(code)).Nachricht(); }

// Reads and writes in pieces a DWORD can count.
const size_t kHoechstens = 1u << 30;

// A function of user32.dll or shell32.dll, loaded when first asked for
// (null when it cannot be had). A check that rings no bell, takes no switch
// and opens no log never loads either: loading user32 sets up the window
// station and its fonts, which takes longer than checking a small file.
// Both are taken from the system folder only.
template <class F>
F Systemfunktion(const wchar_t* dll, const char* name) {
  HMODULE m = ::LoadLibraryExW(dll, nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
  if (!m && ::GetLastError() == ERROR_INVALID_PARAMETER) {
    // A system without that flag: the full name in the system folder.
    wchar_t ordner[MAX_PATH];
    const UINT n = ::GetSystemDirectoryW(ordner, MAX_PATH);
    if (n > 0 && n < MAX_PATH) {
      std::wstring pfad(ordner, n);
      pfad += L'\\';
      pfad += dll;
      m = ::LoadLibraryW(pfad.c_str());
    }
  }
  if (!m) return nullptr;
  return reinterpret_cast<F>(reinterpret_cast<void*>(::GetProcAddress(m, name)));
}

}  // namespace plattform
}  // namespace zk
