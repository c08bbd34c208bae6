// The text rules on Windows: the ANSI code page without a mark and for the log, user32's upper case
#include <windows.h>

#include <array>
#include <string>

#include "../ZkUtils/ZkKodierung.h"
#include "Hilfen_win32.h"
#include "Zeichensatz.h"

namespace zk {
namespace plattform {

char16_t Grossbuchstabe(char16_t c) {
  using Fn = DWORD(WINAPI*)(LPWSTR, DWORD);
  static const Fn gross = Systemfunktion<Fn>(L"user32.dll", "CharUpperBuffW");
  wchar_t w = static_cast<wchar_t>(c);
  if (gross) gross(&w, 1);
  return static_cast<char16_t>(w);
}

namespace {

bool AnsiIstUtf8() { return ::GetACP() == CP_UTF8; }

// The log in the ANSI code page, with the system's best-fit replacements.
class AnsiLogkodierer : public Logkodierer {
 public:
  std::string Vorspann() const override { return AnsiIstUtf8() ? "\xEF\xBB\xBF" : ""; }
  void Anhaengen(const char16_t* s, size_t n, std::string& aus) const override {
    size_t i = 0;
    while (i < n) {
      // ASCII is the same in every ANSI code page.
      size_t j = i;
      while (j < n && s[j] < 0x80) ++j;
      for (size_t k = i; k < j; ++k) aus += static_cast<char>(s[k]);
      i = j;
      while (j < n && s[j] >= 0x80) ++j;
      if (j > i) Umsetzen(s + i, j - i, aus);
      i = j;
    }
  }

 private:
  static void Umsetzen(const char16_t* s, size_t n, std::string& aus) {
    const wchar_t* w = reinterpret_cast<const wchar_t*>(s);
    int laenge = ::WideCharToMultiByte(CP_ACP, 0, w, static_cast<int>(n), nullptr, 0, nullptr,
                                       nullptr);
    if (laenge <= 0) {
      aus.append(n, '?');
      return;
    }
    size_t alt = aus.size();
    aus.resize(alt + static_cast<size_t>(laenge));
    ::WideCharToMultiByte(CP_ACP, 0, w, static_cast<int>(n), &aus[alt], laenge, nullptr,
                          nullptr);
  }
};

}  // namespace

const Systemcodepage& Codepage() {
  static const Systemcodepage cp = [] {
    if (AnsiIstUtf8()) return Systemcodepage::Utf8();
    // A byte that is no character of its own in the code page (a lead byte
    // of a double-byte code page) becomes U+FFFD.
    std::array<char16_t, 256> tabelle{};
    for (int b = 0; b < 256; ++b) {
      char byte = static_cast<char>(b);
      wchar_t w = 0;
      int n = ::MultiByteToWideChar(CP_ACP, 0, &byte, 1, &w, 1);
      tabelle[b] = n == 1 ? static_cast<char16_t>(w) : (b == 0 ? u'\0' : u'\xFFFD');
    }
    return Systemcodepage::Einzelbyte(tabelle);
  }();
  return cp;
}

const Logkodierer& LogKodierung() {
  static const AnsiLogkodierer kodierer;
  return kodierer;
}

}  // namespace plattform
}  // namespace zk
