// The log's writing on POSIX: written over, or a new log without a name linked into its place.
#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstring>
#include <string>

#include "../ZkUtils/ZkFehler.h"
#include "Dateien.h"
#include "Hilfen_posix.h"
#include "Logdatei.h"

namespace zk {
namespace plattform {

namespace {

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
  void SchreibeBei(uint64_t versatz, const char* p, size_t n) override {
    while (n > 0) {
      const ssize_t k = ::pwrite(FFd, p, n, static_cast<off_t>(versatz));
      if (k < 0 && errno == EINTR) continue;
      if (k <= 0) throw ESpeicherfehler(Systemmeldung(k < 0 ? errno : ENOSPC));
      p += k, n -= static_cast<size_t>(k), versatz += static_cast<uint64_t>(k);
    }
  }
  size_t LiesBei(uint64_t versatz, char* ziel, size_t n) override {
    size_t gelesen = 0;
    while (gelesen < n) {
      const ssize_t k = ::pread(FFd, ziel + gelesen, n - gelesen, static_cast<off_t>(versatz + gelesen));
      if (k < 0 && errno == EINTR) continue;
      if (k < 0) throw ESpeicherfehler(Systemmeldung(errno));
      if (k == 0) break;
      gelesen += static_cast<size_t>(k);
    }
    return gelesen;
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

bool IstAusgabedatei(const Text& name) {
  struct stat datei;
  if (::stat(Bytes(name).c_str(), &datei) != 0) return false;
  for (int fd = 1; fd <= 2; ++fd) {
    struct stat st;
    if (::fstat(fd, &st) == 0 && GleicheDatei(st, datei)) return true;
  }
  return false;
}

}  // namespace plattform
}  // namespace zk
