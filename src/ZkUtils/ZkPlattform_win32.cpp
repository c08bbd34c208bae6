// The platform on Windows: the wide-character Win32 functions throughout.
#include <windows.h>
#include <shellapi.h>

#include <cstring>
#include <mutex>
#include <string>
#include <vector>

#include "ZkFehler.h"
#include "ZkKodierung.h"
#include "ZkPlattform.h"
#include "ZkSperre.h"
#include "ZkVoraus.h"

namespace zk {
namespace plattform {

namespace {

static_assert(sizeof(wchar_t) == sizeof(char16_t), "UTF-16 wchar_t expected");

const wchar_t* W(const Text& t) { return reinterpret_cast<const wchar_t*>(t.c_str()); }
Text AusW(const wchar_t* s, size_t n) { return Text(reinterpret_cast<const char16_t*>(s), n); }

Text Systemmeldung(DWORD code) { return EInOutError(static_cast<int>(code)).Nachricht(); }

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

// The attributes of a file, those of a link's target for a link; false
// when the name or the target does not exist.
bool Attribute(const Text& name, DWORD& attribute) {
  attribute = ::GetFileAttributesW(W(name));
  if (attribute == INVALID_FILE_ATTRIBUTES) return false;
  if (!(attribute & FILE_ATTRIBUTE_REPARSE_POINT)) return true;
  // Opening without FILE_FLAG_OPEN_REPARSE_POINT follows the link.
  HANDLE h = ::CreateFileW(W(name), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                           nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (h == INVALID_HANDLE_VALUE) return false;
  BY_HANDLE_FILE_INFORMATION info;
  bool ok = ::GetFileInformationByHandle(h, &info) != 0;
  ::CloseHandle(h);
  if (ok) attribute = info.dwFileAttributes;
  return ok;
}

}  // namespace

void ProzessStart(int, char**) {
  // The arguments come from the process command line (Argumente).
}

const Text& Pfadtrenner() {
  static const Text trenner = u"\\:";
  return trenner;
}

Text Programmpfad() {
  std::vector<wchar_t> puffer(MAX_PATH + 1);
  for (;;) {
    DWORD n = ::GetModuleFileNameW(nullptr, puffer.data(), static_cast<DWORD>(puffer.size()));
    if (n == 0) return u"Paarzeichen.exe";
    if (n < puffer.size()) return AusW(puffer.data(), n);
    if (puffer.size() >= 32768) return AusW(puffer.data(), n);
    puffer.resize(puffer.size() * 2);
  }
}

Text Kommandozeile() {
  const wchar_t* zeile = ::GetCommandLineW();
  if (!zeile) return Text();
  return AusW(zeile, std::wcslen(zeile));
}

bool DateiExistiert(const Text& name) {
  if (name.empty() || name.find_first_of(u"*?") != Text::npos) return false;
  DWORD attribute;
  return Attribute(name, attribute) && !(attribute & FILE_ATTRIBUTE_DIRECTORY);
}

void AttributeNormal(const Text& name) { ::SetFileAttributesW(W(name), FILE_ATTRIBUTE_NORMAL); }

namespace {

using Signalfunktion = BOOL(WINAPI*)(UINT);
// user32 finishes setting itself up (the desktop, its theme) at the first
// of its functions called, not when it is loaded: under Wine that made the
// bell take some 20 ms. A query of the screen's width does it here, ahead.
Signalfunktion LadeSignal() {
  using Abfrage = int(WINAPI*)(int);
  if (Abfrage abfrage = Systemfunktion<Abfrage>(L"user32.dll", "GetSystemMetrics"))
    abfrage(SM_CXSCREEN);
  return Systemfunktion<Signalfunktion>(L"user32.dll", "MessageBeep");
}
// Waited for at the program's end if it is still loading.
Voraus<Signalfunktion> glocke(&LadeSignal);

}  // namespace

void Signalton() {
  if (Signalfunktion nachricht = glocke.Wert()) nachricht(MB_OK);
}

void SignaltonVorbereiten() { glocke.Anstossen(); }

uint32_t FehlermodusAus() { return ::SetErrorMode(SEM_FAILCRITICALERRORS); }

void FehlermodusSetzen(uint32_t modus) { ::SetErrorMode(modus); }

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

// The parameter text for the word processor: the log path in quotation
// marks, so that a path with blanks reaches it as one argument. A Windows
// path cannot contain a quotation mark.
Text DokumentParameter(const Text& datei) {
  if (datei.empty()) return datei;
  return u"\"" + datei + u"\"";
}

unsigned Prozessoren() {
  DWORD_PTR prozess = 0, system = 0;
  unsigned n = 0;
  if (::GetProcessAffinityMask(::GetCurrentProcess(), &prozess, &system))
    for (; prozess; prozess &= prozess - 1) ++n;
  return n > 0 ? n : 1;
}

intptr_t StarteDokument(void* fenster, const Text& datei, const Text& parameter,
                        const Text& verzeichnis, const Text& operation, int anzeige) {
  using Fn = HINSTANCE(WINAPI*)(HWND, LPCWSTR, LPCWSTR, LPCWSTR, LPCWSTR, INT);
  static const Fn starten = Systemfunktion<Fn>(L"shell32.dll", "ShellExecuteW");
  if (!starten) return 0;  // as the system's "out of resources"
  Text p = DokumentParameter(parameter);
  HINSTANCE r = starten(static_cast<HWND>(fenster), W(operation), W(datei), W(p), W(verzeichnis),
                        anzeige);
  return reinterpret_cast<intptr_t>(r);
}

namespace {

// Reads and writes in pieces a DWORD can count.
const size_t kHoechstens = 1u << 30;

// How the file under check is opened: other readers are allowed, writers
// refused.
const DWORD kLeseteilung = FILE_SHARE_READ;
const DWORD kLeseart = FILE_FLAG_SEQUENTIAL_SCAN;

// Reads up to n bytes of the handle `h` from byte `versatz` on, fewer only
// at the end; returns the system's error code (ERROR_SUCCESS). The place is
// set by the handle's file pointer, which the read moves on: a read with an
// OVERLAPPED offset would ask Wine's server each time whether a completion
// is due.
DWORD LiesBei(HANDLE h, uint64_t versatz, uint8_t* ziel, size_t n, size_t& gelesen) {
  gelesen = 0;
  LARGE_INTEGER ab;
  ab.QuadPart = static_cast<LONGLONG>(versatz);
  if (!::SetFilePointerEx(h, ab, nullptr, FILE_BEGIN)) return ::GetLastError();
  while (gelesen < n) {
    const size_t rest = n - gelesen;
    DWORD k = 0;
    if (!::ReadFile(h, ziel + gelesen, static_cast<DWORD>(rest < kHoechstens ? rest : kHoechstens),
                    &k, nullptr))
      return ::GetLastError();
    if (k == 0) break;
    gelesen += k;
  }
  return ERROR_SUCCESS;
}

// What a change of the open file's content changes: its size and its last
// write time. Not its change time, which new attributes, a rename or a
// deletion move as well, while the open file's content stays as it was.
struct Dateistand {
  uint64_t groesse = 0;
  FILETIME geschrieben{};
  bool operator==(const Dateistand& b) const {
    return groesse == b.groesse && geschrieben.dwLowDateTime == b.geschrieben.dwLowDateTime &&
           geschrieben.dwHighDateTime == b.geschrieben.dwHighDateTime;
  }
};

bool StandLesen(HANDLE h, Dateistand& stand) {
  BY_HANDLE_FILE_INFORMATION info;
  if (!::GetFileInformationByHandle(h, &info)) return false;
  stand.groesse = (static_cast<uint64_t>(info.nFileSizeHigh) << 32) | info.nFileSizeLow;
  stand.geschrieben = info.ftLastWriteTime;
  return true;
}

// The file opened by one thread and read by offset from several. Reads
// through one handle are serialised by the system, and a read at an offset
// moves its file pointer, so every thread but the opening one reads through
// a handle of its own to the same open file (made from the first, so that
// it is this file even after a rename); these stay open as long as the file.
class Win32Lesedatei : public Lesedatei {
 public:
  Win32Lesedatei(HANDLE h, const Dateistand& stand)
      : FH(h), FStand(stand), FGroesse(stand.groesse), FOeffner(::GetCurrentThreadId()) {}
  ~Win32Lesedatei() override {
    for (const Eigener& e : FEigene)
      if (e.h != INVALID_HANDLE_VALUE) ::CloseHandle(e.h);
    ::CloseHandle(FH);
  }
  size_t Lies(uint8_t* ziel, size_t n) override {
    std::lock_guard<Sperre> sperre(FHauptSperre);
    DWORD gelesen = 0;
    const DWORD verlangt = static_cast<DWORD>(n < kHoechstens ? n : kHoechstens);
    if (!::ReadFile(FH, ziel, verlangt, &gelesen, nullptr))
      throw ELadefehler(Systemmeldung(::GetLastError()));
    FGelesen += gelesen;
    // A file that changes its size while it is read is not loaded.
    if (FGelesen > FGroesse || (gelesen == 0 && FGelesen != FGroesse)) throw EDateiVeraendert();
    if (gelesen < verlangt) Vergleichen();
    return gelesen;
  }
  size_t LiesAb(uint64_t versatz, uint8_t* ziel, size_t n) override {
    size_t gelesen = 0;
    if (::GetCurrentThreadId() != FOeffner) {
      const HANDLE eigen = EigenerHandle();
      if (eigen != INVALID_HANDLE_VALUE) {
        const DWORD fehler = LiesBei(eigen, versatz, ziel, n, gelesen);
        if (fehler != ERROR_SUCCESS) throw ELadefehler(Systemmeldung(fehler));
        if (gelesen < n) Vergleichen();
        return gelesen;
      }
    }
    // Through the first handle, whose file pointer is put back where Lies
    // goes on.
    std::lock_guard<Sperre> sperre(FHauptSperre);
    LARGE_INTEGER null{}, stand{};
    if (!::SetFilePointerEx(FH, null, &stand, FILE_CURRENT))
      throw ELadefehler(Systemmeldung(::GetLastError()));
    DWORD fehler = LiesBei(FH, versatz, ziel, n, gelesen);
    if (!::SetFilePointerEx(FH, stand, nullptr, FILE_BEGIN) && fehler == ERROR_SUCCESS)
      fehler = ::GetLastError();
    if (fehler != ERROR_SUCCESS) throw ELadefehler(Systemmeldung(fehler));
    if (gelesen < n) Vergleichen();
    return gelesen;
  }
  uint64_t Groesse() const override { return FGroesse; }
  void Unveraendert() const override { Vergleichen(); }

