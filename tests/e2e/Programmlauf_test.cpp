// The whole program from the outside: the built paarzeichen is copied into a
// fresh folder (PAARZEICHEN_LOG puts its log there too), started with its standard input
// closed, /dev/null or a pipe, and a pseudo-terminal as its controlling
// terminal, so that every bell it rings can be counted. Standard output,
// standard error, the log file and the bells are compared byte for byte.
#include <dirent.h>
#include <fcntl.h>
#include <ftw.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <set>
#include <string>
#include <utility>
#include <vector>

extern char** environ;

namespace {

// A test run started with a closed standard descriptor would hand it to the
// next pipe; keep 0 to 2 taken.
const int kStandardOffen = [] {
  for (int fd = 0; fd <= 2; ++fd)
    if (::fcntl(fd, F_GETFD) < 0) ::open("/dev/null", O_RDWR);
  return 0;
}();

const std::string kBom = "\xEF\xBB\xBF";

std::string Kopf() {
  return "\n"
         "paarzeichen V1.01 (B0101)\n"
         "Copyright (c) Zk-Software 2009-2019\n"
         "    E-Mail: info@zk-software.example, Internet: www.zk-software.example\n"
         "\n";
}

std::string Hilfe() {
  return "Dieses Programm prüft eine Datei, ob Paarzeichen richtig gesetzt sind.\n"
         "\n"
         "Syntax: paarzeichen <Indatei> [Auf-Zeichen] [Zu-Zeichen] [-?|-H]\n"
         "\n"
         "Indatei      =  Zu überprüfende Datei.\n"
         "Auf-Zeichen  =  Anfangszeichen (Standard: \"<\").\n"
         "Zu-Zeichen   =  Endezeichen (Standard: \">\").\n"
         "-? oder -H   =  Zeigt diese Hilfe.\n"
         "\n"
         "Beispiel: paarzeichen Text.txt ( )\n"
         "\n";
}

std::string Ok(const std::string& datei, const std::string& zeichen = "\"<\" und \">\"") {
  return "Prüfe " + zeichen + ":\n" + "Prüfe Datei \"" + datei + "\"...OK.\n\n" + "Die Datei \"" +
         datei + "\" ist OK!\n";
}

std::string Fehlerhaft(const std::string& datei, const std::string& zeichen = "\"<\" und \">\"") {
  return "Prüfe " + zeichen + ":\n" + "Prüfe Datei \"" + datei + "\"...Fehler!\n\n" +
         "Die Datei \"" + datei + "\" ist fehlerhaft!\n";
}

// Without a keyboard the question is answered "no" at once; the
// pre-selected answer stays written behind it.
std::string Frage(const std::string& log) {
  return "Soll die Logdatei \"" + log + "\" mit WordPad gestartet werden, (J/N)? J\n";
}

std::string Speicherfehler(const std::string& log) {
  return "Es trat ein Fehler beim Speichern der Logdatei \"" + log + "\" auf!\n";
}

std::string Ladefehler(const std::string& datei) {
  return "Prüfe \"<\" und \">\":\n\nEs trat ein Fehler beim Laden der Indatei \"" + datei +
         "\" auf!\n";
}

std::string Fehlt(const std::string& datei) {
  return "Die Indatei \"" + datei + "\" existiert nicht!\n";
}

// A fresh folder with a copy of the program and a stand-in for xdg-open
// that notes every start.
class Ordner {
 public:
  Ordner() {
    const char* tmp = std::getenv("TMPDIR");
    std::string muster = std::string(tmp && *tmp ? tmp : "/tmp") + "/paarzeichen-e2e-XXXXXX";
    std::vector<char> puffer(muster.begin(), muster.end());
    puffer.push_back('\0');
    if (!::mkdtemp(puffer.data())) throw std::runtime_error("mkdtemp");
    char echt[PATH_MAX];
    if (!::realpath(puffer.data(), echt)) throw std::runtime_error("realpath");
    FPfad = echt;
    Kopiere(PAARZEICHEN_PROGRAMM, Pfad("paarzeichen"), 0755);
    ::mkdir(Pfad("werkzeug").c_str(), 0755);
    Schreibe("werkzeug/xdg-open",
             "#!/bin/sh\nprintf '%s\\n' \"$@\" >> \"$(dirname \"$0\")/gestartet\"\n", 0755);
  }
  ~Ordner() {
    ::nftw(FPfad.c_str(),
           [](const char* p, const struct stat*, int, struct FTW*) { return ::remove(p); }, 16,
           FTW_DEPTH | FTW_PHYS);
  }

  std::string Pfad(const std::string& name = "") const {
    return name.empty() ? FPfad : FPfad + "/" + name;
  }
  std::string Log() const { return Pfad("paarzeichen.log"); }

  void Schreibe(const std::string& name, const std::string& bytes, mode_t modus = 0644) const {
    std::string p = Pfad(name);
    int fd = ::open(p.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, modus);
    if (fd < 0 || ::write(fd, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size()))
      throw std::runtime_error("schreiben: " + p);
    ::close(fd);
    ::chmod(p.c_str(), modus);
  }

  // The bytes of a file; "<fehlt>" when there is none, "<Ordner>" for a
  // directory, "<Fifo>" for a FIFO.
  std::string Inhalt(const std::string& name) const {
    struct stat st;
    if (::lstat(Pfad(name).c_str(), &st) != 0) return "<fehlt>";
    if (S_ISDIR(st.st_mode)) return "<Ordner>";
    if (S_ISFIFO(st.st_mode)) return "<Fifo>";
    int fd = ::open(Pfad(name).c_str(), O_RDONLY | O_CLOEXEC);
    std::string s;
    char b[4096];
    for (ssize_t n; fd >= 0 && (n = ::read(fd, b, sizeof b)) > 0;) s.append(b, n);
    if (fd >= 0) ::close(fd);
    return s;
  }

