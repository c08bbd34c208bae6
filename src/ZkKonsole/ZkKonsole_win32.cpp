// The console on Windows: the standard handles, the console functions for
// the cursor and single keys, and the standard output as a byte stream in
// the console's output code page or the ANSI code page.
#include <windows.h>

#include <string>

#include "../ZkUtils/ZkFehler.h"
#include "ZkKonsole.h"

namespace zk {

namespace {

// Text for a file or a pipe waits in the buffer until it holds this much.
const size_t kPuffergroesse = 4096;

class Win32Konsole : public Konsolengeraet {
 public:
  Win32Konsole()
      : FEingabe(::GetStdHandle(STD_INPUT_HANDLE)), FAusgabe(::GetStdHandle(STD_OUTPUT_HANDLE)) {
    CONSOLE_SCREEN_BUFFER_INFO info;
    FKeineKonsole = !::GetConsoleScreenBufferInfo(FAusgabe, &info) ||
                    info.dwMaximumWindowSize.X <= 0 || info.dwMaximumWindowSize.Y <= 0;
    // Processed output and input on; on a handle that is no console both
    // calls fail and change nothing. Nothing is restored at the end.
    DWORD modus;
    if (::GetConsoleMode(FAusgabe, &modus))
      ::SetConsoleMode(FAusgabe, modus | ENABLE_PROCESSED_OUTPUT);
    if (::GetConsoleMode(FEingabe, &modus))
      ::SetConsoleMode(FEingabe, modus | ENABLE_PROCESSED_INPUT);
  }
  ~Win32Konsole() override {
    try {
      Leeren();
    } catch (...) {
    }
  }

  bool KeineKonsole() const override { return FKeineKonsole; }

  void Schreibe(const Text& text) override {
    if (text.empty()) return;
    Oeffnen();
    Umsetzen(text, FPuffer);
    if (FZeichengeraet || FPuffer.size() >= kPuffergroesse) Leeren();
  }

  void Leeren() override {
    size_t pos = 0;
    while (pos < FPuffer.size()) {
      DWORD geschrieben = 0;
      if (!::WriteFile(FAusgabe, FPuffer.data() + pos, static_cast<DWORD>(FPuffer.size() - pos),
                       &geschrieben, nullptr)) {
        DWORD code = ::GetLastError();
        FPuffer.clear();
        throw EInOutError(static_cast<int>(code));
      }
      if (geschrieben == 0) {
        FPuffer.clear();
        throw EInOutError(ERROR_WRITE_FAULT);
      }
      pos += geschrieben;
    }
    FPuffer.clear();
  }

  bool Cursor(int32_t& spalte, int32_t& zeile) override {
    CONSOLE_SCREEN_BUFFER_INFO info;
    if (!::GetConsoleScreenBufferInfo(FAusgabe, &info)) return false;
    spalte = info.dwCursorPosition.X;
    zeile = info.dwCursorPosition.Y;
    return true;
  }

  void SetzeCursor(int32_t spalte, int32_t zeile) override {
    Leeren();
    COORD ort;
    ort.X = static_cast<SHORT>(spalte);
    ort.Y = static_cast<SHORT>(zeile);
    ::SetConsoleCursorPosition(FAusgabe, ort);
  }

  char16_t LiesTaste() override {
    // Without a console on the standard input every read would fail: the
    // wait ends at once.
    DWORD modus;
    if (!::GetConsoleMode(FEingabe, &modus)) throw EKeineEingabe();
    Leeren();
    for (;;) {
      INPUT_RECORD ereignis;
      DWORD gelesen = 0;
      if (!::ReadConsoleInputW(FEingabe, &ereignis, 1, &gelesen)) throw EKeineEingabe();
      if (gelesen != 1 || ereignis.EventType != KEY_EVENT) continue;
      const KEY_EVENT_RECORD& taste = ereignis.Event.KeyEvent;
      if (!taste.bKeyDown) continue;
      char16_t zeichen = static_cast<char16_t>(taste.uChar.UnicodeChar);
      // Escape yields U+001B; a console on a Unix terminal (Wine) reports
      // the key without its character.
      if (zeichen == 0 && taste.wVirtualKeyCode == VK_ESCAPE) zeichen = 0x1B;
      if (zeichen != 0) return zeichen;
    }
  }

  void Fluechtig(const Text& text) override {
    if (FKeineKonsole) return;
    Text zeile = u"\r" + text;
    if (text.size() < FFluechtigLaenge) zeile.append(FFluechtigLaenge - text.size(), u' ');
    if (text.empty()) zeile += u"\r";
    FFluechtigLaenge = text.size();
    Schreibe(zeile);
  }

 private:
  // The stream is opened at the first write: a console takes its output
  // code page of that moment, a file or a pipe the ANSI code page.
  void Oeffnen() {
    if (FOffen) return;
    FOffen = true;
    FZeichengeraet = ::GetFileType(FAusgabe) == FILE_TYPE_CHAR;
    FCodepage = FZeichengeraet ? ::GetConsoleOutputCP() : 0;
    if (FCodepage == 0) FCodepage = ::GetACP();
  }

  void Umsetzen(const Text& text, std::string& aus) const {
    const wchar_t* w = reinterpret_cast<const wchar_t*>(text.data());
    int n = static_cast<int>(text.size());
    int laenge = ::WideCharToMultiByte(FCodepage, 0, w, n, nullptr, 0, nullptr, nullptr);
    if (laenge <= 0) {
      aus.append(text.size(), '?');
      return;
    }
    size_t alt = aus.size();
    aus.resize(alt + static_cast<size_t>(laenge));
    ::WideCharToMultiByte(FCodepage, 0, w, n, &aus[alt], laenge, nullptr, nullptr);
  }

  HANDLE FEingabe;
  HANDLE FAusgabe;
  bool FKeineKonsole;
  bool FOffen = false;
  bool FZeichengeraet = false;
  UINT FCodepage = 0;
  std::string FPuffer;
  size_t FFluechtigLaenge = 0;
};

}  // namespace

std::unique_ptr<Konsolengeraet> ErzeugeKonsolengeraet() {
  return std::unique_ptr<Konsolengeraet>(new Win32Konsole());
}

}  // namespace zk