 private:
  struct Eigener {
    DWORD faden;
    HANDLE h;  // INVALID_HANDLE_VALUE: none to be had, the thread shares the first
  };

  // The calling thread's own handle, made at its first read. Where the
  // system gives none, the thread reads through the first handle, one read
  // at a time.
  HANDLE EigenerHandle() {
    const DWORD faden = ::GetCurrentThreadId();
    std::lock_guard<Sperre> sperre(FTabellenSperre);
    for (const Eigener& e : FEigene)
      if (e.faden == faden) return e.h;
    FEigene.reserve(FEigene.size() + 1);
    const HANDLE h = ::ReOpenFile(FH, GENERIC_READ, kLeseteilung, kLeseart);
    FEigene.push_back(Eigener{faden, h});
    return h;
  }

  // At the end of the file: the open file must still have the size and
  // the last write time it had when it was opened.
  void Vergleichen() const {
    Dateistand jetzt;
    if (!StandLesen(FH, jetzt)) throw ELadefehler(Systemmeldung(::GetLastError()));
    if (!(jetzt == FStand)) throw EDateiVeraendert();
  }

  const HANDLE FH;
  const Dateistand FStand;
  const uint64_t FGroesse;
  uint64_t FGelesen = 0;  // by Lies, under FHauptSperre
  const DWORD FOeffner;
  Sperre FHauptSperre;
  Sperre FTabellenSperre;
  std::vector<Eigener> FEigene;
};

void SchreibeAlles(HANDLE h, const char* p, size_t n) {
  while (n > 0) {
    DWORD geschrieben = 0;
    DWORD stueck = static_cast<DWORD>(n < kHoechstens ? n : kHoechstens);
    if (!::WriteFile(h, p, stueck, &geschrieben, nullptr))
      throw ESpeicherfehler(Systemmeldung(::GetLastError()));
    if (geschrieben == 0) throw ESpeicherfehler(Systemmeldung(ERROR_DISK_FULL));
    p += geschrieben;
    n -= geschrieben;
  }
}

class Win32Schreibdatei : public Schreibdatei {
 public:
  explicit Win32Schreibdatei(HANDLE h) : FH(h) {}
  ~Win32Schreibdatei() override {
    if (FH != INVALID_HANDLE_VALUE) ::CloseHandle(FH);
  }
  void Schreibe(const char* p, size_t n) override { SchreibeAlles(FH, p, n); }
  void Schliessen() override {
    HANDLE h = FH;
    FH = INVALID_HANDLE_VALUE;
    if (!::CloseHandle(h)) throw ESpeicherfehler(Systemmeldung(::GetLastError()));
  }