 private:
  static void Kopiere(const std::string& von, const std::string& nach, mode_t modus) {
    int a = ::open(von.c_str(), O_RDONLY | O_CLOEXEC);
    int b = ::open(nach.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, modus);
    if (a < 0 || b < 0) throw std::runtime_error("kopieren: " + von);
    char puffer[65536];
    for (ssize_t n; (n = ::read(a, puffer, sizeof puffer)) > 0;)
      if (::write(b, puffer, n) != n) throw std::runtime_error("kopieren: " + nach);
    ::close(a);
    ::close(b);
  }
  std::string FPfad;
};

mode_t Modus(const std::string& pfad) {
  struct stat st;
  return ::lstat(pfad.c_str(), &st) == 0 ? st.st_mode : 0;
}

enum class Eingabe { Geschlossen, DevNull, Rohr };

struct Ergebnis {
  int status = -1;        // the exit code, or -1 when the process did not exit
  std::string ausgabe;    // standard output
  std::string fehler;     // standard error
  std::string terminal;   // what reached the controlling terminal
  std::string ungelesen;  // what was left in the input pipe
};

void Lies(int fd, std::string& ziel) {
  char puffer[65536];
  for (;;) {
    ssize_t n = ::read(fd, puffer, sizeof puffer);
    if (n > 0) {
      ziel.append(puffer, static_cast<size_t>(n));
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    return;
  }
}

// The emulator and its arguments that the program is started with (from
// PAARZEICHEN_STARTER, its parts separated by '|'); none for a program of
// this processor.
std::vector<std::string> Starter() {
  std::vector<std::string> teile;
#ifdef PAARZEICHEN_STARTER
  const std::string s = PAARZEICHEN_STARTER;
  for (size_t i = 0; i <= s.size();) {
    const size_t j = std::min(s.find('|', i), s.size());
    if (j > i) teile.push_back(s.substr(i, j - i));
    i = j + 1;
  }
#endif
  return teile;
}

// Starts the program in the folder (its working directory), waits at most
// ten seconds, and collects everything it left behind. Its environment is
// PATH and `umgebung`; without `umgebung`, PAARZEICHEN_LOG names the log in
// the folder.
Ergebnis Starte(const Ordner& ordner, const std::vector<std::string>& argumente,
                Eingabe eingabe = Eingabe::Geschlossen, const std::string& rohrInhalt = "",
                const std::string& programm = "", bool ausgabeZu = false,
                std::vector<std::string> umgebung = {}) {
  Ergebnis e;
  int master = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
  if (master < 0 || ::grantpt(master) != 0 || ::unlockpt(master) != 0) {
    ADD_FAILURE() << "kein Pseudoterminal";
    return e;
  }
  std::string slaveName = ::ptsname(master);
  // The parent keeps the terminal open, so that nothing written to it is lost
  // when the program ends.
  int slave = ::open(slaveName.c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC);
  struct termios roh;
  ::tcgetattr(slave, &roh);
  ::cfmakeraw(&roh);
  ::tcsetattr(slave, TCSANOW, &roh);
  ::fcntl(master, F_SETFL, O_NONBLOCK);

  int aus[2], fehl[2], ein[2] = {-1, -1};
  if (::pipe2(aus, O_CLOEXEC) != 0 || ::pipe2(fehl, O_CLOEXEC) != 0 ||
      (eingabe == Eingabe::Rohr && ::pipe2(ein, O_CLOEXEC) != 0)) {
    ADD_FAILURE() << "pipe";
    return e;
  }
  if (eingabe == Eingabe::Rohr) {
    if (::write(ein[1], rohrInhalt.data(), rohrInhalt.size()) !=
        static_cast<ssize_t>(rohrInhalt.size()))
      ADD_FAILURE() << "pipe write";
    ::close(ein[1]);  // the program would see the end, should it read
    ::fcntl(ein[0], F_SETFL, O_NONBLOCK);
  }

  std::string pfadVariable = "PATH=" + ordner.Pfad("werkzeug") + ":/usr/bin:/bin";
  std::string prog = programm.empty() ? ordner.Pfad("paarzeichen") : programm;
  // A program of another processor runs through its emulator.
  std::vector<std::string> starter = Starter();
  std::vector<char*> argv;
  for (const std::string& s : starter) argv.push_back(const_cast<char*>(s.c_str()));
  argv.push_back(const_cast<char*>(prog.c_str()));
  const std::string datei = starter.empty() ? prog : starter[0];
  for (const std::string& a : argumente) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  if (umgebung.empty()) umgebung.push_back("PAARZEICHEN_LOG=" + ordner.Log());
  umgebung.push_back(pfadVariable);
  std::vector<char*> envp;
  for (const std::string& v : umgebung) envp.push_back(const_cast<char*>(v.c_str()));
  envp.push_back(nullptr);
  std::string verzeichnis = ordner.Pfad();

  pid_t pid = ::fork();
  if (pid == 0) {
    ::setsid();
    int tty = ::open(slaveName.c_str(), O_RDWR | O_CLOEXEC);  // the controlling terminal
    if (tty < 0 || ::ioctl(tty, TIOCSCTTY, 0) != 0) ::_exit(126);
    if (eingabe == Eingabe::Geschlossen) {
      ::close(0);
    } else if (eingabe == Eingabe::DevNull) {
      int n = ::open("/dev/null", O_RDONLY);
      ::dup2(n, 0);
      ::close(n);
    } else {
      ::dup2(ein[0], 0);
      ::fcntl(0, F_SETFL, 0);
    }
    if (ausgabeZu)
      ::close(1);
    else
      ::dup2(aus[1], 1);
    ::dup2(fehl[1], 2);
    if (::chdir(verzeichnis.c_str()) != 0) ::_exit(126);
    ::execve(datei.c_str(), argv.data(), envp.data());
    ::_exit(127);
  }
  ::close(aus[1]);
  ::close(fehl[1]);

  // Output and error are read while the program runs, so that a full pipe
  // cannot stop it.
  auto ende = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  bool ausOffen = true, fehlOffen = true, beendet = false;
  int status = 0;
  while (!beendet || ausOffen || fehlOffen) {
    if (std::chrono::steady_clock::now() > ende) {
      ::kill(pid, SIGKILL);
      ADD_FAILURE() << "Das Programm endete nicht innerhalb von zehn Sekunden";
      ::waitpid(pid, &status, 0);
      beendet = true;
      break;
    }
    pollfd p[2] = {{ausOffen ? aus[0] : -1, POLLIN, 0}, {fehlOffen ? fehl[0] : -1, POLLIN, 0}};
    ::poll(p, 2, 20);
    for (int i = 0; i < 2; ++i) {
      if (!(p[i].revents & (POLLIN | POLLHUP | POLLERR))) continue;
      char puffer[65536];
      ssize_t n = ::read(p[i].fd, puffer, sizeof puffer);
      if (n > 0)
        (i == 0 ? e.ausgabe : e.fehler).append(puffer, static_cast<size_t>(n));
      else if (n == 0 || errno != EINTR)
        (i == 0 ? ausOffen : fehlOffen) = false;
    }
    if (!beendet && ::waitpid(pid, &status, WNOHANG) == pid) beendet = true;
  }
  e.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  // The terminal passes its bytes on in order, but not at once: a mark
  // written after the program's end tells when all of them have arrived.
  const char kMarke = '\x01';
  if (::write(slave, &kMarke, 1) != 1) ADD_FAILURE() << "Marke";
  for (auto bis = std::chrono::steady_clock::now() + std::chrono::seconds(5);;) {
    Lies(master, e.terminal);
    if (!e.terminal.empty() && e.terminal.back() == kMarke) {
      e.terminal.pop_back();
      break;
    }
    if (std::chrono::steady_clock::now() > bis) {
      ADD_FAILURE() << "Das Terminal gibt die Marke nicht weiter";
      break;
    }
    pollfd p{master, POLLIN, 0};
    ::poll(&p, 1, 20);
  }
  if (eingabe == Eingabe::Rohr) {
    Lies(ein[0], e.ungelesen);
    ::close(ein[0]);
  }
  ::close(aus[0]);
  ::close(fehl[0]);
  ::close(slave);
  ::close(master);
  return e;
}

// ---- the table of runs ----

// What the run is to leave as the log file.
enum class LogErwartung {
  Unveraendert,  // the log of an earlier run stays as it was
  Keiner,        // there was none and none is written
  Neu,           // the findings below
};

const std::string kAlterLog = "\xEF\xBB\xBFZeile 9, Spalte 9: \"<\" statt \">\" gefunden: \"alt\"\r\n";

struct Fall {
  const char* name;
  std::function<void(const Ordner&)> vorbereiten;
  std::vector<std::string> argumente;
  // The expected standard output after the header; the log path is given.
  std::function<std::string(const std::string& log)> ausgabe;
  LogErwartung log;
  std::string logInhalt;  // for LogErwartung::Neu
  int signale;            // bells on the terminal
  int status;             // the exit status
};

void PrintTo(const Fall& f, std::ostream* os) { *os << f.name; }

auto Datei(const std::string& name, const std::string& bytes) {
  return [name, bytes](const Ordner& o) { o.Schreibe(name, bytes); };
}
auto MitAltemLog(std::function<void(const Ordner&)> weiter) {
  return [weiter](const Ordner& o) {
    o.Schreibe("paarzeichen.log", kAlterLog);
    if (weiter) weiter(o);
  };
}
auto Fest(const std::string& s) {
  return [s](const std::string&) { return s; };
}

// A file with findings on the first and on line 1.234, a pair left open at
// the end, and a letter outside ASCII in the excerpt.
const std::string kBefundText = "<<>>\n" + std::string(1232, '\n') + "Größe <a <b\n";
const std::string kBefundLog =
    kBom +
    "Zeile 1, Spalte 2: \"<\" statt \">\" gefunden: \"<<>>\"\r\n"
    "Zeile 1, Spalte 4: \">\" statt \"<\" gefunden: \"<<>>\"\r\n"
    "Zeile 1.234, Spalte 10: \"<\" statt \">\" gefunden: \"Größe <a <b\"\r\n"
    "\"<\" am Ende gefunden ohne abschließendes \">\"!\r\n";

const Fall kFaelle[] = {
    {"OhneArgumente", MitAltemLog(nullptr), {},
     Fest(Hilfe() + "Es wurde keine Indatei angegeben!\n"), LogErwartung::Unveraendert, "", 1, 2},
    {"HilfeKlein", MitAltemLog(nullptr), {"-h"}, Fest(Hilfe()), LogErwartung::Unveraendert, "", 0, 0},
    {"HilfeGross", MitAltemLog(nullptr), {"-H"}, Fest(Hilfe()), LogErwartung::Unveraendert, "", 0, 0},
    {"HilfeFragezeichen", MitAltemLog(nullptr), {"-?"}, Fest(Hilfe()), LogErwartung::Unveraendert,
     "", 0, 0},
    // A switch wins over a file name, wherever it stands: no check runs.
    {"HilfeMitDatei", MitAltemLog(Datei("Text.txt", kBefundText)), {"Text.txt", "-h"},
     Fest(Hilfe()), LogErwartung::Unveraendert, "", 0, 0},
    {"UnbekannterSchalter", MitAltemLog(nullptr), {"-x"},
     Fest(Hilfe() + "Der Parameter \"-X\" existiert nicht!\n"), LogErwartung::Unveraendert, "", 1, 2},
    {"UnbekannterSchalterMitDatei", MitAltemLog(Datei("Text.txt", kBefundText)),
     {"-x", "Text.txt"}, Fest(Hilfe() + "Der Parameter \"-X\" existiert nicht!\n"),
     LogErwartung::Unveraendert, "", 1, 2},
    {"HilfeAusgeschrieben", MitAltemLog(nullptr), {"-hilfe"},
     Fest(Hilfe() + "Der Parameter \"-Hilfe\" existiert nicht!\n"), LogErwartung::Unveraendert, "",
     1, 2},
    {"DateiMitStrichOhneEnde", MitAltemLog(Datei("-a.txt", "<>")), {"-a.txt"},
     Fest(Hilfe() + "Der Parameter \"-A.txt\" existiert nicht!\n"), LogErwartung::Unveraendert, "",
     1, 2},
    {"DateiMitStrichNachEnde", MitAltemLog(Datei("-a.txt", "<>")), {"--", "-a.txt"},
     Fest(Ok("-a.txt")), LogErwartung::Unveraendert, "", 0, 0},
    {"DateiFehlt", MitAltemLog(nullptr), {"fehlt.txt"}, Fest(Fehlt("fehlt.txt")),
     LogErwartung::Unveraendert, "", 1, 2},
    {"OrdnerAlsDatei", MitAltemLog([](const Ordner& o) { ::mkdir(o.Pfad("Ordner").c_str(), 0755); }),
     {"Ordner"}, Fest(Fehlt("Ordner")), LogErwartung::Unveraendert, "", 1, 2},
    {"FifoAlsDatei",
     MitAltemLog([](const Ordner& o) { ::mkfifo(o.Pfad("Rohr.txt").c_str(), 0644); }),
     {"Rohr.txt"}, Fest(Fehlt("Rohr.txt")), LogErwartung::Unveraendert, "", 1, 2},
    {"GeraetAlsDatei", MitAltemLog(nullptr), {"/dev/zero"}, Fest(Fehlt("/dev/zero")),
     LogErwartung::Unveraendert, "", 1, 2},
    {"DateiKorrekt", MitAltemLog(Datei("Text.txt", "<a>\r\n<b\nc>\r")), {"Text.txt"},
     Fest(Ok("Text.txt")), LogErwartung::Unveraendert, "", 0, 0},
    {"DateiLeer", MitAltemLog(Datei("Text.txt", "")), {"Text.txt"}, Fest(Ok("Text.txt")),
     LogErwartung::Unveraendert, "", 0, 0},
    {"DateiNurMarke", MitAltemLog(Datei("Text.txt", kBom)), {"Text.txt"}, Fest(Ok("Text.txt")),
     LogErwartung::Unveraendert, "", 0, 0},
    {"DateiMitBefunden", Datei("Text.txt", kBefundText), {"Text.txt"},
     [](const std::string& log) { return Fehlerhaft("Text.txt") + Frage(log); },
     LogErwartung::Neu, kBefundLog, 1, 1},
    {"BefundeErsetzenAltenLog", MitAltemLog(Datei("Text.txt", "a ) b\n")), {"Text.txt", "(", ")"},
     [](const std::string& log) { return Fehlerhaft("Text.txt", "\"(\" und \")\"") + Frage(log); },
     LogErwartung::Neu, kBom + "Zeile 1, Spalte 3: \")\" statt \"(\" gefunden: \"a ) b\"\r\n", 1, 1},
    // A previous log that only its owner may read is replaced all the same.
    {"SchreibgeschuetzterLog",
     [](const Ordner& o) {
       o.Schreibe("paarzeichen.log", kAlterLog, 0444);
       o.Schreibe("Text.txt", "a > b\n");
     },
     {"Text.txt"}, [](const std::string& log) { return Fehlerhaft("Text.txt") + Frage(log); },
     LogErwartung::Neu, kBom + "Zeile 1, Spalte 3: \">\" statt \"<\" gefunden: \"a > b\"\r\n", 1, 1},
    // Strict UTF-8 after the mark: a sequence cut off in the very last byte,
    // or a surrogate after a U+0000, fails the whole load.
    {"LadefehlerAmEnde", MitAltemLog(Datei("Text.txt", kBom + "<<>>\n" + std::string(5000, 'x') + "\xC3")),
     {"Text.txt"}, Fest(Ladefehler("Text.txt")), LogErwartung::Unveraendert, "", 1, 2},
    {"LadefehlerNachNull", MitAltemLog(Datei("Text.txt", kBom + ">" + std::string(1, '\0') + "\xED\xA0\x80")),
     {"Text.txt"}, Fest(Ladefehler("Text.txt")), LogErwartung::Unveraendert, "", 1, 2},
    // The same far behind the U+0000, pieces later; without the mark the
    // bytes after it are not even read.
    {"LadefehlerWeitNachNull",
     MitAltemLog(Datei("Text.txt", kBom + ">" + std::string(3 << 20, '\0') + "\xC3")), {"Text.txt"},
     Fest(Ladefehler("Text.txt")), LogErwartung::Unveraendert, "", 1, 2},
    {"OhneMarkeNichtsNachNull",
     MitAltemLog(Datei("Text.txt", "x" + std::string(3 << 20, '\0') + "\xC3>")), {"Text.txt"},
     Fest(Ok("Text.txt")), LogErwartung::Unveraendert, "", 0, 0},
    {"LadefehlerOhneAltenLog", Datei("Text.txt", kBom + "\xC0\xAF<"), {"Text.txt"},
     Fest(Ladefehler("Text.txt")), LogErwartung::Keiner, "", 1, 2},
    // The blank argument is dropped, so "x" becomes the opening character.
    {"LeeresArgumentFaellt", MitAltemLog(Datei("Text.txt", "x>")), {"Text.txt", "  ", "x"},
     Fest(Ok("Text.txt", "\"x\" und \">\"")), LogErwartung::Unveraendert, "", 0, 0},
    {"LangeZeichenArgumente", MitAltemLog(Datei("Text.txt", "[a]")), {"Text.txt", "[[", "]]]"},
     Fest(Ok("Text.txt", "\"[\" und \"]\"")), LogErwartung::Unveraendert, "", 0, 0},
    // A one-character operand is a pair character even where a file of that
    // name exists; a fourth operand that names nothing is ignored. (One
    // after the first that names a file makes the call the list form.)
    {"EinZeichenTrotzDatei",
     MitAltemLog([](const Ordner& o) {
       o.Schreibe("Text.txt", "(a) )");
       o.Schreibe("(", "");
       o.Schreibe(")", "");
     }),
     {"Text.txt", "(", ")", "fehlt.txt"},
     [](const std::string& log) { return Fehlerhaft("Text.txt", "\"(\" und \")\"") + Frage(log); },
     LogErwartung::Neu, kBom + "Zeile 1, Spalte 5: \")\" statt \"(\" gefunden: \"(a) )\"\r\n", 1, 1},
    // A lone "-" is no switch, so it can be a character of the pair.
    {"StrichAlsZeichen", MitAltemLog(Datei("Text.txt", "a - b + c")), {"Text.txt", "-", "+"},
     Fest(Ok("Text.txt", "\"-\" und \"+\"")), LogErwartung::Unveraendert, "", 0, 0},
    // A character outside the BMP, or a byte that is no UTF-8, as a pair
    // character could never match: refused, after a bell, and no check.
    {"ZeichenAusserhalbBmp", MitAltemLog(Datei("Text.txt", "\xF0\x9F\x98\x80>")),
     {"Text.txt", "\xF0\x9F\x98\x80"},
     Fest("Das Zeichen \"\xF0\x9F\x98\x80\" kann nicht geprüft werden: es liegt außerhalb "
          "der Basisebene von Unicode (über U+FFFF)!\n"),
     LogErwartung::Unveraendert, "", 1, 2},
    {"ZuZeichenOhneUtf8", MitAltemLog(Datei("Text.txt", "<>")), {"Text.txt", "<", "\xFFx"},
     Fest("Das Zeichen \"\xEF\xBF\xBD\" kann nicht geprüft werden: es ist kein gültiges UTF-8!\n"),
     LogErwartung::Unveraendert, "", 1, 2},
    // A name that is no UTF-8 still opens; the message shows U+FFFD for the
    // byte.
    {"NameOhneUtf8", MitAltemLog(Datei("a\xFF.txt", "<>")), {"a\xFF.txt"},
     Fest(Ok("a\xEF\xBF\xBD.txt")), LogErwartung::Unveraendert, "", 0, 0},
    {"PfadMitLeerzeichenUndStrich",
     MitAltemLog([](const Ordner& o) {
       ::mkdir(o.Pfad("sub dir").c_str(), 0755);
       o.Schreibe("sub dir/my-file.txt", "<a> <b>");
     }),
     {"sub dir/my-file.txt"}, Fest(Ok("sub dir/my-file.txt")), LogErwartung::Unveraendert, "", 0, 0},
    {"PfadMitLeerzeichenFehlt", MitAltemLog(nullptr), {"  sub dir/ "},
     Fest(Fehlt("sub dir/")), LogErwartung::Unveraendert, "", 1, 2},
    // The log cannot be created: the save message, no beep of its own.
    {"LogIstOrdner",
     [](const Ordner& o) {
       ::mkdir(o.Pfad("paarzeichen.log").c_str(), 0755);
       o.Schreibe("Text.txt", kBefundText);
     },
     {"Text.txt"},
     [](const std::string& log) { return Fehlerhaft("Text.txt") + Speicherfehler(log); },
     LogErwartung::Unveraendert, "", 1, 2},
    // A FIFO in place of the log, with no reader: nothing waits for one.
    {"LogIstFifo",
     [](const Ordner& o) {
       ::mkfifo(o.Pfad("paarzeichen.log").c_str(), 0644);
       o.Schreibe("Text.txt", kBefundText);
     },
     {"Text.txt"},
     [](const std::string& log) { return Fehlerhaft("Text.txt") + Speicherfehler(log); },
     LogErwartung::Unveraendert, "", 1, 2},
    // The version: the header alone, whatever follows; only "--version".
    {"Version", MitAltemLog(nullptr), {"--version"}, Fest(""), LogErwartung::Unveraendert, "", 0,
     0},
    {"VersionMitDatei", MitAltemLog(Datei("Text.txt", kBefundText)), {"--version", "Text.txt"},
     Fest(""), LogErwartung::Unveraendert, "", 0, 0},
    {"VersionKurz", MitAltemLog(nullptr), {"-version"},
     Fest(Hilfe() + "Der Parameter \"-Version\" existiert nicht!\n"), LogErwartung::Unveraendert,
     "", 1, 2},
};

class Programmlauf : public ::testing::TestWithParam<Fall> {};

void PruefeLauf(const Fall& f, Eingabe eingabe, const std::string& rohr = "") {
  Ordner ordner;
  if (f.vorbereiten) f.vorbereiten(ordner);
  std::string vorher = ordner.Inhalt("paarzeichen.log");

  Ergebnis e = Starte(ordner, f.argumente, eingabe, rohr);

  EXPECT_EQ(e.status, f.status);
  EXPECT_EQ(e.ausgabe, Kopf() + f.ausgabe(ordner.Log()));
  EXPECT_EQ(e.fehler, "");
  EXPECT_EQ(e.terminal, std::string(static_cast<size_t>(f.signale), '\a'))
      << "die Signaltöne auf dem Terminal";
  switch (f.log) {
    case LogErwartung::Unveraendert:
      EXPECT_EQ(ordner.Inhalt("paarzeichen.log"), vorher);
      break;
    case LogErwartung::Keiner:
      EXPECT_EQ(ordner.Inhalt("paarzeichen.log"), "<fehlt>");
      break;
    case LogErwartung::Neu:
      EXPECT_EQ(ordner.Inhalt("paarzeichen.log"), f.logInhalt);
      break;
  }
  // Without a keyboard nothing is offered for viewing.
  EXPECT_EQ(ordner.Inhalt("werkzeug/gestartet"), "<fehlt>");
  if (eingabe == Eingabe::Rohr) {
    EXPECT_EQ(e.ungelesen, rohr) << "aus der Pipe gelesen";
  }
}

TEST_P(Programmlauf, AusgabeLogUndSignale) { PruefeLauf(GetParam(), Eingabe::Geschlossen); }

INSTANTIATE_TEST_SUITE_P(Faelle, Programmlauf, ::testing::ValuesIn(kFaelle),
                         [](const ::testing::TestParamInfo<Fall>& i) { return i.param.name; });

const Fall& FallNamens(const char* name) {
  for (const Fall& f : kFaelle)
    if (std::strcmp(f.name, name) == 0) return f;
  throw std::runtime_error(name);
}

// Bytes read so far by this process and the children it has waited for.
long long GeleseneBytes() {
  FILE* f = std::fopen("/proc/self/io", "r");
  long long n = -1;
  char zeile[128];
  while (f && std::fgets(zeile, sizeof zeile, f))
    if (std::sscanf(zeile, "rchar: %lld", &n) == 1) break;
  if (f) std::fclose(f);
  return n;
}

// A U+0000 ends the text, so a huge file of zeros after its first byte is
// correct at once: of a sparse 64 GiB file only the beginning is read.
TEST(Programmlauf, NullzeichenBeendetDasLesen) {
  if (GeleseneBytes() < 0) GTEST_SKIP() << "keine Zählung der gelesenen Bytes (/proc/self/io)";
  const std::pair<const char*, std::string> anfaenge[] = {
      {"ohne Marke", "x"}, {"UTF-16LE", "\xFF\xFEx"}, {"UTF-16BE", "\xFE\xFF\0x"}};
  for (const auto& anfang : anfaenge) {
    SCOPED_TRACE(anfang.first);
    Ordner ordner;
    ordner.Schreibe("Text.txt", anfang.second);
    const off_t groesse = off_t{64} << 30;
    struct stat st;
    if (::truncate(ordner.Pfad("Text.txt").c_str(), groesse) != 0 ||
        ::stat(ordner.Pfad("Text.txt").c_str(), &st) != 0 || st.st_size != groesse ||
        st.st_blocks > 2048)
      GTEST_SKIP() << "der Ordner erlaubt keine Dateien mit Lücken";
    const long long vorher = GeleseneBytes();
    Ergebnis e = Starte(ordner, {"Text.txt"});
    const long long gelesen = GeleseneBytes() - vorher;
    EXPECT_EQ(e.status, 0);
    EXPECT_EQ(e.ausgabe, Kopf() + Ok("Text.txt"));
    EXPECT_EQ(ordner.Inhalt("paarzeichen.log"), "<fehlt>");
    EXPECT_LT(gelesen, 64 << 20) << "gelesene Bytes";
  }
}

// The question is answered "no" without waiting whatever the standard input
// is, and nothing is taken from a pipe.
TEST(Programmlauf, FrageOhneTastaturMitDevNull) {
  PruefeLauf(FallNamens("DateiMitBefunden"), Eingabe::DevNull);
}

TEST(Programmlauf, FrageOhneTastaturMitPipe) {
  PruefeLauf(FallNamens("DateiMitBefunden"), Eingabe::Rohr, "j\n");
}

// A previous log that was read-only is writable again afterwards, as its
// attributes were set to normal before it was replaced.
TEST(Programmlauf, SchreibgeschuetzterLogWirdBeschreibbar) {
  PruefeLauf(FallNamens("SchreibgeschuetzterLog"), Eingabe::Geschlossen);
  Ordner ordner;
  ordner.Schreibe("paarzeichen.log", kAlterLog, 0444);
  ordner.Schreibe("Text.txt", "<>");
  Starte(ordner, {"Text.txt"});
  struct stat st;
  ASSERT_EQ(::stat(ordner.Log().c_str(), &st), 0);
  EXPECT_TRUE(st.st_mode & S_IWUSR) << "auch ein Lauf ohne Befunde setzt die Attribute zurück";
  EXPECT_EQ(ordner.Inhalt("paarzeichen.log"), kAlterLog);
}

// The folder of the log cannot be written. Permissions do not stop root, so
// this runs only for another user (the log as a directory covers root).
TEST(Programmlauf, LogOrdnerNichtBeschreibbar) {
  if (::geteuid() == 0) GTEST_SKIP() << "als root wirken Zugriffsrechte nicht";
  Ordner ordner;
  ordner.Schreibe("Text.txt", "<<");
  ::chmod(ordner.Pfad().c_str(), 0555);
  Ergebnis e = Starte(ordner, {"Text.txt"});
  ::chmod(ordner.Pfad().c_str(), 0755);
  EXPECT_EQ(e.status, 2);
  EXPECT_EQ(e.ausgabe, Kopf() + Fehlerhaft("Text.txt") + Speicherfehler(ordner.Log()));
  EXPECT_EQ(ordner.Inhalt("paarzeichen.log"), "<fehlt>");
}

// With its standard output closed the header cannot be passed on: the run
// ends there with the failure on standard error, before the check, and the
// old log stays. The one beep is the failure's, not that of findings.
TEST(Programmlauf, AusgabeGeschlossen) {
  Ordner ordner;
  ordner.Schreibe("Text.txt", "<\n>>\n");
  ordner.Schreibe("paarzeichen.log", kAlterLog);
  Ergebnis e = Starte(ordner, {"Text.txt"}, Eingabe::Geschlossen, "", "", true);
  EXPECT_EQ(e.status, 2);
  EXPECT_EQ(e.fehler, "EInOutError: Ungültiger Dateideskriptor\n");
  EXPECT_EQ(e.terminal, "\a");
  EXPECT_EQ(ordner.Inhalt("paarzeichen.log"), kAlterLog);
}

// Started through a link, the program still names itself by its real file;
// without PAARZEICHEN_LOG the log goes to the user's state folder, neither
// beside the program nor beside the link.
TEST(Programmlauf, UeberVerweisLogImHeimordner) {
  Ordner ordner, anderer;
  std::string link = anderer.Pfad("pz");
  ASSERT_EQ(::symlink(ordner.Pfad("paarzeichen").c_str(), link.c_str()), 0);
  anderer.Schreibe("Text.txt", ">");
  Ergebnis e = Starte(anderer, {"Text.txt"}, Eingabe::Geschlossen, "", link, false,
                      {"HOME=" + anderer.Pfad("heim")});
  const std::string log = "heim/.local/state/paarzeichen/paarzeichen.log";
  EXPECT_EQ(e.status, 1);
  EXPECT_EQ(e.ausgabe, Kopf() + Fehlerhaft("Text.txt") + Frage(anderer.Pfad(log)));
  EXPECT_EQ(anderer.Inhalt(log),
            kBom + "Zeile 1, Spalte 1: \">\" statt \"<\" gefunden: \">\"\r\n");
  EXPECT_EQ(Modus(anderer.Pfad("heim/.local/state/paarzeichen")) & 07777, 0700u);
  EXPECT_EQ(ordner.Inhalt("paarzeichen.log"), "<fehlt>");
  EXPECT_EQ(anderer.Inhalt("pz.log"), "<fehlt>");
}


// ---- the exit status ----
//
// Every outcome with its status, as scripts rely on it: 0 fine, 1 findings
// in a saved log, 2 trouble. Neither the answer to the question (none
// without a keyboard) nor the viewer changes it.
TEST(Exitstatus, JedeZeileDerTabelle) {
  struct Zeile {
    const char* ausgang;
    std::vector<std::string> argumente;
    std::function<void(const Ordner&)> vorbereiten;
    Eingabe eingabe;
    bool ausgabeZu;
    int status;
  };
  const auto befund = Datei("Text.txt", "a > b\n");
  const Zeile zeilen[] = {
      {"Datei geprüft, kein Befund", {"Text.txt"}, Datei("Text.txt", "<a>"), Eingabe::Geschlossen,
       false, 0},
      {"Hilfe -?", {"-?"}, nullptr, Eingabe::Geschlossen, false, 0},
      {"Hilfe -h", {"-h"}, nullptr, Eingabe::Geschlossen, false, 0},
      {"Hilfe -H", {"-H"}, nullptr, Eingabe::Geschlossen, false, 0},
      {"Hilfe --help", {"--help"}, nullptr, Eingabe::Geschlossen, false, 0},
      {"--version", {"--version"}, nullptr, Eingabe::Geschlossen, false, 0},
      {"Befunde, Log gespeichert", {"Text.txt"}, befund, Eingabe::Geschlossen, false, 1},
      {"Befunde, Log gespeichert, \"j\" aus einer Pipe", {"Text.txt"}, befund, Eingabe::Rohr, false,
       1},
      {"keine Datei genannt", {}, nullptr, Eingabe::Geschlossen, false, 2},
      {"unbekannter Schalter", {"-x", "Text.txt"}, befund, Eingabe::Geschlossen, false, 2},
      {"Datei fehlt", {"fehlt.txt"}, nullptr, Eingabe::Geschlossen, false, 2},
      {"Ladefehler", {"Text.txt"}, Datei("Text.txt", kBom + "\xC3"), Eingabe::Geschlossen, false,
       2},
      {"Befunde, Log nicht gespeichert",
       {"Text.txt"},
       [](const Ordner& o) {
         o.Schreibe("Text.txt", ">");
         ::mkdir(o.Log().c_str(), 0755);
       },
       Eingabe::Geschlossen, false, 2},
      {"Konsolenausgabe scheitert, Befunde und Log gespeichert", {"Text.txt"}, befund,
       Eingabe::Geschlossen, true, 2},
      {"Konsolenausgabe scheitert, Hilfe", {"-h"}, nullptr, Eingabe::Geschlossen, true, 2},
      {"Konsolenausgabe scheitert, kein Befund", {"Text.txt"}, Datei("Text.txt", "<>"),
       Eingabe::Geschlossen, true, 2},
  };
  for (const Zeile& z : zeilen) {
    SCOPED_TRACE(z.ausgang);
    Ordner ordner;
    if (z.vorbereiten) z.vorbereiten(ordner);
    Ergebnis e = Starte(ordner, z.argumente, z.eingabe, "j\n", "", z.ausgabeZu);
    EXPECT_EQ(e.status, z.status);
  }
}

// --help is the whole help, without the interactive form's header, bell or
// log: both forms, every option, the exit status, lines within 80 columns.
// -?, -h and -H give it too where an option of the list form (or a second
// file) makes the call the list form; alone they give the interactive help
// (kFaelle).
TEST(Programmlauf, GanzeHilfe) {
  Ordner ordner;
  ordner.Schreibe("Text.txt", "a > b\n");
  ordner.Schreibe("Zwei.txt", "a > b\n");
  const Ergebnis hilfe = Starte(ordner, {"--help"});
  EXPECT_EQ(hilfe.status, 0);
  EXPECT_EQ(hilfe.fehler, "");
  EXPECT_EQ(hilfe.terminal, "");
  EXPECT_EQ(hilfe.ausgabe.rfind("Aufruf: paarzeichen [OPTION]... [--] DATEI...\n"
                                "        paarzeichen DATEI [AUF [ZU]]\n",
                                0),
            0u)
      << hilfe.ausgabe;
  for (const char* teil :
       {"  -p, --paar=ZZ ", "  -f, --format=FORM ", "gnu (Standard)", "json:", "github:",
        "  -q, --quiet ", "      --label=NAME ", "      --help ", "      --version ",
        "      --  ", "paarzeichen -? (oder -h, -H)", "Exit-Status:\n  0  ", "\n  1  ",
        "\n  2  ", "PAARZEICHEN_LOG", "\nBeispiele:\n"})
    EXPECT_NE(hilfe.ausgabe.find(teil), std::string::npos) << teil;
  size_t anfang = 0;
  for (size_t ende; (ende = hilfe.ausgabe.find('\n', anfang)) != std::string::npos;
       anfang = ende + 1) {
    const std::string zeile = hilfe.ausgabe.substr(anfang, ende - anfang);
    EXPECT_LT(std::count_if(zeile.begin(), zeile.end(), [](char c) { return (c & 0xC0) != 0x80; }),
              80)
        << zeile;
  }
  EXPECT_EQ(anfang, hilfe.ausgabe.size()) << "die letzte Zeile ohne Zeilenende";
  const std::vector<std::string> ebenso[] = {
      {"-q", "--help"}, {"Text.txt", "--help"}, {"-q", "-h"}, {"-f", "json", "-?"},
      {"Text.txt", "Zwei.txt", "-H"}, {"--version", "--help"}};
  for (const auto& argumente : ebenso) {
    const Ergebnis e = Starte(ordner, argumente);
    EXPECT_EQ(e.status, 0) << argumente[0] << " " << argumente[1];
    EXPECT_EQ(e.ausgabe, hilfe.ausgabe) << argumente[0] << " " << argumente[1];
  }
  EXPECT_EQ(ordner.Inhalt("paarzeichen.log"), "<fehlt>");
}

// ---- a log larger than the program holds in memory ----
//
// 200.000 findings make a log of 12 MB: it is written into a temporary file
// beside the log while the check runs, and that file becomes the log.

const size_t kVieleZeilen = 200000;

std::string MitPunkten(size_t n) {
  std::string s = std::to_string(n);
  for (size_t i = s.size(); i > 3; i -= 3) s.insert(i - 3, ".");
  return s;
}

std::string VieleBefunde(size_t zeilen = kVieleZeilen, const char* ende = "\n") {
  std::string s;
  for (size_t i = 0; i < zeilen; ++i) s += std::string("a > b") + ende;
  return s;
}

std::string VieleBefundeLog(size_t zeilen = kVieleZeilen) {
  std::string s = kBom;
  for (size_t i = 1; i <= zeilen; ++i)
    s += "Zeile " + MitPunkten(i) + ", Spalte 3: \">\" statt \"<\" gefunden: \"a > b\"\r\n";
  return s;
}

// The names in the folder, so that no temporary file is seen to stay.
std::set<std::string> Namen(const Ordner& o) {
  std::set<std::string> namen;
  DIR* d = ::opendir(o.Pfad().c_str());
  for (dirent* e; d && (e = ::readdir(d));)
    if (std::strcmp(e->d_name, ".") != 0 && std::strcmp(e->d_name, "..") != 0)
      namen.insert(e->d_name);
  if (d) ::closedir(d);
  return namen;
}

const std::set<std::string> kNamenMitLog = {"paarzeichen", "paarzeichen.log", "Text.txt",
                                            "werkzeug"};

// Whatever the earlier log was, it ends as the new log in the same kind:
// its permissions (a read-only one made writable), a link to it, a second
// name of it, its owner.
TEST(GrosserLog, ErsetztDenAltenInJederArt) {
  const std::string datei = VieleBefunde(), log = VieleBefundeLog();
  struct Art {
    const char* name;
    std::function<void(const Ordner&)> vorbereiten;
    std::function<void(const Ordner&)> pruefen;
  };
  const mode_t maske = ::umask(022);
  ::umask(maske);
  const Art arten[] = {
      {"ohne alten Log", nullptr,
       [&](const Ordner& o) {
         EXPECT_EQ(Modus(o.Log()) & 07777, 0666 & ~maske);
         EXPECT_EQ(Namen(o), kNamenMitLog);
       }},
      {"alter Log 0640",
       [](const Ordner& o) { o.Schreibe("paarzeichen.log", kAlterLog, 0640); },
       [](const Ordner& o) {
         EXPECT_EQ(Modus(o.Log()) & 07777, 0640u);
         EXPECT_EQ(Namen(o), kNamenMitLog);
       }},
      {"alter Log schreibgeschützt",
       [](const Ordner& o) { o.Schreibe("paarzeichen.log", kAlterLog, 0444); },
       [](const Ordner& o) {
         EXPECT_EQ(Modus(o.Log()) & 07777, 0644u);
         EXPECT_EQ(Namen(o), kNamenMitLog);
       }},
      {"Log als Verweis",
       [](const Ordner& o) {
         o.Schreibe("ziel.log", kAlterLog);
         ASSERT_EQ(::symlink("ziel.log", o.Log().c_str()), 0);
       },
       [&](const Ordner& o) {
         EXPECT_TRUE(S_ISLNK(Modus(o.Log()))) << "the link stays a link";
         EXPECT_EQ(o.Inhalt("ziel.log"), log);
       }},
      {"Log mit zweitem Namen",
       [](const Ordner& o) {
         o.Schreibe("paarzeichen.log", kAlterLog);
         ASSERT_EQ(::link(o.Log().c_str(), o.Pfad("zweiter.log").c_str()), 0);
       },
       [&](const Ordner& o) {
         EXPECT_EQ(o.Inhalt("zweiter.log"), log);
         struct stat a, b;
         ASSERT_EQ(::stat(o.Log().c_str(), &a), 0);
         ASSERT_EQ(::stat(o.Pfad("zweiter.log").c_str(), &b), 0);
         EXPECT_EQ(a.st_ino, b.st_ino);
       }},
      {"Log eines anderen Benutzers",
       [](const Ordner& o) {
         o.Schreibe("paarzeichen.log", kAlterLog);
         if (::geteuid() == 0) {
           ASSERT_EQ(::chown(o.Log().c_str(), 65534, 65534), 0);
         }
       },
       [](const Ordner& o) {
         struct stat st;
         ASSERT_EQ(::stat(o.Log().c_str(), &st), 0);
         if (::geteuid() == 0) {
           EXPECT_EQ(st.st_uid, 65534u) << "the owner stays";
         }
         EXPECT_EQ(Namen(o), kNamenMitLog);
       }},
  };
  for (const Art& art : arten) {
    SCOPED_TRACE(art.name);
    Ordner ordner;
    ordner.Schreibe("Text.txt", datei);
    if (art.vorbereiten) art.vorbereiten(ordner);
    Ergebnis e = Starte(ordner, {"Text.txt"});
    EXPECT_EQ(e.status, 1);
    EXPECT_EQ(e.ausgabe, Kopf() + Fehlerhaft("Text.txt") + Frage(ordner.Log()));
    EXPECT_EQ(e.terminal, "\a");
    EXPECT_TRUE(ordner.Inhalt("paarzeichen.log") == log) << "the log differs";
    art.pruefen(ordner);
  }
}

// A file of several MiB is checked in pieces on the processors there are:
// the log is the same as in one go, line numbers and the end message
// included, and the display and the question come as always.
TEST(GrosserLog, GrosseDateiInStuecken) {
  const size_t zeilen = 800000;  // 5.6 MB of CR LF lines
  Ordner ordner;
  ordner.Schreibe("Text.txt", VieleBefunde(zeilen, "\r\n") + "x <y");
  Ergebnis e = Starte(ordner, {"Text.txt"});
  EXPECT_EQ(e.status, 1);
  EXPECT_EQ(e.ausgabe, Kopf() + Fehlerhaft("Text.txt") + Frage(ordner.Log()));
  EXPECT_TRUE(ordner.Inhalt("paarzeichen.log") ==
              VieleBefundeLog(zeilen) + "\"<\" am Ende gefunden ohne abschließendes \">\"!\r\n")
      << "the log differs";
  EXPECT_EQ(Namen(ordner), kNamenMitLog);
}

// A lock another process holds on the old log is kept to: the save
// message, and the old log stays as it was.
TEST(GrosserLog, GesperrterAlterLogBleibt) {
  Ordner ordner;
  ordner.Schreibe("Text.txt", VieleBefunde());
  ordner.Schreibe("paarzeichen.log", kAlterLog);
  int fd = ::open(ordner.Log().c_str(), O_RDONLY | O_CLOEXEC);
  ASSERT_GE(fd, 0);
  ASSERT_EQ(::flock(fd, LOCK_EX), 0);
  Ergebnis e = Starte(ordner, {"Text.txt"});
  ::close(fd);
  EXPECT_EQ(e.status, 2);
  EXPECT_EQ(e.ausgabe, Kopf() + Fehlerhaft("Text.txt") + Speicherfehler(ordner.Log()));
  EXPECT_EQ(ordner.Inhalt("paarzeichen.log"), kAlterLog);
  EXPECT_EQ(Namen(ordner), kNamenMitLog);
}

// A load failure after the log has outgrown memory: the old log stays, and
// nothing of the new one is left in the folder. Also where a large file is
// checked in pieces: those before the failure were checked already.
TEST(GrosserLog, LadefehlerNachVielenBefunden) {
  for (size_t zeilen : {kVieleZeilen, size_t{800000}}) {
    SCOPED_TRACE(zeilen);
    Ordner ordner;
    ordner.Schreibe("Text.txt", kBom + VieleBefunde(zeilen) + "\xC3");
    ordner.Schreibe("paarzeichen.log", kAlterLog);
    Ergebnis e = Starte(ordner, {"Text.txt"});
    EXPECT_EQ(e.status, 2);
    EXPECT_EQ(e.ausgabe, Kopf() + Ladefehler("Text.txt"));
    EXPECT_EQ(ordner.Inhalt("paarzeichen.log"), kAlterLog);
    EXPECT_EQ(Namen(ordner), kNamenMitLog);
  }
}

}  // namespace
