// The log's writing on Windows: written over, or a new log moved into its place.
#include <windows.h>

#include <cwchar>
#include <memory>
#include <string>

#include "../ZkUtils/ZkFehler.h"
#include "Hilfen_win32.h"
#include "Logdatei.h"

namespace zk {
namespace plattform {

namespace {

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
  // By an OVERLAPPED place on the handle opened without overlapped I/O: each
  // call waits for its bytes.
  void SchreibeBei(uint64_t versatz, const char* p, size_t n) override {
    while (n > 0) {
      OVERLAPPED ort = {};
      ort.Offset = static_cast<DWORD>(versatz);
      ort.OffsetHigh = static_cast<DWORD>(versatz >> 32);
      DWORD geschrieben = 0;
      if (!::WriteFile(FH, p, static_cast<DWORD>(n < kHoechstens ? n : kHoechstens), &geschrieben,
                       &ort) ||
          geschrieben == 0)
        throw ESpeicherfehler(Systemmeldung(::GetLastError()));
      p += geschrieben, n -= geschrieben, versatz += geschrieben;
    }
  }
  size_t LiesBei(uint64_t versatz, char* ziel, size_t n) override {
    size_t gelesen = 0;
    while (gelesen < n) {
      OVERLAPPED ort = {};
      ort.Offset = static_cast<DWORD>(versatz + gelesen);
      ort.OffsetHigh = static_cast<DWORD>((versatz + gelesen) >> 32);
      DWORD k = 0;
      const size_t rest = n - gelesen;
      if (!::ReadFile(FH, ziel + gelesen, static_cast<DWORD>(rest < kHoechstens ? rest : kHoechstens),
                      &k, &ort)) {
        if (::GetLastError() == ERROR_HANDLE_EOF) break;
        throw ESpeicherfehler(Systemmeldung(::GetLastError()));
      }
      if (k == 0) break;
      gelesen += k;
    }
    return gelesen;
  }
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

// The log lies beside the program, and its place is not a choice of the
// caller's.
bool IstAusgabedatei(const Text&) { return false; }

}  // namespace plattform
}  // namespace zk
