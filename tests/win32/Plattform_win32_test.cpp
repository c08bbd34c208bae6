// The Win32 platform layer and console, run under Windows or Wine.
#include <windows.h>
#include <winioctl.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#include "Plattform/Dateien.h"
#include "Plattform/Dokument.h"
#include "Plattform/Logdatei.h"
#include "Plattform/Prozess.h"
#include "Plattform/Zeichensatz.h"
#include "ZkKonsole/ZkKonsole.h"
#include "ZkUtils/ZkFaden.h"
#include "ZkUtils/ZkFehler.h"
#include "ZkUtils/ZkKodierung.h"
#include "ZkUtils/ZkSperre.h"

namespace {

using zk::Text;
namespace pf = zk::plattform;

const wchar_t* W(const Text& t) { return reinterpret_cast<const wchar_t*>(t.c_str()); }
Text T16(const std::wstring& w) { return Text(w.begin(), w.end()); }

// A folder of its own under the temporary folder, removed with its files.
class Ordner {
 public:
  Ordner() {
    wchar_t tmp[MAX_PATH + 1];
    GetTempPathW(MAX_PATH + 1, tmp);
    FPfad = std::wstring(tmp) + L"pz-test-" + std::to_wstring(GetCurrentProcessId()) + L"-" +
            std::to_wstring(++Zaehler());
    CreateDirectoryW(FPfad.c_str(), nullptr);
  }
  ~Ordner() {
    for (const std::wstring& n : FNamen) {
      SetFileAttributesW(n.c_str(), FILE_ATTRIBUTE_NORMAL);
      if (!DeleteFileW(n.c_str())) RemoveDirectoryW(n.c_str());
    }
    RemoveDirectoryW(FPfad.c_str());
  }
  const std::wstring& Pfad() const { return FPfad; }
  // The full name of an entry; it is removed with the folder.
  Text Name(const std::wstring& name) {
    FNamen.insert(FNamen.begin(), FPfad + L"\\" + name);
    return T16(FNamen.front());
  }
  Text Datei(const std::wstring& name, const std::string& inhalt) {
    Text n = Name(name);
    HANDLE h = CreateFileW(W(n), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL,
                           nullptr);
    EXPECT_NE(h, INVALID_HANDLE_VALUE);
    DWORD k;
    WriteFile(h, inhalt.data(), static_cast<DWORD>(inhalt.size()), &k, nullptr);
    CloseHandle(h);
    return n;
  }

