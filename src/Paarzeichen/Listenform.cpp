#include "Listenform.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <new>
#include <string>
#include <vector>

#include "../ZkUtils/ZkFaden.h"
#include "../ZkUtils/ZkFehler.h"
#include "../ZkUtils/ZkPlattform.h"
#include "Dateipruefung.h"
#include "Listenausgabe.h"
#include "Textart.h"

namespace zk {

namespace {

// The output of the files in the order given, whichever thread checks
// which: the file whose turn it is writes to standard output at once; the
// others keep what they write until their turn, each up to kVorrat bytes
// and all together up to kGesamt, and beyond that wait for it.
class Ausgabefolge {
 public:
  static constexpr size_t kVorrat = 256 << 10;
  static constexpr size_t kGesamt = 8 << 20;

  explicit Ausgabefolge(size_t dateien) : FPlaetze(dateien) {}

  // The next file to check; false when none is left.
  bool Naechste(size_t& datei) {
    datei = FNaechste.fetch_add(1);
    return datei < FPlaetze.size();
  }

  // Standard output of file `datei`.
  void Schreibe(size_t datei, const char* p, size_t n) {
    std::unique_lock<std::mutex> sperre(FSperre);
    Platz& platz = FPlaetze[datei];
    if (datei != FDran && (platz.text.size() + n > kVorrat || FGepuffert + n > kGesamt)) {
      ++FWartend;
      FDranCV.wait(sperre, [&] { return datei == FDran; });
      --FWartend;
    }
    if (datei != FDran) {
      platz.text.append(p, n);
      FGepuffert += n;
      return;
    }
    // Its turn: only this thread writes now.
    std::string vorher;
    vorher.swap(platz.text);
    FGepuffert -= vorher.size();
    sperre.unlock();
    Ausgeben(vorher);
    Ausgeben(p, n);
  }

  // File `datei` is done; `fehler`: its line for standard error, if any.
  void Fertig(size_t datei, std::string fehler) {
    std::unique_lock<std::mutex> sperre(FSperre);
    FPlaetze[datei].fertig = true;
    FPlaetze[datei].fehler = std::move(fehler);
    if (datei != FDran) return;
    // It was its turn: the files done after it are written, in order, by
    // this thread alone; the others only wait for their turn.
    while (FDran < FPlaetze.size() && FPlaetze[FDran].fertig) {
      Platz& platz = FPlaetze[FDran];
      std::string text, fehlerzeile;
      text.swap(platz.text);
      fehlerzeile.swap(platz.fehler);
      FGepuffert -= text.size();
      sperre.unlock();
      Ausgeben(text);
      if (!fehlerzeile.empty()) plattform::Standardfehler(fehlerzeile);
      sperre.lock();
      ++FDran;
    }
    const bool wecken = FWartend > 0;
    sperre.unlock();
    if (wecken) FDranCV.notify_all();
  }

 // Why standard output failed; empty when it did not. Once it failed,
  // nothing more is written to it.
  const Text& Ausgabefehler() const { return FKaputt; }

 private:
  // Called by the one thread that writes at the moment.
  void Ausgeben(const char* p, size_t n) {
    if (n == 0 || FAusgefallen.load()) return;
    try {
      plattform::Standardausgabe(p, n);
    } catch (const EZkFehler& f) {
      std::lock_guard<std::mutex> sperre(FSperre);
      FKaputt = f.Nachricht();
      FAusgefallen = true;
    }
  }
  void Ausgeben(const std::string& s) { Ausgeben(s.data(), s.size()); }

  struct Platz {
    std::string text;
    std::string fehler;
    bool fertig = false;
  };
  std::mutex FSperre;
  std::condition_variable FDranCV;  // FDran moved on
  std::vector<Platz> FPlaetze;
  std::atomic<size_t> FNaechste{0};  // the next file handed out
  size_t FDran = 0;                  // the file whose turn it is
  size_t FGepuffert = 0;             // bytes kept for later turns
  size_t FWartend = 0;               // threads waiting for their turn
  std::atomic<bool> FAusgefallen{false};
  Text FKaputt;
};

// The standard output of one file, through the order.
class Dateiausgabe : public Textziel {
 public:
  Dateiausgabe(Ausgabefolge& folge, size_t datei) : FFolge(folge), FDatei(datei) {}
  void Schreibe(const char* p, size_t n) override { FFolge.Schreibe(FDatei, p, n); }

