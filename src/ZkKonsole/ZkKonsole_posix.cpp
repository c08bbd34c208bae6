// The console on a POSIX terminal: UTF-8 text, cursor by escape sequences
// and the cursor-position report, single keys in non-canonical mode.
#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <signal.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include "../ZkUtils/ZkFehler.h"
#include "ZkKonsole.h"

namespace zk {

namespace {

// Writes all bytes to fd; false with errno on failure.
bool SchreibeAlles(int fd, const char* p, size_t n) {
  while (n > 0) {
    ssize_t k = ::write(fd, p, n);
    if (k < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    p += k;
    n -= static_cast<size_t>(k);
  }
  return true;
}

// Waits up to `ms` milliseconds for a byte on fd; -1 when none arrived.
int LiesByte(int fd, int ms) {
  pollfd pfd{fd, POLLIN, 0};
  for (;;) {
    int r = ::poll(&pfd, 1, ms);
    if (r < 0 && errno == EINTR) continue;
    if (r <= 0) return -1;
    unsigned char b;
    ssize_t k = ::read(fd, &b, 1);
    if (k < 0 && errno == EINTR) continue;
    if (k != 1) return -1;
    return b;
  }
}

// The terminal settings to restore when a signal ends or interrupts the
// wait for a key, and the cursor move that puts the cursor back on the
// answer shown when the program is continued after Ctrl+Z.
volatile sig_atomic_t gWiederherstellen = 0;
int gTastaturFd = -1;
struct termios gAlteEinstellung;
struct termios gRoheEinstellung;
char gCursorFolge[32];
volatile sig_atomic_t gCursorLaenge = 0;

void BeiSignal(int nummer) {
  int fehler = errno;
  if (gWiederherstellen) ::tcsetattr(gTastaturFd, TCSANOW, &gAlteEinstellung);
  if (nummer != SIGTSTP) {
    ::signal(nummer, SIG_DFL);
    ::raise(nummer);
    errno = fehler;
    return;
  }
  // Ctrl+Z: the process stops with the terminal as it was; once continued
  // the wait goes on where it was.
  struct sigaction standard, eigene;
  std::memset(&standard, 0, sizeof standard);
  standard.sa_handler = SIG_DFL;
  sigemptyset(&standard.sa_mask);
  ::sigaction(SIGTSTP, &standard, &eigene);
  sigset_t maske;
  sigemptyset(&maske);
  sigaddset(&maske, SIGTSTP);
  ::sigprocmask(SIG_UNBLOCK, &maske, nullptr);
  ::raise(SIGTSTP);
  ::sigprocmask(SIG_BLOCK, &maske, nullptr);
  ::sigaction(SIGTSTP, &eigene, nullptr);
  if (gWiederherstellen) {
    ::tcsetattr(gTastaturFd, TCSANOW, &gRoheEinstellung);
    if (gCursorLaenge > 0) {
      ssize_t r = ::write(1, gCursorFolge, static_cast<size_t>(gCursorLaenge));
      (void)r;
    }
  }
  errno = fehler;
}

const int kSignale[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGTSTP};

// Non-canonical input without echo for as long as the object lives; Ctrl+C
// stays an interrupt, and Enter arrives as CR whatever the terminal's
// CR/LF mapping. Restores the settings on every way out, a signal that ends
// the process included, and while Ctrl+Z holds the process. A signal the
// program was started to ignore stays ignored.
class Rohmodus {
 public:
  explicit Rohmodus(int fd, bool warten) : FFd(fd) {
    if (::tcgetattr(fd, &FAlt) != 0) return;
    struct termios neu = FAlt;
    neu.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO);
    neu.c_iflag &= ~static_cast<tcflag_t>(IGNCR | INLCR | ICRNL | ISTRIP);
    neu.c_cc[VMIN] = warten ? 1 : 0;
    neu.c_cc[VTIME] = 0;
    gTastaturFd = fd;
    gAlteEinstellung = FAlt;
    gRoheEinstellung = neu;
    gWiederherstellen = 1;
    struct sigaction sa;
    std::memset(&sa, 0, sizeof sa);
    sa.sa_handler = BeiSignal;
    sigemptyset(&sa.sa_mask);
    for (size_t i = 0; i < kAnzahl; ++i) {
      ::sigaction(kSignale[i], nullptr, &FAlteAktion[i]);
      FEigene[i] = FAlteAktion[i].sa_handler != SIG_IGN;
      if (FEigene[i]) ::sigaction(kSignale[i], &sa, nullptr);
    }
    ::tcsetattr(fd, TCSANOW, &neu);
    FAktiv = true;
  }
  ~Rohmodus() {
    if (!FAktiv) return;
    ::tcsetattr(FFd, TCSANOW, &FAlt);
    gWiederherstellen = 0;
    for (size_t i = 0; i < kAnzahl; ++i)
      if (FEigene[i]) ::sigaction(kSignale[i], &FAlteAktion[i], nullptr);
  }
  bool Aktiv() const { return FAktiv; }

 private:
  static constexpr size_t kAnzahl = sizeof kSignale / sizeof kSignale[0];
  int FFd;
  bool FAktiv = false;
  struct termios FAlt;
  struct sigaction FAlteAktion[kAnzahl];
  bool FEigene[kAnzahl] = {};
};

// Control characters inside a text are shown as U+FFFD, so that a file name
// cannot move the cursor or change the terminal.
Text Sichtbar(const Text& t) {
  Text s = t;
  for (char16_t& c : s)
    if (c < 0x20 || c == 0x7F || (c >= 0x80 && c < 0xA0)) c = 0xFFFD;
  return s;
}

class PosixKonsole : public Konsolengeraet {
 public:
  PosixKonsole() : FKeineKonsole(!::isatty(1)) {}
  ~PosixKonsole() override {
    try {
      Leeren();
    } catch (...) {
    }
  }

