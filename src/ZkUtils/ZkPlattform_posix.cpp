// The platform on Linux and other POSIX systems.
#include <dirent.h>
#include <fcntl.h>
#include <locale.h>
#ifdef __GLIBC__
#include <malloc.h>
#endif
#include <pthread.h>
#include <pwd.h>
#include <sched.h>
#include <signal.h>
#include <spawn.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#ifdef __linux__
#include <linux/magic.h>
#include <sys/vfs.h>
#endif
#include <sys/xattr.h>
#include <unistd.h>
#include <wctype.h>

#include <cerrno>
#include <climits>
#include <cstring>
#include <string>

#include "ZkKodierung.h"
#include "ZkFehler.h"
#include "ZkPlattform.h"
#include "ZkSprache.h"
#include "ZkStromende.h"

extern char** environ;

namespace zk {
namespace plattform {

namespace {

std::vector<Text>& GespeicherteArgumente() {
  static std::vector<Text> argumente;
  return argumente;
}

std::string Bytes(const Text& name) { return NachBytesVerlustfrei(name); }

Text Systemmeldung(int code) { return EInOutError(code).Nachricht(); }

// Writes all n bytes; 0, or the error code of the write that failed.
int SchreibeAlles(int fd, const char* p, size_t n) {
  while (n > 0) {
    ssize_t k = ::write(fd, p, n);
    if (k < 0 && errno == EINTR) continue;
    if (k <= 0) return k < 0 ? errno : ENOSPC;
    p += k;
    n -= static_cast<size_t>(k);
  }
  return 0;
}

// The beginning of the name a new log has beside the log `name` before it
// takes the log's place: ".<log's file name>." and then "<pid>.<n>".
std::string Restname(const Text& name) {
  return "." + Bytes(DateinameVonPfad(name, Pfadtrenner())) + ".";
}

// A decimal number of digits only, without sign or blanks; false otherwise.
bool Zahl(const char* s, const char* ende, unsigned long& wert) {
  if (s == ende) return false;
  wert = 0;
  for (; s != ende; ++s) {
    if (*s < '0' || *s > '9' || wert > (ULONG_MAX - 9) / 10) return false;
    wert = wert * 10 + static_cast<unsigned long>(*s - '0');
  }
  return true;
}

// Removes the new logs that runs ended by a kill left under their own name
// beside the log `name` in `ordner`: those of processes that no longer
// exist, owned by this user.
void RaeumeReste(const std::string& ordner, const Text& name) {
  DIR* d = ::opendir(ordner.c_str());
  if (!d) return;
  const std::string anfang = Restname(name);
  while (const dirent* e = ::readdir(d)) {
    const char* n = e->d_name;
    if (std::strncmp(n, anfang.c_str(), anfang.size()) != 0) continue;
    const char* p = n + anfang.size();
    const char* punkt = std::strchr(p, '.');
    unsigned long pid, nr;
    if (!punkt || !Zahl(p, punkt, pid) || !Zahl(punkt + 1, punkt + std::strlen(punkt), nr) ||
        pid == 0 || pid > static_cast<unsigned long>(INT_MAX))
      continue;
    if (::kill(static_cast<pid_t>(pid), 0) == 0 || errno != ESRCH) continue;
    struct stat st;
    if (::fstatat(::dirfd(d), n, &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(st.st_mode) &&
        st.st_uid == ::geteuid())
      ::unlinkat(::dirfd(d), n, 0);
  }
  ::closedir(d);
}

}  // namespace

void ProzessStart(int argc, char** argv) {
  // A standard descriptor closed at the start is taken by /dev/null, opened
  // the wrong way round: no file the program opens later can take its place
  // (and receive the console's text), and every use of it still fails.
  for (int fd = 0; fd <= 2; ++fd)
    if (::fcntl(fd, F_GETFD) < 0 && errno == EBADF)
      ::open("/dev/null", fd == 0 ? O_WRONLY : O_RDONLY);
  auto& argumente = GespeicherteArgumente();
  argumente.clear();
  for (int i = 1; i < argc; ++i) argumente.push_back(AusBytesVerlustfrei(argv[i]));
  // Output to a closed pipe and a file-size limit become failures of the
  // write that meets them, instead of ending the process.
  ::signal(SIGPIPE, SIG_IGN);
  ::signal(SIGXFSZ, SIG_IGN);
#ifdef __GLIBC__
  // The check in pieces frees and takes again the same few buffers on every
  // thread, piece after piece: they stay with the process instead of going
  // back to the system each time (which costs a system call and fresh
  // pages), and the threads share two heaps, so that what one frees another
  // takes, instead of each keeping its own.
  ::mallopt(M_TRIM_THRESHOLD, 32 << 20);
  ::mallopt(M_MMAP_THRESHOLD, 4 << 20);
  ::mallopt(M_ARENA_MAX, 2);
#endif
}

const Text& Pfadtrenner() {
  static const Text trenner = u"/";
  return trenner;
}

Text Programmpfad() {
  char puffer[PATH_MAX + 1];
  ssize_t n = ::readlink("/proc/self/exe", puffer, PATH_MAX);
  if (n <= 0) return u"paarzeichen";
  return AusBytesVerlustfrei(std::string(puffer, static_cast<size_t>(n)));
}

std::vector<Text> Argumente() { return GespeicherteArgumente(); }

bool DateiExistiert(const Text& name) {
  struct stat st;
  return !name.empty() && ::stat(Bytes(name).c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

void AttributeNormal(const Text& name) {
  // The counterpart of a read-only flag: the owner may write the file again.
  struct stat st;
  std::string pfad = Bytes(name);
  if (::stat(pfad.c_str(), &st) == 0 && S_ISREG(st.st_mode) && !(st.st_mode & S_IWUSR))
    ::chmod(pfad.c_str(), (st.st_mode & 07777) | S_IWUSR);
}

void Signalton() {
  int fd = ::open("/dev/tty", O_WRONLY | O_NOCTTY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return;
  ssize_t r = ::write(fd, "\a", 1);
  (void)r;
  ::close(fd);
}

void SignaltonVorbereiten() {}

uint32_t FehlermodusAus() { return 0; }
void FehlermodusSetzen(uint32_t) {}

char16_t Grossbuchstabe(char16_t c) {
  if (c < 0x80) return (c >= u'a' && c <= u'z') ? static_cast<char16_t>(c - 0x20) : c;
  if (c >= 0xD800 && c <= 0xDFFF) return c;
  static locale_t utf8 = ::newlocale(LC_CTYPE_MASK, "C.UTF-8", static_cast<locale_t>(0));
  if (!utf8) return c;
  wint_t g = ::towupper_l(static_cast<wint_t>(c), utf8);
  return g <= 0xFFFF && !(g >= 0xD800 && g <= 0xDFFF) ? static_cast<char16_t>(g) : c;
}

const Systemcodepage& Codepage() {
  static const Systemcodepage cp = Systemcodepage::Utf8();
  return cp;
}

const Logkodierer& LogKodierung() {
  static const Utf8Logkodierer kodierer;
  return kodierer;
}

unsigned Prozessoren() {
  cpu_set_t menge;
  CPU_ZERO(&menge);
  if (::sched_getaffinity(0, sizeof menge, &menge) == 0) {
    const int n = CPU_COUNT(&menge);
    if (n > 0) return static_cast<unsigned>(n);
  }
  const long n = ::sysconf(_SC_NPROCESSORS_ONLN);
  return n > 0 ? static_cast<unsigned>(n) : 1;
}

intptr_t StarteDokument(void*, const Text&, const Text& parameter, const Text&, const Text&,
                        int) {
  // The log is offered to the desktop's opener, started on its own without a
  // shell and not waited for; the path goes as one argument.
  std::string pfad = Bytes(parameter);
  char programm[] = "xdg-open";
  char* argv[] = {programm, &pfad[0], nullptr};
  posix_spawn_file_actions_t aktionen;
  posix_spawnattr_t attribute;
  if (posix_spawn_file_actions_init(&aktionen) != 0) return 0;
  if (posix_spawnattr_init(&attribute) != 0) {
    posix_spawn_file_actions_destroy(&aktionen);
    return 0;
  }
  for (int fd = 0; fd <= 2; ++fd)
    posix_spawn_file_actions_addopen(&aktionen, fd, "/dev/null", fd == 0 ? O_RDONLY : O_WRONLY, 0);
  posix_spawnattr_setflags(&attribute, POSIX_SPAWN_SETSID | POSIX_SPAWN_SETSIGDEF);
  sigset_t standard;
  sigemptyset(&standard);
  sigaddset(&standard, SIGPIPE);
  sigaddset(&standard, SIGXFSZ);
  posix_spawnattr_setsigdefault(&attribute, &standard);
  pid_t pid;
  int r = posix_spawnp(&pid, programm, &aktionen, &attribute, argv, environ);
  posix_spawn_file_actions_destroy(&aktionen);
  posix_spawnattr_destroy(&attribute);
  return r == 0 ? 42 : 2;
}

namespace {

// What a change of the open file's content changes: its size and its
// modification time. Not its change time, which a chmod, a new link, an
// unlink or a rename over its name move as well, while the open file's
// content stays as it was.
struct Dateistand {
  off_t groesse;
  struct timespec geaendert;
};

bool Gleich(const struct timespec& a, const struct timespec& b) {
  return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec;
}

Dateistand Stand(const struct stat& st) {
  return Dateistand{st.st_size, st.st_mtim};
}

// Files of the system's own (procfs, sysfs and the like) report a size
// their content need not have: 0, or a page for a line of text.
bool GroesseVerlaesslich(int fd, const struct stat& st) {
  if (st.st_size <= 0) return false;
#ifdef __linux__
  struct statfs fs;
  if (::fstatfs(fd, &fs) == 0) {
    switch (static_cast<unsigned long>(fs.f_type)) {
      case PROC_SUPER_MAGIC:
      case SYSFS_MAGIC:
      case DEBUGFS_MAGIC:
      case TRACEFS_MAGIC:
      case SECURITYFS_MAGIC:
      case CGROUP_SUPER_MAGIC:
      case CGROUP2_SUPER_MAGIC:
      case BPF_FS_MAGIC:
      case EFIVARFS_MAGIC:
      case PSTOREFS_MAGIC:
        return false;
      default:
        break;
    }
  }
#else
  (void)fd;
#endif
  return true;
}

class PosixLesedatei : public Lesedatei {
 public:
  PosixLesedatei(int fd, const struct stat& st)
      : FFd(fd),
        FStand(Stand(st)),
        FGroesse(GroesseVerlaesslich(fd, st) ? static_cast<uint64_t>(st.st_size) : 0) {}
  ~PosixLesedatei() override { ::close(FFd); }
  size_t Lies(uint8_t* ziel, size_t n) override {
    for (;;) {
      ssize_t k = ::read(FFd, ziel, n);
      if (k < 0 && errno == EINTR) continue;
      if (k < 0) throw ELadefehler(Systemmeldung(errno));
      FGelesen += static_cast<uint64_t>(k);
      // A file that changes its size while it is read is not loaded.
      if (FGroesse > 0 && (FGelesen > FGroesse || (k == 0 && FGelesen != FGroesse)))
        throw EDateiVeraendert();
      if (k == 0 || static_cast<size_t>(k) < n) Vergleichen();
      return static_cast<size_t>(k);
    }
  }
  size_t LiesAb(uint64_t versatz, uint8_t* ziel, size_t n) override {
    size_t gelesen = 0;
    while (gelesen < n) {
      ssize_t k = ::pread(FFd, ziel + gelesen, n - gelesen, static_cast<off_t>(versatz + gelesen));
      if (k < 0 && errno == EINTR) continue;
      if (k < 0) throw ELadefehler(Systemmeldung(errno));
      if (k == 0) break;
      gelesen += static_cast<size_t>(k);
    }
    if (gelesen < n) Vergleichen();
    return gelesen;
  }
  uint64_t Groesse() const override { return FGroesse; }
  void Unveraendert() const override { Vergleichen(); }

 private:
  // At the end of the file: the open file must still have the size and
  // the modification time it had when it was opened.
  void Vergleichen() const {
    struct stat st;
    if (::fstat(FFd, &st) != 0) throw ELadefehler(Systemmeldung(errno));
    const Dateistand jetzt = Stand(st);
    if (jetzt.groesse != FStand.groesse || !Gleich(jetzt.geaendert, FStand.geaendert))
      throw EDateiVeraendert();
  }

  int FFd;
  const Dateistand FStand;
  const uint64_t FGroesse;  // 0 where the size cannot be trusted
  uint64_t FGelesen = 0;
};

class PosixSchreibdatei : public Schreibdatei {
 public:
  explicit PosixSchreibdatei(int fd) : FFd(fd) {}
  ~PosixSchreibdatei() override {
    if (FFd >= 0) ::close(FFd);
  }
  void Schreibe(const char* p, size_t n) override {
    if (int code = SchreibeAlles(FFd, p, n)) throw ESpeicherfehler(Systemmeldung(code));
  }
  void Schliessen() override {
    int fd = FFd;
    FFd = -1;
    if (::close(fd) != 0) throw ESpeicherfehler(Systemmeldung(errno));
  }
  int Deskriptor() const { return FFd; }

 private:
  int FFd;
};

class PosixZwischendatei : public Zwischendatei {
 public:
  // `ordner`: the folder the file was made in without a name (O_TMPFILE),
  // where it can be given one; empty otherwise.
  PosixZwischendatei(int fd, std::string ordner) : FFd(fd), FOrdner(std::move(ordner)) {}
  ~PosixZwischendatei() override { ::close(FFd); }
  void Schreibe(const char* p, size_t n) override {
    if (int code = SchreibeAlles(FFd, p, n)) throw ESpeicherfehler(Systemmeldung(code));
  }
  bool Einsetzen(const Text& name) override;
  bool KopiereNach(Schreibdatei& ziel) override {
    // In the kernel from file to file (copy_file_range); where it cannot do
    // that for these files, nothing is written and the caller reads.
    auto* datei = dynamic_cast<PosixSchreibdatei*>(&ziel);
    if (!datei || datei->Deskriptor() < 0) return false;
    loff_t von = 0;
    bool erstes = true;
    for (;;) {
      ssize_t k = ::copy_file_range(FFd, &von, datei->Deskriptor(), nullptr, 1 << 30, 0);
      if (k < 0 && errno == EINTR) continue;
      if (k < 0 && erstes && (errno == ENOSYS || errno == EXDEV || errno == EINVAL ||
                              errno == EOPNOTSUPP || errno == EBADF))
        return false;
      if (k < 0) throw ESpeicherfehler(Systemmeldung(errno));
      if (k == 0) return true;
      erstes = false;
    }
  }
  size_t LiesAbAnfang(char* ziel, size_t n, bool anfang) override {
    if (anfang && ::lseek(FFd, 0, SEEK_SET) != 0) throw ESpeicherfehler(Systemmeldung(errno));
    for (;;) {
      ssize_t k = ::read(FFd, ziel, n);
      if (k < 0 && errno == EINTR) continue;
      if (k < 0) throw ESpeicherfehler(Systemmeldung(errno));
      return static_cast<size_t>(k);
    }
  }

 private:
  enum class Ersetzung { Erfolgt, Nicht, Nochmal };
  // One attempt of Einsetzen; Nochmal when the log changed meanwhile.
  Ersetzung Ersetze(const Text& name);
  // Gives the file the name `ziel`; false when it exists or cannot be made.
  bool Verlinke(const std::string& ziel) const;

  int FFd;
  std::string FOrdner;
};

bool PosixZwischendatei::Verlinke(const std::string& ziel) const {
  const std::string quelle = "/proc/self/fd/" + std::to_string(FFd);
  if (::linkat(AT_FDCWD, quelle.c_str(), AT_FDCWD, ziel.c_str(), AT_SYMLINK_FOLLOW) == 0)
    return true;
  if (errno == EEXIST) return false;
  // Without /proc: by the descriptor itself (a privileged process may).
  return ::linkat(FFd, "", AT_FDCWD, ziel.c_str(), AT_EMPTY_PATH) == 0;
}

bool GleicheDatei(const struct stat& a, const struct stat& b) {
  return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

bool PosixZwischendatei::Einsetzen(const Text& name) {
  if (FOrdner.empty()) return false;
  // Another run may put its log in place meanwhile; then this one looks
  // again at what is there now.
  for (int versuch = 0; versuch < 8; ++versuch) {
    const Ersetzung e = Ersetze(name);
    if (e != Ersetzung::Nochmal) return e == Ersetzung::Erfolgt;
  }
  return false;
}

PosixZwischendatei::Ersetzung PosixZwischendatei::Ersetze(const Text& name) {
  const std::string pfad = Bytes(name);
  struct stat alt;
  if (::lstat(pfad.c_str(), &alt) != 0) {
    // No log yet: the file gets its name; a log made meanwhile is looked at.
    if (errno != ENOENT) return Ersetzung::Nicht;
    if (Verlinke(pfad)) return Ersetzung::Erfolgt;
    return errno == EEXIST ? Ersetzung::Nochmal : Ersetzung::Nicht;
  }
  // Only a plain file of this user's, under this one name and without
  // extended attributes, is replaced by another: of any other the new file
  // would change what the old one was (a link's target, the other names,
  // the owner, an access list).
  if (!S_ISREG(alt.st_mode) || alt.st_nlink != 1 || alt.st_uid != ::geteuid())
    return Ersetzung::Nicht;
  ssize_t attribute = ::llistxattr(pfad.c_str(), nullptr, 0);
  if (attribute > 0 || (attribute < 0 && errno != ENOTSUP)) return Ersetzung::Nicht;
  // A lock another run holds on the old log is kept to: the copy that
  // follows meets it and reports it.
  int altFd = ::open(pfad.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (altFd < 0)
    altFd = ::open(pfad.c_str(), O_WRONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (altFd < 0) return Ersetzung::Nicht;
  struct stat offen, jetzt, neu;
  Ersetzung ergebnis = Ersetzung::Nicht;
  if (::fstat(altFd, &offen) != 0 || !GleicheDatei(offen, alt)) {
    ergebnis = Ersetzung::Nochmal;
  } else if (::flock(altFd, LOCK_EX | LOCK_NB) != 0) {
    ergebnis = Ersetzung::Nicht;
  } else if (::lstat(pfad.c_str(), &jetzt) != 0 || !GleicheDatei(jetzt, offen)) {
    // Locked only once it was no longer the log: what is there now may be
    // held by a run that writes it.
    ergebnis = Ersetzung::Nochmal;
  } else if (::fstat(FFd, &neu) == 0 &&
             (neu.st_gid == alt.st_gid ||
              ::fchown(FFd, static_cast<uid_t>(-1), alt.st_gid) == 0) &&
             ::fchmod(FFd, alt.st_mode & 07777) == 0) {
    // Under a name of its own beside the log first, then in the log's place
    // in one step: at no moment is there no log or half a log.
    const std::string basis = FOrdner + "/" + Restname(name) + std::to_string(::getpid()) + ".";
    std::string zwischen;
    bool verlinkt = false;
    for (int versuch = 0; versuch < 100 && !verlinkt; ++versuch) {
      zwischen = basis + std::to_string(versuch);
      verlinkt = Verlinke(zwischen);
      if (!verlinkt && errno != EEXIST) break;
    }
    if (verlinkt && ::rename(zwischen.c_str(), pfad.c_str()) == 0) {
      ergebnis = Ersetzung::Erfolgt;
    } else if (verlinkt) {
      ::unlink(zwischen.c_str());
    }
  }
  ::close(altFd);
  return ergebnis;
}

}  // namespace

std::unique_ptr<Lesedatei> OeffneZumLesen(const Text& name) {
  // Opened without waiting (a FIFO put in the file's place must not block),
  // and only a regular file is read.
  int fd = ::open(Bytes(name).c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
  if (fd < 0) throw ELadefehler(Systemmeldung(errno));
  struct stat st;
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    throw ELadefehler(Ue("Keine Datei"));
  }
  ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  ::posix_fadvise(fd, 0, 0, POSIX_FADV_SEQUENTIAL);
  return std::unique_ptr<Lesedatei>(new PosixLesedatei(fd, st));
}

std::unique_ptr<Schreibdatei> ErzeugeZumSchreiben(const Text& name) {
  const std::string pfad = Bytes(name);
  for (int versuch = 0;; ++versuch) {
    int fd = ::open(pfad.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC | O_NOCTTY | O_NONBLOCK, 0666);
    if (fd < 0) throw ESpeicherfehler(Systemmeldung(errno));
    struct stat st, jetzt;
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
      ::close(fd);
      throw ESpeicherfehler(u"Keine Datei");
    }
    // Held exclusively while it is written.
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
      int code = errno;
      ::close(fd);
      throw ESpeicherfehler(Systemmeldung(code));
    }
    // Once locked, the file must still be the one at the log's path: a run
    // that put its new log there meanwhile left this one without a name,
    // and what is written into it would be lost. Then the path is opened
    // again.
    if (::stat(pfad.c_str(), &jetzt) != 0 || !GleicheDatei(jetzt, st)) {
      ::close(fd);
      if (versuch < 8) continue;
      throw ESpeicherfehler(Systemmeldung(EAGAIN));
    }
    if (::ftruncate(fd, 0) != 0) {
      int code = errno;
      ::close(fd);
      throw ESpeicherfehler(Systemmeldung(code));
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    return std::unique_ptr<Schreibdatei>(new PosixSchreibdatei(fd));
  }
}

std::unique_ptr<Zwischendatei> ErzeugeZwischendatei() {
  int fd = ::open("/tmp", O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
  if (fd < 0) {
    char muster[] = "/tmp/paarzeichen-XXXXXX";
    fd = ::mkstemp(muster);
    if (fd < 0) throw ESpeicherfehler(Systemmeldung(errno));
    ::unlink(muster);
  }
  return std::unique_ptr<Zwischendatei>(new PosixZwischendatei(fd, ""));
}

std::unique_ptr<Zwischendatei> ErzeugeLogentwurf(const Text& logname) {
  // Without a name in the log's folder, with the permissions a new log
  // would get; nothing of it stays when the program ends without making it
  // the log.
  const std::string pfad = Bytes(logname);
  const size_t schnitt = pfad.rfind('/');
  const std::string ordner =
      schnitt == std::string::npos ? "." : schnitt == 0 ? "/" : pfad.substr(0, schnitt);
  int fd = ::open(ordner.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0666);
  if (fd < 0) return ErzeugeZwischendatei();
  RaeumeReste(ordner, logname);
  return std::unique_ptr<Zwischendatei>(new PosixZwischendatei(fd, ordner));
}

void MeldeFehler(const Text& text) {
  std::string s = NachUtf8(text) + "\n";
  ssize_t r = ::write(2, s.data(), s.size());
  (void)r;
}

}  // namespace plattform
}  // namespace zk

// ---- the log's place: per user, where POSIX programs keep their state ----

namespace zk {
namespace plattform {

namespace {

// An environment variable; empty when unset.
std::string Umgebung(const char* name) {
  const char* wert = ::getenv(name);
  return wert ? wert : "";
}

// Without the slashes at the end ("/" gives "").
std::string OhneSchlussstriche(std::string pfad) {
  while (!pfad.empty() && pfad.back() == '/') pfad.pop_back();
  return pfad;
}

// The current folder; empty when it cannot be told (removed, say).
std::string AktuellerOrdner() {
  std::vector<char> puffer(PATH_MAX);
  for (;;) {
    if (::getcwd(puffer.data(), puffer.size())) return puffer.data();
    if (errno != ERANGE) return "";
    puffer.resize(puffer.size() * 2);
  }
}

// A relative path taken from the current folder, "." and empty pieces
// dropped. ".." stays as written: after a link it is not the folder before.
// A path that names a folder (ending in "/" or "/.") keeps its "/".
std::string Absolut(const std::string& pfad) {
  if (pfad.empty() || pfad[0] == '/') return pfad;
  const std::string ordner = AktuellerOrdner();
  if (ordner.empty()) return pfad;
  std::string aus = OhneSchlussstriche(ordner);
  std::string stueck;
  for (size_t i = 0; i <= pfad.size(); ++i) {
    if (i < pfad.size() && pfad[i] != '/') {
      stueck += pfad[i];
      continue;
    }
    if (!stueck.empty() && stueck != ".") aus += "/" + stueck;
    if (i == pfad.size() && (stueck.empty() || stueck == ".")) aus += "/";
    stueck.clear();
  }
  return aus;
}

// The user's home: $HOME, else the password database; empty when neither
// names an absolute folder.
std::string Heimordner() {
  const std::string home = Umgebung("HOME");
  if (!home.empty() && home[0] == '/') return home;
  const struct passwd* eintrag = ::getpwuid(::getuid());
  if (eintrag && eintrag->pw_dir && eintrag->pw_dir[0] == '/') return eintrag->pw_dir;
  return "";
}

// Makes `pfad` with its missing parents; 0 or the error code.
int Anlegen(const std::string& pfad) {
  if (::mkdir(pfad.c_str(), 0700) == 0) {
    // Exactly for the user, whatever the umask.
    ::chmod(pfad.c_str(), 0700);
    return 0;
  }
  if (errno == EEXIST) return 0;
  if (errno != ENOENT) return errno;
  const std::string eltern = OhneSchlussstriche(pfad.substr(0, pfad.rfind('/')));
  if (eltern.empty() || eltern == pfad) return ENOENT;
  if (int code = Anlegen(eltern)) return code;
  if (::mkdir(pfad.c_str(), 0700) != 0) return errno == EEXIST ? 0 : errno;
  ::chmod(pfad.c_str(), 0700);
  return 0;
}

}  // namespace

Logort LogortBestimmen() {
  const std::string gesetzt = Umgebung("PAARZEICHEN_LOG");
  if (!gesetzt.empty()) return {AusBytesVerlustfrei(Absolut(gesetzt)), u""};
  std::string basis = Umgebung("XDG_STATE_HOME");
  if (basis.empty() || basis[0] != '/') {
    // Without any home the path stays relative, and OrdnerAnlegen refuses it.
    const std::string home = Heimordner();
    basis = (home.empty() ? "~" : OhneSchlussstriche(home)) + "/.local/state";
  }
  const std::string ordner = OhneSchlussstriche(basis) + "/paarzeichen";
  return {AusBytesVerlustfrei(ordner + "/paarzeichen.log"), AusBytesVerlustfrei(ordner)};
}

void OrdnerAnlegen(const Text& ordner) {
  const std::string pfad = Bytes(ordner);
  if (pfad.empty() || pfad[0] != '/') throw ESpeicherfehler(u"Kein Heimordner");
  if (int code = Anlegen(pfad)) throw ESpeicherfehler(Systemmeldung(code));
}

}  // namespace plattform
}  // namespace zk

// ---- the list form: its files, standard input, its output ----

namespace zk {
namespace plattform {

namespace {

// The folder of temporary files: $TMPDIR where it is an absolute path.
std::string Zwischenordner() {
  std::string ordner = Umgebung("TMPDIR");
  if (ordner.empty() || ordner[0] != '/') ordner = "/tmp";
  return ordner;
}

// An unlinked temporary file in `ordner`; -1 and errno on failure.
int TemporaereDatei(const std::string& ordner) {
  int fd = ::open(ordner.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
  if (fd >= 0) return fd;
  std::string muster = OhneSchlussstriche(ordner) + "/paarzeichen-XXXXXX";
  fd = ::mkostemp(&muster[0], O_CLOEXEC);
  if (fd >= 0) ::unlink(muster.c_str());
  return fd;
}

// The stream `fd` read into a temporary file, which is returned: up to the
// end of its text (its first U+0000), where reading stops, or to its end.
// A failure of the copy names the folder it went to.
std::unique_ptr<Lesedatei> Auffangen(int fd) {
  const std::string ordner = Zwischenordner();
  auto kopierfehler = [&](int code) {
    return ELadefehler(
        Formatiere(Ue("Der Datenstrom kann nicht nach TMPDIR (\"%s\") kopiert werden: %s"),
                   {AusBytesVerlustfrei(ordner), Systemmeldung(code)}));
  };
  const int ziel = TemporaereDatei(ordner);
  if (ziel < 0) throw kopierfehler(errno);
  std::vector<char> puffer(256 << 10);
  Stromende ende;
  uint64_t groesse = 0;
  while (!ende.Geendet()) {
    ssize_t k = ::read(fd, puffer.data(), puffer.size());
    if (k < 0 && errno == EINTR) continue;
    if (k < 0) {
      const int code = errno;
      ::close(ziel);
      throw ELadefehler(Systemmeldung(code));
    }
    if (k == 0) break;
    const size_t text = ende.Bis(reinterpret_cast<const uint8_t*>(puffer.data()), static_cast<size_t>(k));
    if (int code = SchreibeAlles(ziel, puffer.data(), text)) {
      ::close(ziel);
      throw kopierfehler(code);
    }
    groesse += text;
  }
  struct stat st;
  if (::lseek(ziel, 0, SEEK_SET) != 0 || ::fstat(ziel, &st) != 0 ||
      static_cast<uint64_t>(st.st_size) != groesse) {
    const int code = errno;
    ::close(ziel);
    throw kopierfehler(code);
  }
  ::posix_fadvise(ziel, 0, 0, POSIX_FADV_SEQUENTIAL);
  return std::unique_ptr<Lesedatei>(new PosixLesedatei(ziel, st));
}

}  // namespace

std::unique_ptr<Lesedatei> OeffneListendatei(const Text& name, bool standardeingabe) {
  int fd;
  if (standardeingabe) {
    fd = ::fcntl(0, F_DUPFD_CLOEXEC, 3);
  } else {
    // Without waiting: a device that waits for a carrier must not block the
    // open, nor a name put in the place of a regular file.
    fd = ::open(Bytes(name).c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
  }
  if (fd < 0) throw ELadefehler(Systemmeldung(errno));
  struct stat st;
  if (::fstat(fd, &st) != 0) {
    const int code = errno;
    ::close(fd);
    throw ELadefehler(Systemmeldung(code));
  }
  if (S_ISDIR(st.st_mode)) {
    ::close(fd);
    throw ELadefehler(Systemmeldung(EISDIR));
  }
  // A named pipe opened without waiting has no writer yet, and would read as
  // empty: it is opened again, waiting for its writer as cat does. It must
  // still be the pipe that was looked at.
  if (!standardeingabe && S_ISFIFO(st.st_mode)) {
    int wartend;
    do {
      wartend = ::open(Bytes(name).c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY);
    } while (wartend < 0 && errno == EINTR);
    const int code = errno;
    ::close(fd);
    if (wartend < 0) throw ELadefehler(Systemmeldung(code));
    fd = wartend;
    struct stat jetzt;
    if (::fstat(fd, &jetzt) != 0 || jetzt.st_dev != st.st_dev || jetzt.st_ino != st.st_ino) {
      ::close(fd);
      throw EDateiVeraendert();
    }
  }
  // A regular file read from its start is checked where it is (reading it
  // never waits, so O_NONBLOCK can stay); standard input that was read from
  // already, and every stream, is caught first.
  if (S_ISREG(st.st_mode) && (!standardeingabe || ::lseek(fd, 0, SEEK_CUR) == 0)) {
    if (st.st_size >= (1 << 20)) ::posix_fadvise(fd, 0, 0, POSIX_FADV_SEQUENTIAL);
    return std::unique_ptr<Lesedatei>(new PosixLesedatei(fd, st));
  }
  if (!standardeingabe) ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  if (!S_ISREG(st.st_mode) && !S_ISFIFO(st.st_mode) && !S_ISCHR(st.st_mode) &&
      !S_ISSOCK(st.st_mode)) {
    ::close(fd);
    throw ELadefehler(Ue("Keine Datei"));
  }
  try {
    auto datei = Auffangen(fd);
    ::close(fd);
    return datei;
  } catch (...) {
    ::close(fd);
    throw;
  }
}

void Standardausgabe(const char* p, size_t n) {
  const int code = SchreibeAlles(1, p, n);
  if (code == 0) return;
  if (code == EPIPE) {
    ::signal(SIGPIPE, SIG_DFL);
    sigset_t menge;
    sigemptyset(&menge);
    sigaddset(&menge, SIGPIPE);
    ::pthread_sigmask(SIG_UNBLOCK, &menge, nullptr);
    ::raise(SIGPIPE);
    ::_exit(128 + SIGPIPE);
  }
  throw EInOutError(code);
}

unsigned DateienHoechstens() {
  struct rlimit grenze;
  if (::getrlimit(RLIMIT_NOFILE, &grenze) != 0 || grenze.rlim_cur == RLIM_INFINITY ||
      grenze.rlim_cur > 1u << 20)
    return 1u << 20;
  return static_cast<unsigned>(grenze.rlim_cur);
}

void Standardfehler(const std::string& text) {
  const int code = SchreibeAlles(2, text.data(), text.size());
  (void)code;
}

bool IstAusgabedatei(const Text& name) {
  struct stat datei;
  if (::stat(Bytes(name).c_str(), &datei) != 0) return false;
  for (int fd = 1; fd <= 2; ++fd) {
    struct stat st;
    if (::fstat(fd, &st) == 0 && GleicheDatei(st, datei)) return true;
  }
  return false;
}

bool Vorhanden(const Text& name) {
  struct stat st;
  return !name.empty() && ::lstat(Bytes(name).c_str(), &st) == 0;
}

}  // namespace plattform
}  // namespace zk