 private:
  Ausgabefolge& FFolge;
  size_t FDatei;
};

// The threads the checks may take beyond one each: a large file takes what
// is free when it begins.
class Fadenvorrat {
 public:
  explicit Fadenvorrat(unsigned frei) : FFrei(frei) {}
  unsigned Nehmen(unsigned hoechstens) {
    std::lock_guard<std::mutex> sperre(FSperre);
    const unsigned n = std::min(hoechstens, FFrei);
    FFrei -= n;
    return n;
  }
  void Zurueck(unsigned n) {
    std::lock_guard<std::mutex> sperre(FSperre);
    FFrei += n;
  }

 private:
  std::mutex FSperre;
  unsigned FFrei;
};

// Up to `hoechstens` threads of the store, as long as it lives.
struct Leihe {
  Leihe(Fadenvorrat& vorrat, unsigned hoechstens) : v(vorrat), n(vorrat.Nehmen(hoechstens)) {}
  ~Leihe() { v.Zurueck(n); }
  Leihe(const Leihe&) = delete;
  Leihe& operator=(const Leihe&) = delete;
  Fadenvorrat& v;
  const unsigned n;
};

std::string Zeile(const Text& t) { return NachBytesVerlustfrei(t) + "\n"; }

class Listenlauf {
 public:
  // The memory of the checks side by side stays that of a few: each takes
  // its bytes in Happen the smaller the more threads there are (a long line is kept to
  // a size that goes with them).
  Listenlauf(const Listenaufruf& aufruf, unsigned faeden)
      : FAufruf(aufruf),
        FGrenzen(Grenzen().HappenBis(std::max<size_t>(64 << 10, Grenzen().happen / faeden))),
        FFolge(aufruf.dateien.size()),
        FVorrat(plattform::Prozessoren() > faeden ? plattform::Prozessoren() - faeden : 0) {}

  void Arbeiten() {
    size_t datei;
    while (FFolge.Naechste(datei)) Pruefen(datei);
  }

  bool Fehler() const { return FFehler; }
  bool Befunde() const { return FBefunde; }
  // Why standard output failed; empty when it did not.
  const Text& Ausgabefehler() const { return FFolge.Ausgabefehler(); }

 private:
  void Pruefen(size_t i) {
    const Text& name = FAufruf.dateien[i];
    const bool eingabe = name == u"-";
    const Text anzeige = eingabe ? FAufruf.eingabename : name;
    std::string fehler;
    try {
      Dateiausgabe ausgabe(FFolge, i);
      auto datei = plattform::OeffneListendatei(name, eingabe);
      Dateinachleser nachleser(*datei);
      // A large file takes the threads that are free, and gives them back.
      Leihe dazu(FVorrat, datei->Groesse() >= (4u << 20) ? 15 : 0);
      Dateispalten spalten(FAufruf.tabstopp, nachleser, datei->Groesse(), 1 + dazu.n);
      Listensenke senke(FAufruf.format, anzeige, FAufruf.auf, FAufruf.zu, ausgabe, FAufruf.leise,
                        spalten);
      Pruefergebnis e;
      try {
        e = PruefeDatei(*datei, nachleser, FAufruf.auf, FAufruf.zu, senke, 1 + dazu.n,
                        [](uint64_t) {}, FAufruf.leise, FGrenzen);
      } catch (const EUngueltigeZeichen&) {
        throw ELadefehler(UngueltigBeschreiben(nachleser));
      }
      if (e.fehlerhaft) FBefunde = true;
    } catch (const EZkFehler& f) {
      FFehler = true;
      fehler = Zeile(u"paarzeichen: " + anzeige + u": " + f.Nachricht());
    } catch (const std::bad_alloc&) {
      FFehler = true;
      fehler = Zeile(u"paarzeichen: " + anzeige + u": Zu wenig Arbeitsspeicher");
    } catch (const std::exception& f) {
      FFehler = true;
      fehler = Zeile(u"paarzeichen: " + anzeige + u": " + T(f.what()));
    }
    FFolge.Fertig(i, std::move(fehler));
  }