 private:
  static int& Zaehler() {
    static int z = 0;
    return z;
  }
  std::wstring FPfad;
  std::vector<std::wstring> FNamen;
};

bool UnterWine() {
  HMODULE ntdll = GetModuleHandleW(L"ntdll.dll");
  return ntdll && GetProcAddress(ntdll, "wine_get_version") != nullptr;
}

std::string Inhalt(const Text& name) {
  HANDLE h = CreateFileW(W(name), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                         OPEN_EXISTING, 0, nullptr);
  if (h == INVALID_HANDLE_VALUE) return "<fehlt>";
  std::string s;
  char puffer[4096];
  DWORD k;
  while (ReadFile(h, puffer, sizeof puffer, &k, nullptr) && k > 0) s.append(puffer, k);
  CloseHandle(h);
  return s;
}

std::string AllesLesen(pf::Lesedatei& d, size_t stueck) {
  std::string s;
  std::vector<uint8_t> puffer(stueck);
  for (size_t n; (n = d.Lies(puffer.data(), puffer.size())) > 0;)
    s.append(reinterpret_cast<char*>(puffer.data()), n);
  return s;
}

TEST(Win32Pfade, TrennerUndProgrammpfad) {
  EXPECT_EQ(pf::Pfadtrenner(), u"\\:");
  Text pfad = pf::Programmpfad();
  wchar_t modul[MAX_PATH + 1];
  DWORD n = GetModuleFileNameW(nullptr, modul, MAX_PATH + 1);
  EXPECT_EQ(pfad, T16(std::wstring(modul, n)));
  ASSERT_GT(pfad.size(), 3u);
  EXPECT_EQ(pfad[1], u':');
  EXPECT_EQ(zk::DateinameVonPfad(pfad, pf::Pfadtrenner()), u"paarzeichen_win32_tests.exe");
  EXPECT_EQ(zk::AendereEndung(u"C:\\x.tar\\prog.exe", u".log", pf::Pfadtrenner()),
            u"C:\\x.tar\\prog.log");
}

TEST(Win32Dateien, DateiExistiert) {
  Ordner o;
  Text datei = o.Datei(L"da.txt", "x");
  Text leer = o.Datei(L"leer.txt", "");
  Text verzeichnis = o.Name(L"unter");
  ASSERT_TRUE(CreateDirectoryW(W(verzeichnis), nullptr));
  Text versteckt = o.Datei(L"versteckt.txt", "x");
  SetFileAttributesW(W(versteckt), FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_READONLY);

  EXPECT_TRUE(pf::DateiExistiert(datei));
  EXPECT_TRUE(pf::DateiExistiert(leer));
  EXPECT_TRUE(pf::DateiExistiert(versteckt));
  EXPECT_FALSE(pf::DateiExistiert(verzeichnis));
  EXPECT_FALSE(pf::DateiExistiert(verzeichnis + u"\\"));
  EXPECT_FALSE(pf::DateiExistiert(o.Name(L"fehlt.txt")));
  EXPECT_FALSE(pf::DateiExistiert(u""));
  // Wildcards never name a file, even where they would match one.
  EXPECT_FALSE(pf::DateiExistiert(o.Name(L"d*.txt")));
  EXPECT_FALSE(pf::DateiExistiert(o.Name(L"d?.txt")));
  EXPECT_FALSE(pf::DateiExistiert(o.Name(L"*")));
}

TEST(Win32Dateien, VerknuepfungZaehltAlsIhrZiel) {
  Ordner o;
  Text ziel = o.Datei(L"ziel.txt", "x");
  Text link = o.Name(L"link.txt");
  Text verwaist = o.Name(L"verwaist.txt");
  Text zumOrdner = o.Name(L"zum-ordner");
  // Wine answers CreateSymbolicLinkW without making a link; its links are
  // those of the Unix file system (the end-to-end tests use them).
  if (!CreateSymbolicLinkW(W(link), W(ziel), 0) ||
      GetFileAttributesW(W(link)) == INVALID_FILE_ATTRIBUTES)
    GTEST_SKIP() << "keine symbolischen Verknüpfungen";
  ASSERT_TRUE(CreateSymbolicLinkW(W(verwaist), W(o.Name(L"weg.txt")), 0));
  wchar_t tmp[MAX_PATH + 1];
  GetTempPathW(MAX_PATH + 1, tmp);
  ASSERT_TRUE(CreateSymbolicLinkW(W(zumOrdner), tmp, SYMBOLIC_LINK_FLAG_DIRECTORY));
  EXPECT_TRUE(pf::DateiExistiert(link));
  EXPECT_FALSE(pf::DateiExistiert(verwaist));
  EXPECT_FALSE(pf::DateiExistiert(zumOrdner));
}

TEST(Win32Dateien, AttributeNormal) {
  Ordner o;
  Text datei = o.Datei(L"alt.log", "x");
  ASSERT_TRUE(SetFileAttributesW(W(datei), FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN |
                                                   FILE_ATTRIBUTE_ARCHIVE));
  pf::AttributeNormal(datei);
  DWORD a = GetFileAttributesW(W(datei));
  EXPECT_EQ(a & (FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM), 0u);
  // Wine shows every file with the archive flag.
  if (!UnterWine()) {
    EXPECT_EQ(a & FILE_ATTRIBUTE_ARCHIVE, 0u);
  }
  pf::AttributeNormal(o.Name(L"fehlt.log"));  // ignored
}

TEST(Win32Dateien, LesedateiLiestAllesInStuecken) {
  Ordner o;
  std::string inhalt;
  for (int i = 0; i < 70000; ++i) inhalt += static_cast<char>(i * 7 + i / 256);
  Text datei = o.Datei(L"daten.bin", inhalt);
  auto d = pf::OeffneZumLesen(datei);
  EXPECT_EQ(d->Groesse(), inhalt.size());
  EXPECT_EQ(AllesLesen(*d, 4093), inhalt);
  EXPECT_EQ(AllesLesen(*d, 16), "");  // at the end

  // A read at an offset, between reads in order: it leaves their place as
  // it was, and gives fewer bytes only at the end.
  d = pf::OeffneZumLesen(datei);
  uint8_t puf[5000];
  ASSERT_EQ(d->Lies(puf, 1000), 1000u);
  ASSERT_EQ(d->LiesAb(65000, puf, 4000), 4000u);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(puf), 4000), inhalt.substr(65000, 4000));
  EXPECT_EQ(d->LiesAb(69000, puf, 5000), 1000u);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(puf), 1000), inhalt.substr(69000));
  EXPECT_EQ(d->LiesAb(80000, puf, 10), 0u);
  EXPECT_EQ(AllesLesen(*d, 4093), inhalt.substr(1000));
}