 private:
  HANDLE FH;
};

class Win32Zwischendatei : public Zwischendatei {
 public:
  explicit Win32Zwischendatei(HANDLE h) : FH(h) {}
  ~Win32Zwischendatei() override { ::CloseHandle(FH); }
  void Schreibe(const char* p, size_t n) override { SchreibeAlles(FH, p, n); }
  size_t LiesAbAnfang(char* ziel, size_t n, bool anfang) override {
    if (anfang) {
      LARGE_INTEGER null;
      null.QuadPart = 0;
      if (!::SetFilePointerEx(FH, null, nullptr, FILE_BEGIN))
        throw ESpeicherfehler(Systemmeldung(::GetLastError()));
    }
    DWORD gelesen = 0;
    if (!::ReadFile(FH, ziel, static_cast<DWORD>(n < kHoechstens ? n : kHoechstens), &gelesen,
                    nullptr))
      throw ESpeicherfehler(Systemmeldung(::GetLastError()));
    return gelesen;
  }

 protected:
  HANDLE FH;
};

// A new log in the log's own folder, which takes the log's place at the
// end. Until then it is marked for deletion: however the program ends
// before, even killed, the system removes it.
class Win32Logentwurf : public Win32Zwischendatei {
 public:
  Win32Logentwurf(HANDLE h, Text name) : Win32Zwischendatei(h), FName(std::move(name)) {}
  bool Einsetzen(const Text& name) override;
  // Marks the file to be removed when it is closed, or takes the mark back.
  bool Loeschen(bool ja) {
    FILE_DISPOSITION_INFO info;
    info.DeleteFile = ja ? TRUE : FALSE;
    return ::SetFileInformationByHandle(FH, FileDispositionInfo, &info, sizeof info) != 0;
  }

