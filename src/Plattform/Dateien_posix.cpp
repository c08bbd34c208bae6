// The files on POSIX: paths, names, the file under check, the list form's streams caught first.
#include <fcntl.h>
#include <sys/stat.h>
#ifdef __linux__
#include <linux/magic.h>
#include <sys/vfs.h>
#endif
#include <unistd.h>

#include <cerrno>
#include <string>
#include <vector>

#include "../ZkUtils/ZkFehler.h"
#include "../ZkUtils/ZkSprache.h"
#include "../ZkUtils/ZkStromende.h"
#include "Dateien.h"
#include "Hilfen_posix.h"

namespace zk {
namespace plattform {

const Text& Pfadtrenner() {
  static const Text trenner = u"/";
  return trenner;
}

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

// ---- the list form: its files, standard input ----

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

// The copy of a stream, which knows whether the stream went on after the
// U+0000 its copy stopped at.
class Stromkopie final : public PosixLesedatei {
 public:
  Stromkopie(int fd, const struct stat& st, bool abgeschnitten)
      : PosixLesedatei(fd, st), FAbgeschnitten(abgeschnitten) {}
  bool Abgeschnitten() const override { return FAbgeschnitten; }

 private:
  const bool FAbgeschnitten;
};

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
  // Whether the stream goes on after the U+0000 that ended its text: a byte
  // after it in the read that brought it, or one more read (of one byte).
  bool abgeschnitten = false;
  for (;;) {
    const size_t lesen = ende.Geendet() ? 1 : puffer.size();
    ssize_t k = ::read(fd, puffer.data(), lesen);
    if (k < 0 && errno == EINTR) continue;
    if (k < 0) {
      const int code = errno;
      ::close(ziel);
      throw ELadefehler(Systemmeldung(code));
    }
    if (ende.Geendet()) {
      abgeschnitten = k > 0;
      break;
    }
    if (k == 0) break;
    const size_t text = ende.Bis(reinterpret_cast<const uint8_t*>(puffer.data()), static_cast<size_t>(k));
    if (int code = SchreibeAlles(ziel, puffer.data(), text)) {
      ::close(ziel);
      throw kopierfehler(code);
    }
    groesse += text;
    if (text < static_cast<size_t>(k)) {
      abgeschnitten = true;
      break;
    }
  }
  struct stat st;
  if (::lseek(ziel, 0, SEEK_SET) != 0 || ::fstat(ziel, &st) != 0 ||
      static_cast<uint64_t>(st.st_size) != groesse) {
    const int code = errno;
    ::close(ziel);
    throw kopierfehler(code);
  }
  ::posix_fadvise(ziel, 0, 0, POSIX_FADV_SEQUENTIAL);
  return std::unique_ptr<Lesedatei>(new Stromkopie(ziel, st, abgeschnitten));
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

bool Vorhanden(const Text& name) {
  struct stat st;
  return !name.empty() && ::lstat(Bytes(name).c_str(), &st) == 0;
}

void Ersetzen(const Text& name, const std::string& inhalt) {
  const std::string pfad = Bytes(name);
  const size_t strich = pfad.rfind('/');
  const std::string ordner = strich == std::string::npos ? "." : pfad.substr(0, strich + 1);
  const std::string basis = strich == std::string::npos ? pfad : pfad.substr(strich + 1);
  std::string neu = OhneSchlussstriche(ordner) + "/." + basis + ".XXXXXX";
  if (ordner == "/") neu = "/." + basis + ".XXXXXX";
  const int fd = ::mkostemp(&neu[0], O_CLOEXEC);
  if (fd < 0) throw ESpeicherfehler(Systemmeldung(errno));
  struct stat st;
  mode_t modus;
  if (::stat(pfad.c_str(), &st) == 0 && S_ISREG(st.st_mode)) {
    modus = st.st_mode & 07777;
  } else {
    const mode_t maske = ::umask(0);
    ::umask(maske);
    modus = 0666 & ~maske;
  }
  int code = ::fchmod(fd, modus) != 0 ? errno : 0;
  if (code == 0) code = SchreibeAlles(fd, inhalt.data(), inhalt.size());
  if (code == 0 && ::fsync(fd) != 0) code = errno;
  if (::close(fd) != 0 && code == 0) code = errno;
  if (code == 0 && ::rename(neu.c_str(), pfad.c_str()) != 0) code = errno;
  if (code != 0) {
    ::unlink(neu.c_str());
    throw ESpeicherfehler(Systemmeldung(code));
  }
}

}  // namespace plattform
}  // namespace zk