  // Why a file does not decode: the first invalid UTF-8 sequence after its
  // mark, or a UTF-16 mark with a single byte after it.
  static Text UngueltigBeschreiben(Nachleser& leser) {
    uint8_t kopf[3];
    const size_t n = leser.LiesAb(0, kopf, sizeof kopf);
    if (n == 3 && kopf[0] == 0xEF && kopf[1] == 0xBB && kopf[2] == 0xBF)
    {
      // The offset as in the json format (from 0), and the byte's number.
      const uint64_t versatz = ErsteUngueltigeFolge(leser);
      return Formatiere(u"Ungültige UTF-8-Folge bei Versatz %s (Byte %s)",
                        {T(std::to_string(versatz).c_str()), T(std::to_string(versatz + 1).c_str())});
    }
    return u"Nach der UTF-16-Marke steht nur ein einzelnes Byte";
  }

  const Listenaufruf& FAufruf;
  const Grenzen FGrenzen;
  Ausgabefolge FFolge;
  Fadenvorrat FVorrat;
  std::atomic<bool> FFehler{false}, FBefunde{false};
};

// The whole help (--help): both forms, every option, the exit status and
// examples to type into a POSIX shell.
void Hilfe() {
  const char* text =
      "Aufruf: paarzeichen [OPTION]... [--] DATEI...\n"
      "        paarzeichen DATEI [AUF [ZU]]\n"
      "\n"
      "Prüft Textdateien, ob ein Paar aus Anfangs- und Endezeichen (Standard \"<\"\n"
      "und \">\") richtig gesetzt ist: auf ein Anfangszeichen folgt ein Endezeichen,\n"
      "bevor das nächste Anfangszeichen kommt. Ein Anfangszeichen, während ein\n"
      "Paar offen ist (geschachtelt), ein Endezeichen, während keines offen ist,\n"
      "und ein am Ende offenes Paar sind Funde.\n"
      "\n"
      "Die Listenform (die erste Zeile) prüft jede DATEI und schreibt jeden Fund als\n"
      "eine Zeile mit Datei, Zeile und Spalte auf die Standardausgabe; ohne Frage\n"
      "und Logdatei. \"-\" ist die Standardeingabe. Sie gilt, sobald eine ihrer\n"
      "Optionen vor \"--\" steht, oder wenn ein Argument nach dem ersten länger als\n"
      "ein Zeichen ist und eine vorhandene Datei oder einen Ordner nennt: dann sind\n"
      "alle Argumente Dateien (paarzeichen *.txt).\n"
      "\n"
      "  -p, --paar=ZZ       das Paar als zwei Zeichen (Standard: \"<>\")\n"
      "  -f, --format=FORM   gnu (Standard): DATEI:ZEILE:SPALTE: Meldung\n"
      "                      json: ein JSON-Objekt je Fund (JSON Lines)\n"
      "                      github: ::error file=…,line=…,col=…::Meldung\n"
      "  -q, --quiet         keine Ausgabe, nur der Exit-Status und Fehlermeldungen\n"
      "      --tabstop=N     Tabulatoren alle N Spalten (1 bis 1000, Standard 8), wie\n"
      "                      im Editor eingestellt (vim: tabstop)\n"
      "      --label=NAME    NAME statt (Standardeingabe) als Name von \"-\"\n"
      "      --help          diese Hilfe (-?, -h und -H ebenso, mit einer Option\n"
      "                      der Listenform)\n"
      "      --version       die Version\n"
      "      --              danach ist jedes Argument eine Datei\n"
      "\n"
      "Die interaktive Form (die zweite Zeile) prüft eine DATEI, zeigt das Ergebnis,\n"
      "schreibt die Funde in die Logdatei ($PAARZEICHEN_LOG, sonst\n"
      "~/.local/state/paarzeichen/paarzeichen.log) und fragt in einem Terminal, ob\n"
      "sie geöffnet werden soll. AUF und ZU sind das Anfangs- und das Endezeichen\n"
      "(Standard \"<\" und \">\"); von einem längeren Argument zählt das erste\n"
      "Zeichen. paarzeichen -? (oder -h, -H) zeigt ihre kurze Hilfe,\n"
      "paarzeichen --version den Programmkopf mit der Version.\n"
      "\n"
      "Exit-Status:\n"
      "  0  kein Fund und kein Fehler; die Hilfe, die Version\n"
      "  1  Funde (in der interaktiven Form: in der Logdatei gespeichert)\n"
      "  2  ein Fehler: ein falscher Aufruf, eine Datei fehlt, ist ein Ordner oder\n"
      "     nicht lesbar, die Logdatei nicht gespeichert; auch neben Funden\n"
      "\n"
      "Beispiele:\n"
      "  paarzeichen *.txt                # jede .txt-Datei (eine allein: interaktiv)\n"
      "  paarzeichen -f gnu -- *.txt      # auch eine allein, auch -name.txt\n"
      "  paarzeichen -q -p '()' text.txt && echo in Ordnung\n"
      "  paarzeichen -f json text.txt     # JSON Lines\n"
      "  git show :text.txt | paarzeichen --label=text.txt -\n"
      "  paarzeichen text.txt '(' ')'     # interaktiv, runde Klammern\n"
      "\n"
      "Mehr in: man paarzeichen\n";
  plattform::Standardausgabe(text, std::char_traits<char>::length(text));
}

}  // namespace

int Listenform(const Listenaufruf& aufruf) {
  try {
    if (!aufruf.fehler.empty()) {
      plattform::Standardfehler(Zeile(u"paarzeichen: " + aufruf.fehler));
      plattform::Standardfehler(
          "Aufruf: paarzeichen [OPTION]... [--] DATEI...  (mehr mit: paarzeichen --help)\n");
      return 2;
    }
    if (aufruf.hilfe) {
      Hilfe();
      return 0;
    }
    if (aufruf.version) {
      const char* text = "paarzeichen V1.01\n";
      plattform::Standardausgabe(text, std::char_traits<char>::length(text));
      return 0;
    }
    // A thread each for as many files at once as the processors and the
    // open files allowed take (each thread holds two at most: its file and,
    // for standard input, the file it is caught in; a few stay for the rest).
    const unsigned dateien = plattform::DateienHoechstens();
    const unsigned faeden = static_cast<unsigned>(std::min<size_t>(
        {std::min<size_t>(plattform::Prozessoren(), 16), aufruf.dateien.size(),
         std::max<size_t>(1, dateien > 12 ? (dateien - 12) / 2 : 1)}));
    Listenlauf lauf(aufruf, faeden);
    std::vector<Faden> helfer;
    for (unsigned k = 1; k < faeden; ++k) {
      try {
        helfer.emplace_back([&] { lauf.Arbeiten(); });
      } catch (...) {
        break;  // fewer threads (a limit): the others take the files
      }
    }
    lauf.Arbeiten();
    for (Faden& t : helfer) t.join();
    if (!lauf.Ausgabefehler().empty()) {
      plattform::Standardfehler(Zeile(u"paarzeichen: Standardausgabe: " + lauf.Ausgabefehler()));
      return 2;
    }
    return lauf.Fehler() ? 2 : lauf.Befunde() ? 1 : 0;
  } catch (const EZkFehler& f) {
    plattform::Standardfehler(Zeile(u"paarzeichen: Standardausgabe: " + f.Nachricht()));
    return 2;
  }
}

}  // namespace zk
