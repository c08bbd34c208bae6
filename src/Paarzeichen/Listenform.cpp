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
#include "../ZkUtils/ZkSprache.h"
#include "Ausgabereihe.h"
#include "Dateipruefung.h"
#include "Listenausgabe.h"
#include "Textart.h"

namespace zk {

namespace {

// Standard output, or standard error: once writing failed, nothing more is
// written there, and the failure is kept. Written by the thread at the
// turn (Ausgabereihe), one at a time.
class Konsolenziel : public Befundsenke {
 public:
  explicit Konsolenziel(bool fehler) : FFehler(fehler) {}
  void Anhaengen(const std::string& text) override {
    if (text.empty() || FAusgefallen) return;
    try {
      if (FFehler)
        plattform::Standardfehler(text);
      else
        plattform::Standardausgabe(text.data(), text.size());
    } catch (const EZkFehler& f) {
      FKaputt = f.Nachricht();
      FAusgefallen = true;
    }
  }
  // Why writing failed; empty when it did not (once every file is out).
  const Text& Kaputt() const { return FKaputt; }

 private:
  const bool FFehler;
  bool FAusgefallen = false;
  Text FKaputt;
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
  // The files go out in their order through the same ordered commit as the
  // pieces of one file (Ausgabereihe): the file at the turn writes to
  // standard output at once, the others keep what they write, each up to
  // Stueckausgabe::kGrenze and together up to kGeparkt, and beyond that wait
  // for their turn. At most kFensterJeFaden files a thread are out at once.
  Listenlauf(const Listenaufruf& aufruf, unsigned faeden)
      : FAufruf(aufruf),
        FGrenzen(Grenzen().HappenBis(std::max<size_t>(64 << 10, Grenzen().happen / faeden))),
        FFenster(uint64_t{kFensterJeFaden} * faeden),
        FReihe(FAusgabe, FSperre, FFrei, FDurch, FFenster, kGeparkt, &FFehlerausgabe),
        FVorrat(plattform::Prozessoren() > faeden ? plattform::Prozessoren() - faeden : 0) {
    std::lock_guard<Sperre> l(FSperre);
    FReihe.Anzahl(aufruf.dateien.size());
  }

  void Arbeiten() {
    std::string behalten;  // what a file not at the turn keeps
    size_t datei;
    while (Naechste(datei)) Pruefen(datei, behalten);
  }

  bool Fehler() const { return FFehler; }
  bool Befunde() const { return FBefunde; }
  // Why standard output failed; empty when it did not.
  const Text& Ausgabefehler() const { return FAusgabe.Kaputt(); }

 private:
  // The next file to check, once the window has room for it; false when
  // none is left (or the order failed).
  bool Naechste(size_t& datei) {
    std::unique_lock<Sperre> l(FSperre);
    while (!FReihe.Abgebrochen() && FNaechste < FAufruf.dateien.size() &&
           FNaechste >= FReihe.Reihe() + FFenster)
      FFrei.wait(l);
    if (FReihe.Abgebrochen() || FNaechste >= FAufruf.dateien.size()) return false;
    datei = FNaechste++;
    return true;
  }

  void Pruefen(size_t i, std::string& behalten) {
    const Text& name = FAufruf.dateien[i];
    const bool eingabe = name == u"-";
    // Standard input by its --label; else as the messages name it, in
    // json by its German name (the format is an interface).
    const Text anzeige = !eingabe           ? name
                         : FAufruf.benannt ? FAufruf.eingabename
                                           : Ue("(Standardeingabe)");
    std::string fehler;
    Stueckausgabe ausgabe(FReihe, i, behalten);
    try {
      auto datei = plattform::OeffneListendatei(name, eingabe);
      Dateinachleser nachleser(*datei);
      const bool json = FAufruf.format == Listenformat::Json;
      Listensenke senke(FAufruf.format, json && eingabe ? FAufruf.eingabename : anzeige,
                        FAufruf.auf, FAufruf.zu, ausgabe, FAufruf.leise);
      // A large file takes the threads that are free, and gives them back.
      Leihe dazu(FVorrat, datei->Groesse() >= (4u << 20) ? 15 : 0);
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
      fehler = Zeile(u"paarzeichen: " + anzeige + u": " + Ue("Zu wenig Arbeitsspeicher"));
    } catch (const std::exception& f) {
      FFehler = true;
      fehler = Zeile(u"paarzeichen: " + anzeige + u": " + T(f.what()));
    }
    Stueckergebnis ergebnis;
    ergebnis.fehler = std::move(fehler);
    try {
      ausgabe.Fertig(ergebnis);
    } catch (const Abbruch&) {
      // The order failed (it does not: its sinks keep their failures).
    }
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
      return Formatiere(Ue("Ungültige UTF-8-Folge bei Versatz %s (Byte %s)"),
                        {T(std::to_string(versatz).c_str()), T(std::to_string(versatz + 1).c_str())});
    }
    return Ue("Nach der UTF-16-Marke steht nur ein einzelnes Byte");
  }

  static constexpr unsigned kFensterJeFaden = 16;
  static constexpr size_t kGeparkt = 8 << 20;