  bool KeineKonsole() const override { return FKeineKonsole; }

  void Schreibe(const Text& text) override {
    // The program's own line ends are written as they are; every other
    // control character is made visible.
    const Text& ende = Zeilenende();
    bool mitEnde = text.size() >= ende.size() &&
                   text.compare(text.size() - ende.size(), ende.size(), ende) == 0;
    gCursorLaenge = 0;
    Text inhalt = Sichtbar(mitEnde ? text.substr(0, text.size() - ende.size()) : text);
    AnhaengenUtf8(inhalt.data(), inhalt.size(), FPuffer);
    if (mitEnde) FPuffer += '\n';
    if (!FKeineKonsole || FPuffer.size() >= 65536) Leeren();
  }

  void Leeren() override {
    if (FPuffer.empty()) return;
    std::string p;
    p.swap(FPuffer);
    if (!SchreibeAlles(1, p.data(), p.size())) throw EInOutError(errno);
  }

  bool Cursor(int32_t& spalte, int32_t& zeile) override {
    if (FKeineKonsole) return false;
    Leeren();
    int fd = ::open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) return false;
    bool ok = false;
    {
      Rohmodus roh(fd, false);
      int z = 0, s = 0;
      if (roh.Aktiv() && Positionsbericht(fd, z, s)) {
        // At the right margin a terminal holds the cursor on the last
        // column (or reports the one after it) until the next character,
        // which then goes to the start of the next row. A blank written
        // there tells which it is, and the cursor is put where the next
        // character will stand.
        struct winsize fenster;
        if (::ioctl(fd, TIOCGWINSZ, &fenster) == 0 && fenster.ws_col >= 3 &&
            s >= fenster.ws_col) {
          int z2 = 0, s2 = 0;
          if (SchreibeAlles(1, " ", 1) && Positionsbericht(fd, z2, s2) && s2 == 2) {
            z = z2;
            s = 1;
          }
          std::string folge = Cursorfolge(s - 1, z - 1);
          SchreibeAlles(1, folge.data(), folge.size());
        }
        zeile = z - 1;
        spalte = s - 1;
        ok = true;
      }
    }
    ::close(fd);
    return ok;
  }