 private:
  Text FName;
};

bool Win32Logentwurf::Einsetzen(const Text& name) {
  HANDLE alt = ::CreateFileW(W(name), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                             nullptr, OPEN_EXISTING,
                             FILE_FLAG_OPEN_REPARSE_POINT | FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (alt != INVALID_HANDLE_VALUE) {
    // Only a plain file under this one name is replaced by another: of a
    // link or a file with a second name the new file would change what the
    // old one was.
    BY_HANDLE_FILE_INFORMATION info;
    const bool schlicht =
        ::GetFileInformationByHandle(alt, &info) && info.nNumberOfLinks == 1 &&
        !(info.dwFileAttributes & (FILE_ATTRIBUTE_REPARSE_POINT | FILE_ATTRIBUTE_DIRECTORY));
    ::CloseHandle(alt);
    if (!schlicht) return false;
    // An old log that another process holds open keeps to the rules of
    // writing it over: shared with no one. The copy that follows meets the
    // same refusal and reports it.
    HANDLE probe = ::CreateFileW(W(name), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                                 FILE_ATTRIBUTE_NORMAL, nullptr);
    if (probe == INVALID_HANDLE_VALUE) return false;
    ::CloseHandle(probe);
  } else if (::GetLastError() != ERROR_FILE_NOT_FOUND) {
    return false;
  }
  // In the log's place in one step: at no moment is there no log or half a
  // log.
  if (!Loeschen(false)) return false;
  if (::MoveFileExW(W(FName), W(name), MOVEFILE_REPLACE_EXISTING)) return true;
  Loeschen(true);
  return false;
}

}  // namespace

std::unique_ptr<Lesedatei> OeffneZumLesen(const Text& name) {
  // Other readers are allowed, writers refused: the load fails while
  // another process holds the file open for writing.
  HANDLE h = ::CreateFileW(W(name), GENERIC_READ, kLeseteilung, nullptr, OPEN_EXISTING,
                           FILE_ATTRIBUTE_NORMAL | kLeseart, nullptr);
  if (h == INVALID_HANDLE_VALUE) throw ELadefehler(Systemmeldung(::GetLastError()));
  // Only a file on a disk is read: a device name such as CON would wait for
  // the keyboard.
  Dateistand stand;
  if (::GetFileType(h) != FILE_TYPE_DISK || !StandLesen(h, stand) ||
      stand.groesse > static_cast<uint64_t>(INT64_MAX)) {
    ::CloseHandle(h);
    throw ELadefehler(u"Keine Datei");
  }
  return std::unique_ptr<Lesedatei>(new Win32Lesedatei(h, stand));
}

std::unique_ptr<Schreibdatei> ErzeugeZumSchreiben(const Text& name) {
  // Created or truncated, and shared with no one while it is written.
  HANDLE h = ::CreateFileW(W(name), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                           FILE_ATTRIBUTE_NORMAL, nullptr);
  if (h == INVALID_HANDLE_VALUE) throw ESpeicherfehler(Systemmeldung(::GetLastError()));
  if (::GetFileType(h) != FILE_TYPE_DISK) {
    ::CloseHandle(h);
    throw ESpeicherfehler(u"Keine Datei");
  }
  return std::unique_ptr<Schreibdatei>(new Win32Schreibdatei(h));
}

std::unique_ptr<Zwischendatei> ErzeugeZwischendatei() {
  wchar_t verzeichnis[MAX_PATH + 1];
  wchar_t name[MAX_PATH + 1];
  DWORD n = ::GetTempPathW(MAX_PATH + 1, verzeichnis);
  if (n == 0 || n > MAX_PATH) throw ESpeicherfehler(Systemmeldung(::GetLastError()));
  if (::GetTempFileNameW(verzeichnis, L"pz", 0, name) == 0)
    throw ESpeicherfehler(Systemmeldung(::GetLastError()));
  // The file goes away when its handle is closed, on every way out.
  HANDLE h = ::CreateFileW(name, GENERIC_READ | GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                           FILE_ATTRIBUTE_TEMPORARY | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
  if (h == INVALID_HANDLE_VALUE) {
    DWORD code = ::GetLastError();
    ::DeleteFileW(name);
    throw ESpeicherfehler(Systemmeldung(code));
  }
  return std::unique_ptr<Zwischendatei>(new Win32Zwischendatei(h));
}

namespace {

// True when no process with this id runs any more.
bool ProzessBeendet(DWORD pid) {
  HANDLE h = ::OpenProcess(SYNCHRONIZE, FALSE, pid);
  if (!h) return ::GetLastError() == ERROR_INVALID_PARAMETER;
  const bool beendet = ::WaitForSingleObject(h, 0) == WAIT_OBJECT_0;
  ::CloseHandle(h);
  return beendet;
}

// Removes the new logs that runs ended by a kill left beside the log, in
// the short moments when they were not marked for deletion: named
// ".<log's file name>.<pid>.<n>", of processes that no longer run.
void RaeumeReste(const Text& ordner, const Text& anfang) {
  WIN32_FIND_DATAW fund;
  HANDLE suche = ::FindFirstFileW(W(ordner + anfang + u"*"), &fund);
  if (suche == INVALID_HANDLE_VALUE) return;
  do {
    const Text n = AusW(fund.cFileName, std::wcslen(fund.cFileName));
    const size_t punkt = n.find(u'.', anfang.size());
    if (n.compare(0, anfang.size(), anfang) != 0 || punkt == Text::npos || punkt == anfang.size() ||
        punkt + 1 == n.size())
      continue;
    const Text pid = n.substr(anfang.size(), punkt - anfang.size()), nr = n.substr(punkt + 1);
    if (pid.find_first_not_of(u"0123456789") != Text::npos || pid.size() > 9 ||
        nr.find_first_not_of(u"0123456789") != Text::npos ||
        (fund.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
      continue;
    DWORD zahl = 0;
    for (char16_t c : pid) zahl = zahl * 10 + static_cast<DWORD>(c - u'0');
    if (ProzessBeendet(zahl)) ::DeleteFileW(W(ordner + n));
  } while (::FindNextFileW(suche, &fund));
  ::FindClose(suche);
}

}  // namespace

std::unique_ptr<Zwischendatei> ErzeugeLogentwurf(const Text& logname) {
  // In the log's folder, so that it can become the log, and a small
  // temporary drive does not cut a log whose own drive has room; where the
  // folder does not allow it, in the temporary folder.
  const size_t schnitt = logname.find_last_of(u"\\/:");
  const Text ordner = schnitt == Text::npos ? Text() : logname.substr(0, schnitt + 1);
  const Text anfang = u"." + logname.substr(schnitt == Text::npos ? 0 : schnitt + 1) + u".";
  RaeumeReste(ordner, anfang);
  const std::string pid = std::to_string(::GetCurrentProcessId());
  const Text basis = ordner + anfang + Text(pid.begin(), pid.end()) + u".";
  for (int versuch = 0; versuch < 100; ++versuch) {
    const std::string nr = std::to_string(versuch);
    const Text name = basis + Text(nr.begin(), nr.end());
    HANDLE h = ::CreateFileW(W(name), GENERIC_READ | GENERIC_WRITE | DELETE, FILE_SHARE_DELETE,
                             nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE) {
      if (::GetLastError() == ERROR_FILE_EXISTS) continue;
      break;
    }
    std::unique_ptr<Win32Logentwurf> entwurf(new Win32Logentwurf(h, name));
    if (entwurf->Loeschen(true)) return std::unique_ptr<Zwischendatei>(entwurf.release());
    entwurf.reset();
    ::DeleteFileW(W(name));
    break;
  }
  return ErzeugeZwischendatei();
}

void MeldeFehler(const Text& text) {
  HANDLE h = ::GetStdHandle(STD_ERROR_HANDLE);
  if (h == nullptr || h == INVALID_HANDLE_VALUE) return;
  Text zeile = text + u"\r\n";
  const wchar_t* w = W(zeile);
  DWORD modus, n;
  if (::GetConsoleMode(h, &modus)) {
    ::WriteConsoleW(h, w, static_cast<DWORD>(zeile.size()), &n, nullptr);
    return;
  }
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

namespace zk {
namespace plattform {

// The log lies beside the program, in the program's own folder.
Logort LogortBestimmen() { return {AendereEndung(Programmpfad(), u".log", Pfadtrenner()), u""}; }

void OrdnerAnlegen(const Text&) {}

// The log lies beside the program, and its place is not a choice of the
// caller's.
bool IstAusgabedatei(const Text&) { return false; }

}  // namespace plattform
}  // namespace zk
