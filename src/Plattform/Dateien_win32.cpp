// The files on Windows: paths, names, the file under check read from several threads.
#include <windows.h>

#include <cstdint>
#include <mutex>
#include <vector>

#include "../ZkUtils/ZkFehler.h"
#include "../ZkUtils/ZkSperre.h"
#include "Dateien.h"
#include "Hilfen_win32.h"

namespace zk {
namespace plattform {

namespace {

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

const Text& Pfadtrenner() {
  static const Text trenner = u"\\:";
  return trenner;
}

bool DateiExistiert(const Text& name) {
  if (name.empty() || name.find_first_of(u"*?") != Text::npos) return false;
  DWORD attribute;
  return Attribute(name, attribute) && !(attribute & FILE_ATTRIBUTE_DIRECTORY);
}

void AttributeNormal(const Text& name) { ::SetFileAttributesW(W(name), FILE_ATTRIBUTE_NORMAL); }

namespace {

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

}  // namespace plattform
}  // namespace zk