  void SetzeCursor(int32_t spalte, int32_t zeile) override {
    if (FKeineKonsole || spalte < 0 || zeile < 0) return;
    std::string folge = Cursorfolge(spalte, zeile);
    FPuffer += folge;
    Leeren();
    // Where the cursor is to stand should Ctrl+Z interrupt the wait.
    if (folge.size() <= sizeof gCursorFolge) {
      std::memcpy(gCursorFolge, folge.data(), folge.size());
      gCursorLaenge = static_cast<sig_atomic_t>(folge.size());
    }
  }

  char16_t LiesTaste() override {
    // Only with a terminal on both sides is anyone there to see the
    // question and answer it (make, a pipe or a file on the output: no).
    if (!::isatty(0) || !::isatty(1)) throw EKeineEingabe();
    Leeren();
    Rohmodus roh(0, true);
    if (!roh.Aktiv()) throw EKeineEingabe();
    for (;;) {
      int b = Naechstes(-1);
      if (b < 0) throw EKeineEingabe();
      if (b == 0x0D || b == 0x0A) return 0x0D;
      if (b == 0x1B) {
        int f = Naechstes(50);
        if (f < 0) return 0x1B;  // Escape alone
        // A cursor or function key: the whole sequence is dropped.
        if (f == '[') {
          for (int g; (g = Naechstes(50)) >= 0;)
            if (g >= 0x40 && g <= 0x7E) break;
        } else if (f == 'O') {
          Naechstes(50);
        }
        continue;
      }
      if (b < 0x80) return static_cast<char16_t>(b);
      // A character typed in UTF-8.
      int laenge = b >= 0xF0 ? 4 : b >= 0xE0 ? 3 : b >= 0xC0 ? 2 : 1;
      std::string folge(1, static_cast<char>(b));
      for (int k = 1; k < laenge; ++k) {
        int f = Naechstes(50);
        if (f < 0) break;
        folge += static_cast<char>(f);
      }
      Text t = AusBytesVerlustfrei(folge);
      if (!t.empty() && !(t[0] >= 0xDC80 && t[0] <= 0xDCFF)) return t[0];
    }
  }

  void Fluechtig(const Text& text) override {
    if (FKeineKonsole) return;
    FPuffer += "\r\x1b[K";
    Text inhalt = Sichtbar(text);
    AnhaengenUtf8(inhalt.data(), inhalt.size(), FPuffer);
    Leeren();
  }

 private:
  static std::string Cursorfolge(int32_t spalte, int32_t zeile) {
    return "\x1b[" + std::to_string(zeile + 1) + ";" + std::to_string(spalte + 1) + "H";
  }

  // Asks the terminal for the cursor position (1-based). Keys typed before
  // the answer arrives are kept for LiesTaste.
  bool Positionsbericht(int fd, int& z, int& s) {
    if (!SchreibeAlles(fd, "\x1b[6n", 4)) return false;
    // The answer is ESC [ row ; column R.
    std::string folge;
    for (int b; (b = LiesByte(fd, 300)) >= 0;) {
      if (b == 0x1B) {
        FVorrat += folge;
        folge.assign(1, '\x1b');
      } else if (folge.empty()) {
        FVorrat += static_cast<char>(b);
      } else {
        folge += static_cast<char>(b);
        bool weiter = folge.size() == 2 ? b == '['
                                        : ((b >= '0' && b <= '9') || b == ';') && folge.size() < 32;
        if (weiter) continue;
        if (b == 'R' && std::sscanf(folge.c_str(), "\x1b[%d;%dR", &z, &s) == 2 && z > 0 && s > 0)
          return true;
        FVorrat += folge;  // a key's sequence, not the answer
        folge.clear();
      }
    }
    FVorrat += folge;
    return false;
  }

  // The next byte of the keyboard: first what came in before the question.
  int Naechstes(int ms) {
    if (!FVorrat.empty()) {
      int b = static_cast<unsigned char>(FVorrat[0]);
      FVorrat.erase(0, 1);
      return b;
    }
    return LiesByte(0, ms);
  }

  bool FKeineKonsole;
  std::string FPuffer;
  std::string FVorrat;
};

}  // namespace

std::unique_ptr<Konsolengeraet> ErzeugeKonsolengeraet() {
  return std::unique_ptr<Konsolengeraet>(new PosixKonsole());
}

}  // namespace zk