TEST(Win32Dateien, LesedateiLiestAusVielenFaedenZugleich) {
  // Eight threads read at offsets, from the start, across the end and
  // beyond it, while the opening thread reads in order: each gets its
  // bytes, and the reads in order go on where they were.
  Ordner o;
  std::string inhalt;
  for (int i = 0; i < (1 << 20) + 77; ++i) inhalt += static_cast<char>(i * 131 + (i >> 12));
  Text datei = o.Datei(L"parallel.bin", inhalt);
  auto d = pf::OeffneZumLesen(datei);
  uint8_t anfang[1000];
  ASSERT_EQ(d->Lies(anfang, sizeof anfang), sizeof anfang);
  std::vector<std::string> fehler(8);
  std::vector<std::thread> faeden;
  for (size_t f = 0; f < fehler.size(); ++f)
    faeden.emplace_back([&, f] {
      std::vector<uint8_t> puffer(70000);
      for (size_t r = 0; r < 200 && fehler[f].empty(); ++r) {
        const size_t ab = (f * 7919 + r * 104729) % (inhalt.size() + 100);
        const size_t n = 1 + (f * 31 + r * 977) % puffer.size();
        try {
          const size_t k = d->LiesAb(ab, puffer.data(), n);
          const std::string soll = ab < inhalt.size() ? inhalt.substr(ab, n) : "";
          if (std::string(reinterpret_cast<char*>(puffer.data()), k) != soll)
            fehler[f] = "falsch bei " + std::to_string(ab) + " (" + std::to_string(n) + ")";
        } catch (const zk::EZkFehler&) {
          fehler[f] = "Ladefehler bei " + std::to_string(ab);
        }
      }
    });
  const std::string rest = AllesLesen(*d, 4093);
  for (auto& f : faeden) f.join();
  for (const std::string& f : fehler) EXPECT_EQ(f, "");
  EXPECT_EQ(rest.size(), inhalt.size() - sizeof anfang);
  EXPECT_TRUE(rest == inhalt.substr(sizeof anfang));
  // Writers stay refused while the threads' handles are open; once the
  // file is closed, every handle to it is.
  HANDLE h = CreateFileW(W(datei), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                         OPEN_EXISTING, 0, nullptr);
  EXPECT_EQ(h, INVALID_HANDLE_VALUE);
  if (h != INVALID_HANDLE_VALUE) CloseHandle(h);
  d.reset();
  h = CreateFileW(W(datei), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
  EXPECT_NE(h, INVALID_HANDLE_VALUE);
  if (h != INVALID_HANDLE_VALUE) CloseHandle(h);
}

TEST(Win32Dateien, LesedateiTeiltNurMitLesern) {
  Ordner o;
  Text datei = o.Datei(L"geteilt.txt", "abc");
  {
    // Another writer: the load fails.
    HANDLE schreiber = CreateFileW(W(datei), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                   nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(schreiber, INVALID_HANDLE_VALUE);
    EXPECT_THROW(pf::OeffneZumLesen(datei), zk::ELadefehler);
    CloseHandle(schreiber);
  }
  {
    // Another reader that lets readers in: the load works.
    HANDLE leser = CreateFileW(W(datei), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0,
                               nullptr);
    ASSERT_NE(leser, INVALID_HANDLE_VALUE);
    auto d = pf::OeffneZumLesen(datei);
    EXPECT_EQ(AllesLesen(*d, 64), "abc");
    CloseHandle(leser);
  }
  // While the file is loaded, no one can open it for writing.
  auto d = pf::OeffneZumLesen(datei);
  HANDLE schreiber = CreateFileW(W(datei), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                 nullptr, OPEN_EXISTING, 0, nullptr);
  EXPECT_EQ(schreiber, INVALID_HANDLE_VALUE);
  if (schreiber != INVALID_HANDLE_VALUE) CloseHandle(schreiber);
}

TEST(Win32Dateien, LesedateiFehler) {
  Ordner o;
  Text verzeichnis = o.Name(L"ordner");
  ASSERT_TRUE(CreateDirectoryW(W(verzeichnis), nullptr));
  EXPECT_THROW(pf::OeffneZumLesen(o.Name(L"fehlt.txt")), zk::ELadefehler);
  EXPECT_THROW(pf::OeffneZumLesen(verzeichnis), zk::ELadefehler);
  EXPECT_THROW(pf::OeffneZumLesen(u"NUL"), zk::ELadefehler);  // a device, no file
}

TEST(Win32Dateien, GroesseUeberVierGiB) {
  // A sparse file of 5 GiB + 3 bytes: its size is told in full.
  Ordner o;
  Text datei = o.Name(L"gross.bin");
  HANDLE h = CreateFileW(W(datei), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                         FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(h, INVALID_HANDLE_VALUE);
  DWORD k;
  DeviceIoControl(h, FSCTL_SET_SPARSE, nullptr, 0, nullptr, 0, &k, nullptr);
  LARGE_INTEGER ende;
  ende.QuadPart = (5LL << 30) + 3;
  bool ok = SetFilePointerEx(h, ende, nullptr, FILE_BEGIN) && SetEndOfFile(h);
  CloseHandle(h);
  if (!ok) GTEST_SKIP() << "kein Platz für eine große Datei";
  auto d = pf::OeffneZumLesen(datei);
  EXPECT_EQ(d->Groesse(), (5ULL << 30) + 3);
  // Read by offset beyond 4 GiB, on another thread as on the opening one.
  size_t n = 99;
  uint8_t puffer[8] = {1, 1, 1, 1, 1, 1, 1, 1};
  std::thread([&] { n = d->LiesAb((5ULL << 30) + 1, puffer, sizeof puffer); }).join();
  EXPECT_EQ(n, 2u);
  EXPECT_EQ(puffer[0] + puffer[1], 0);
  EXPECT_EQ(d->LiesAb(5ULL << 30, puffer, sizeof puffer), 3u);
}

TEST(Win32Dateien, SchreibdateiExklusivUndGekuerzt) {
  Ordner o;
  Text datei = o.Datei(L"log.txt", "ein langer alter Inhalt");
  {
    auto s = pf::ErzeugeZumSchreiben(datei);
    HANDLE leser = CreateFileW(W(datei), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                               OPEN_EXISTING, 0, nullptr);
    EXPECT_EQ(leser, INVALID_HANDLE_VALUE);  // held exclusively
    if (leser != INVALID_HANDLE_VALUE) CloseHandle(leser);
    s->Schreibe("neu\r\n", 5);
    s->Schliessen();
  }
  EXPECT_EQ(Inhalt(datei), "neu\r\n");
  // A file that is open elsewhere cannot be replaced.
  HANDLE anderer = CreateFileW(W(datei), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0,
                               nullptr);
  EXPECT_THROW(pf::ErzeugeZumSchreiben(datei), zk::ESpeicherfehler);
  CloseHandle(anderer);
  EXPECT_THROW(pf::ErzeugeZumSchreiben(o.Name(L"fehlt\\log.txt")), zk::ESpeicherfehler);
}

// The entries of a folder that match a pattern.
int Anzahl(const std::wstring& muster) {
  WIN32_FIND_DATAW fd;
  HANDLE f = FindFirstFileW(muster.c_str(), &fd);
  if (f == INVALID_HANDLE_VALUE) return 0;
  int n = 0;
  do ++n;
  while (FindNextFileW(f, &fd));
  FindClose(f);
  return n;
}

std::string AllesZurueck(pf::Zwischendatei& z) {
  std::string s;
  char puffer[7];
  bool anfang = true;
  for (size_t n; (n = z.LiesAbAnfang(puffer, sizeof puffer, anfang)) > 0; anfang = false)
    s.append(puffer, n);
  return s;
}

TEST(Win32Dateien, ZwischendateiGibtAllesZurueckUndVerschwindet) {
  wchar_t tmp[MAX_PATH + 1];
  GetTempPathW(MAX_PATH + 1, tmp);
  const std::wstring muster = std::wstring(tmp) + L"pz*.tmp";
  int vorher = Anzahl(muster);
  {
    auto z = pf::ErzeugeZwischendatei();
    std::string daten;
    for (int i = 0; i < 3000; ++i) daten += "Zeile " + std::to_string(i) + "\r\n";
    z->Schreibe(daten.data(), 1000);
    z->Schreibe(daten.data() + 1000, daten.size() - 1000);
    // Twice: read from the start again.
    EXPECT_EQ(AllesZurueck(*z), daten);
    EXPECT_EQ(AllesZurueck(*z), daten);
  }
  EXPECT_EQ(Anzahl(muster), vorher);
}

// The new log is made in the log's own folder, also when the temporary
// folder cannot take it, and takes the old log's place in one step, with
// the attributes of a new file. Dropped before, it leaves nothing behind.
// An old log that another process holds open (even sharing it for
// deletion) or that has a second name is not replaced: the caller writes
// it over, and the new log is still there to be read.
TEST(Win32Dateien, LogentwurfImOrdnerDesLogs) {
  Ordner o;
  const std::wstring reste = o.Pfad() + L"\\.*.log.*";
  Text log = o.Datei(L"p.log", "alt");
  Text neuerLog = o.Name(L"neu.log");
  wchar_t tmp[MAX_PATH + 1], temp[MAX_PATH + 1];
  DWORD nTmp = GetEnvironmentVariableW(L"TMP", tmp, MAX_PATH + 1);
  DWORD nTemp = GetEnvironmentVariableW(L"TEMP", temp, MAX_PATH + 1);
  const std::wstring fehlt = o.Pfad() + L"\\kein-temp\\";
  SetEnvironmentVariableW(L"TMP", fehlt.c_str());
  SetEnvironmentVariableW(L"TEMP", fehlt.c_str());
  EXPECT_THROW(pf::ErzeugeZwischendatei(), zk::ESpeicherfehler);
  {
    auto e = pf::ErzeugeLogentwurf(log);
    e->Schreibe("verworfen", 9);
  }
  EXPECT_EQ(Anzahl(reste), 0) << "a dropped new log stays";
  for (const Text& ziel : {log, neuerLog}) {
    auto e = pf::ErzeugeLogentwurf(ziel);
    e->Schreibe("neu", 3);
    EXPECT_TRUE(e->Einsetzen(ziel));
    e.reset();
    EXPECT_EQ(Inhalt(ziel), "neu");
    EXPECT_EQ(GetFileAttributesW(W(ziel)) & (FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN |
                                             FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_TEMPORARY),
              0u);
  }
  SetEnvironmentVariableW(L"TMP", nTmp ? tmp : nullptr);
  SetEnvironmentVariableW(L"TEMP", nTemp ? temp : nullptr);
  EXPECT_EQ(Anzahl(reste), 0);

  Text alt = o.Datei(L"alt.log", "alt");
  HANDLE anderer = CreateFileW(W(alt), GENERIC_READ,
                               FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                               OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(anderer, INVALID_HANDLE_VALUE);
  {
    auto e = pf::ErzeugeLogentwurf(alt);
    e->Schreibe("neu", 3);
    EXPECT_FALSE(e->Einsetzen(alt));
    EXPECT_EQ(AllesZurueck(*e), "neu");
  }
  CloseHandle(anderer);
  EXPECT_EQ(Inhalt(alt), "alt");
  Text zweiter = o.Name(L"zweiter.log");
  if (CreateHardLinkW(W(zweiter), W(alt), nullptr)) {
    auto e = pf::ErzeugeLogentwurf(alt);
    e->Schreibe("neu", 3);
    EXPECT_FALSE(e->Einsetzen(alt));
    EXPECT_EQ(AllesZurueck(*e), "neu");
    e.reset();
    EXPECT_EQ(Inhalt(alt), "alt");
  } else {
    std::printf("keine harten Verweise hier: der zweite Name ist nicht geprüft\n");
  }
  EXPECT_EQ(Anzahl(reste), 0);
}

// New logs that runs ended by a kill left beside the log go with the next
// new log: those of processes that no longer run; those of a running
// process and other names stay.
TEST(Win32Dateien, LogentwurfEntferntResteBeendeterLaeufe) {
  Ordner o;
  Text log = o.Name(L"p.log");
  const std::wstring eigen = std::to_wstring(GetCurrentProcessId());
  Text tot = o.Datei(L".p.log.999999996.0", "rest");
  Text bleiben[] = {o.Datei(L".p.log." + eigen + L".7", "rest"), o.Datei(L".p.log.x.0", "rest"),
                    o.Datei(L".p.log.999999996", "rest"), o.Datei(L".q.log.999999996.0", "rest")};
  auto e = pf::ErzeugeLogentwurf(log);
  EXPECT_EQ(GetFileAttributesW(W(tot)), INVALID_FILE_ATTRIBUTES);
  for (const Text& n : bleiben) EXPECT_NE(GetFileAttributesW(W(n)), INVALID_FILE_ATTRIBUTES);
}

TEST(Win32System, SperreUndBedingung) {
  // Four threads of the check (zk::Faden, moved as they are kept) hand a
  // token round 20000 times, each waiting for its turn: no turn is lost or
  // taken twice, each runs on a thread of its own, and join waits for it.
  zk::Sperre sperre;
  zk::Bedingung bedingung;
  int zug = 0, falsch = 0, hier = 0;
  const int kZuege = 20000, kFaeden = 4;
  const DWORD haupt = GetCurrentThreadId();
  std::vector<zk::Faden> faeden;
  for (int f = 0; f < kFaeden; ++f)
    faeden.emplace_back([&, f] {
      std::unique_lock<zk::Sperre> l(sperre);
      if (GetCurrentThreadId() == haupt) ++hier;
      for (;;) {
        bedingung.wait(l, [&] { return zug >= kZuege || zug % kFaeden == f; });
        if (zug >= kZuege) return;
        if (zug % kFaeden != f) ++falsch;
        ++zug;
        bedingung.notify_all();
      }
    });
  for (auto& t : faeden) t.join();
  EXPECT_EQ(zug, kZuege);
  EXPECT_EQ(falsch, 0);
  EXPECT_EQ(hier, 0);
  // Without a wake-up the wait ends when its time is up.
  std::unique_lock<zk::Sperre> l(sperre);
  const DWORD vorher = GetTickCount();
  EXPECT_EQ(bedingung.wait_for(l, std::chrono::milliseconds(50)), std::cv_status::timeout);
  EXPECT_GE(GetTickCount() - vorher, 30u);
  EXPECT_TRUE(l.owns_lock());
}

TEST(Win32System, Fehlermodus) {
  UINT vorher = SetErrorMode(SEM_NOGPFAULTERRORBOX);
  EXPECT_EQ(pf::FehlermodusAus(), static_cast<uint32_t>(SEM_NOGPFAULTERRORBOX));
  EXPECT_EQ(SetErrorMode(SEM_FAILCRITICALERRORS), static_cast<UINT>(SEM_FAILCRITICALERRORS));
  pf::FehlermodusSetzen(SEM_NOGPFAULTERRORBOX);
  EXPECT_EQ(SetErrorMode(vorher), static_cast<UINT>(SEM_NOGPFAULTERRORBOX));
}

TEST(Win32System, Grossbuchstabe) {
  const struct {
    char16_t klein, gross;
  } faelle[] = {{u'a', u'A'}, {u'z', u'Z'},       {u'A', u'A'},       {u'1', u'1'},
                {u'/', u'/'}, {u'?', u'?'},       {u'\u00E4', u'\u00C4'}, {u'\u00DF', u'\u00DF'},
                {u'\u00FF', u'\u0178'}, {u'\u044F', u'\u042F'}, {u'\u0101', u'\u0100'},
                {u'\xD800', u'\xD800'}};
  for (const auto& f : faelle)
    EXPECT_EQ(static_cast<int>(pf::Grossbuchstabe(f.klein)), static_cast<int>(f.gross))
        << static_cast<int>(f.klein);
}

TEST(Win32System, DokumentParameterInAnfuehrungszeichen) {
  EXPECT_EQ(pf::DokumentParameter(u"C:\\Program Files\\Paarzeichen\\Paarzeichen.log"),
            u"\"C:\\Program Files\\Paarzeichen\\Paarzeichen.log\"");
  EXPECT_EQ(pf::DokumentParameter(u"C:\\P.log"), u"\"C:\\P.log\"");
  EXPECT_EQ(pf::DokumentParameter(u""), u"");
}

// The ANSI code page 1252, as the tests run it (LANG=C.UTF-8 under Wine).
class Win32Codepage1252 : public ::testing::Test {
 protected:
  void SetUp() override {
    if (GetACP() != 1252) GTEST_SKIP() << "ANSI-Codepage " << GetACP();
  }
};

TEST_F(Win32Codepage1252, TabelleWieCodepage1252) {
  const zk::Systemcodepage& cp = pf::Codepage();
  EXPECT_FALSE(cp.istUtf8);
  for (int b = 0; b < 256; ++b)
    EXPECT_EQ(static_cast<int>(cp.tabelle[b]), static_cast<int>(zk::Tabelle1252()[b])) << b;
}

TEST_F(Win32Codepage1252, LogOhneMarkeMitErsatz) {
  const zk::Logkodierer& k = pf::LogKodierung();
  EXPECT_EQ(k.Vorspann(), "");
  std::string aus = "alt:";
  Text t = u"Zeile 1: \"<\" \u00E4\u00F6\u00FC\u00DF \u20AC \u0100 \u4E2D \xD800!";
  k.Anhaengen(t.data(), t.size(), aus);
  // "Ā" has the best fit "A"; the Chinese character and the lone surrogate
  // have none and become "?".
  EXPECT_EQ(aus, "alt:Zeile 1: \"<\" \xE4\xF6\xFC\xDF \x80 A ? ?!");
}

// The console device with the standard handles replaced for the test.
class Win32Umleitung : public ::testing::Test {
 protected:
  void SetUp() override {
    FAltAus = GetStdHandle(STD_OUTPUT_HANDLE);
    FAltEin = GetStdHandle(STD_INPUT_HANDLE);
  }
  void TearDown() override {
    SetStdHandle(STD_OUTPUT_HANDLE, FAltAus);
    SetStdHandle(STD_INPUT_HANDLE, FAltEin);
  }
  HANDLE FAltAus, FAltEin;
};

TEST_F(Win32Umleitung, DateiErhaeltAnsiGepuffert) {
  if (GetACP() != 1252) GTEST_SKIP() << "ANSI-Codepage " << GetACP();
  Ordner o;
  Text datei = o.Name(L"aus.txt");
  HANDLE h = CreateFileW(W(datei), GENERIC_WRITE, FILE_SHARE_READ, nullptr, CREATE_ALWAYS,
                         FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(h, INVALID_HANDLE_VALUE);
  SetStdHandle(STD_OUTPUT_HANDLE, h);
  SetStdHandle(STD_INPUT_HANDLE, h);
  {
    auto k = zk::ErzeugeKonsolengeraet();
    EXPECT_TRUE(k->KeineKonsole());
    int32_t s = 7, z = 7;
    EXPECT_FALSE(k->Cursor(s, z));
    k->Schreibe(u"Prüfe \"<\" und \">\":\r\n");
    k->Fluechtig(u"50 % gelesen");  // nothing without a console
    k->SetzeCursor(0, 0);
    k->Schreibe(u"\u20AC\u0100\u4E2D J");
    EXPECT_EQ(Inhalt(datei), "Pr\xFC""fe \"<\" und \">\":\r\n");  // buffered
    EXPECT_THROW(k->LiesTaste(), zk::EKeineEingabe);
    k->Leeren();
  }
  CloseHandle(h);
  EXPECT_EQ(Inhalt(datei), "Pr\xFC""fe \"<\" und \">\":\r\n\x80" "A? J");
}

TEST_F(Win32Umleitung, ZeichengeraetErhaeltSofort) {
  // NUL is a character device: every text is passed on at once, so a
  // failure shows at the write itself.
  HANDLE nul = CreateFileW(L"NUL", GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                           OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(nul, INVALID_HANDLE_VALUE);
  ASSERT_EQ(GetFileType(nul), static_cast<DWORD>(FILE_TYPE_CHAR));
  SetStdHandle(STD_OUTPUT_HANDLE, nul);
  auto k = zk::ErzeugeKonsolengeraet();
  EXPECT_TRUE(k->KeineKonsole());
  k->Schreibe(u"x");
  CloseHandle(nul);
}

TEST_F(Win32Umleitung, FehlerBeimSchreibenMitSystemcode) {
  HANDLE lesen, schreiben;
  ASSERT_TRUE(CreatePipe(&lesen, &schreiben, nullptr, 0));
  CloseHandle(lesen);
  SetStdHandle(STD_OUTPUT_HANDLE, schreiben);
  {
    auto k = zk::ErzeugeKonsolengeraet();
    k->Schreibe(u"Text");
    try {
      k->Leeren();
      ADD_FAILURE() << "kein Fehler";
    } catch (const zk::EInOutError& e) {
      EXPECT_EQ(e.Klasse(), "EInOutError");
      EXPECT_TRUE(e.Code() == ERROR_NO_DATA || e.Code() == ERROR_BROKEN_PIPE) << e.Code();
      EXPECT_FALSE(e.Nachricht().empty());
    }
  }
  CloseHandle(schreiben);
  // A handle that cannot be written.
  Ordner o;
  Text datei = o.Datei(L"nur-lesen.txt", "");
  HANDLE h = CreateFileW(W(datei), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0,
                         nullptr);
  SetStdHandle(STD_OUTPUT_HANDLE, h);
  {
    auto k = zk::ErzeugeKonsolengeraet();
    k->Schreibe(u"Text");
    EXPECT_THROW(k->Leeren(), zk::EInOutError);
  }
  CloseHandle(h);
}

}  // namespace