  const Listenaufruf& FAufruf;
  const Grenzen FGrenzen;
  Konsolenziel FAusgabe{false}, FFehlerausgabe{true};
  Sperre FSperre;
  Bedingung FFrei, FDurch;
  const uint64_t FFenster;
  Ausgabereihe FReihe;
  size_t FNaechste = 0;  // the next file handed out
  Fadenvorrat FVorrat;
  std::atomic<bool> FFehler{false}, FBefunde{false};
};

// The whole help (--help): both forms, every option, the exit status and
// examples to type into a POSIX shell. A message a paragraph, an option or
// an example, so that a new one is a message of its own.
void Hilfe() {
  const Text teile[] = {
      Ue("Aufruf: paarzeichen [OPTION]... [--] DATEI...\n"
         "        paarzeichen DATEI [AUF [ZU]]\n"),
      u"\n",
      Ue("Prüft Textdateien, ob ein Paar aus Anfangs- und Endezeichen (Standard \"<\"\n"
         "und \">\") richtig gesetzt ist: auf ein Anfangszeichen folgt ein Endezeichen,\n"
         "bevor das nächste Anfangszeichen kommt. Ein Anfangszeichen, während ein\n"
         "Paar offen ist (geschachtelt), ein Endezeichen, während keines offen ist,\n"
         "und ein am Ende offenes Paar sind Funde.\n"),
      u"\n",
      Ue("Die Listenform (die erste Zeile) prüft jede DATEI und schreibt jeden Fund als\n"
         "eine Zeile mit Datei, Zeile und Spalte auf die Standardausgabe; ohne Frage\n"
         "und Logdatei. \"-\" ist die Standardeingabe. Sie gilt, sobald eine ihrer\n"
         "Optionen vor \"--\" steht, oder wenn ein Argument nach dem ersten länger als\n"
         "ein Zeichen ist und eine vorhandene Datei oder einen Ordner nennt: dann sind\n"
         "alle Argumente Dateien (paarzeichen *.txt).\n"),
      u"\n",
      Ue("  -p, --paar=ZZ       das Paar als zwei Zeichen (Standard: \"<>\")\n"),
      Ue("  -f, --format=FORM   gnu (Standard): DATEI:ZEILE:SPALTE: Meldung\n"
         "                      json: ein JSON-Objekt je Fund (JSON Lines)\n"
         "                      github: ::error file=…,line=…,col=…::Meldung\n"),
      Ue("  -q, --quiet         keine Ausgabe, nur der Exit-Status und Fehlermeldungen\n"),
      Ue("      --label=NAME    NAME statt (Standardeingabe) als Name von \"-\"\n"),
      Ue("      --help          diese Hilfe (-?, -h und -H ebenso, mit einer Option\n"
         "                      der Listenform)\n"),
      Ue("      --version       die Version\n"),
      Ue("      --              danach ist jedes Argument eine Datei\n"),
      u"\n",
      Ue("Die interaktive Form (die zweite Zeile) prüft eine DATEI, zeigt das Ergebnis,\n"
         "schreibt die Funde in die Logdatei ($PAARZEICHEN_LOG, sonst\n"
         "~/.local/state/paarzeichen/paarzeichen.log) und fragt in einem Terminal, ob\n"
         "sie geöffnet werden soll. AUF und ZU sind das Anfangs- und das Endezeichen\n"
         "(Standard \"<\" und \">\"); von einem längeren Argument zählt das erste\n"
         "Zeichen. paarzeichen -? (oder -h, -H) zeigt ihre kurze Hilfe,\n"
         "paarzeichen --version den Programmkopf mit der Version.\n"),
      u"\n",
      Ue("Exit-Status:\n"
         "  0  kein Fund und kein Fehler; die Hilfe, die Version\n"
         "  1  Funde (in der interaktiven Form: in der Logdatei gespeichert)\n"
         "  2  ein Fehler: ein falscher Aufruf, eine Datei fehlt, ist ein Ordner oder\n"
         "     nicht lesbar, die Logdatei nicht gespeichert; auch neben Funden\n"),
      u"\n",
      Ue("Beispiele:\n"),
      Ue("  paarzeichen *.txt                # jede .txt-Datei (eine allein: interaktiv)\n"),
      Ue("  paarzeichen -f gnu -- *.txt      # auch eine allein, auch -name.txt\n"),
      Ue("  paarzeichen -q -p '()' text.txt && echo in Ordnung\n"),
      Ue("  paarzeichen -f json text.txt     # JSON Lines\n"),
      u"  git show :text.txt | paarzeichen --label=text.txt -\n",
      Ue("  paarzeichen text.txt '(' ')'     # interaktiv, runde Klammern\n"),
      u"\n",
      Ue("Mehr in: man paarzeichen\n"),
  };
  Text text;
  for (const Text& t : teile) text += t;
  const std::string bytes = NachUtf8(text);
  plattform::Standardausgabe(bytes.data(), bytes.size());
}

// "paarzeichen: Standardausgabe: GRUND", the line of a failed output.
std::string Ausgabefehler(const Text& grund) {
  return Zeile(u"paarzeichen: " + Ue("Standardausgabe") + u": " + grund);
}

}  // namespace

int Listenform(const Listenaufruf& aufruf) {
  try {
    if (!aufruf.fehler.empty()) {
      plattform::Standardfehler(Zeile(u"paarzeichen: " + aufruf.fehler));
      plattform::Standardfehler(NachUtf8(
          Ue("Aufruf: paarzeichen [OPTION]... [--] DATEI...  (mehr mit: paarzeichen --help)\n")));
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
      plattform::Standardfehler(Ausgabefehler(lauf.Ausgabefehler()));
      return 2;
    }
    return lauf.Fehler() ? 2 : lauf.Befunde() ? 1 : 0;
  } catch (const EZkFehler& f) {
    plattform::Standardfehler(Ausgabefehler(f.Nachricht()));
    return 2;
  }
}

}  // namespace zk
