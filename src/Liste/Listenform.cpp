#include "Listenform.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <map>
#include <memory>
#include <mutex>
#include <new>
#include <optional>
#include <string>
#include <unordered_set>
#include <vector>

#include "../Ausgabe/Basis.h"
#include "../Ausgabe/Listenausgabe.h"
#include "../Ausgabe/Zwischenablage.h"
#include "../Lauf/Dateipruefung.h"
#include "../Plattform/Betriebsmittel.h"
#include "../Plattform/Dateien.h"
#include "../Plattform/Prozess.h"
#include "../Plattform/Zeichensatz.h"
#include "../Pruefung/Textart.h"
#include "../Stuecke/Ausgabereihe.h"
#include "../ZkUtils/ZkFaden.h"
#include "../ZkUtils/ZkFehler.h"
#include "../ZkUtils/ZkSprache.h"

namespace zk {

namespace {

// Where writing standard output or standard error failed: nothing more is
// written there, and the first failure is kept.
class Konsolenausfall {
 public:
  // Writes t to standard error, or standard output.
  void Schreiben(const std::string& t, bool fehler) {
    if (t.empty() || FAusgefallen.load(std::memory_order_acquire)) return;
    try {
      if (fehler)
        plattform::Standardfehler(t);
      else
        plattform::Standardausgabe(t.data(), t.size());
    } catch (const EZkFehler& f) {
      FKaputt = f.Nachricht();
      FAusgefallen.store(true, std::memory_order_release);
    }
  }
  bool Ausgefallen() const { return FAusgefallen.load(std::memory_order_acquire); }
  // Why; empty when it did not (once nothing writes any more).
  const Text& Kaputt() const { return FKaputt; }

 private:
  std::atomic<bool> FAusgefallen{false};
  Text FKaputt;
};

// Standard output, written on a thread of its own: the thread at the turn
// (Ausgabereihe) only appends, up to kHoechstens waiting; the writer takes
// all there is each time it is free, so the lines go out as they come, in
// writes as large as they pile up. Where no thread starts, written at once.
class Standardausgabe : public Befundsenke {
 public:
  static constexpr size_t kHoechstens = 512 << 10;
  Standardausgabe() {
    try {
      FSchreiber.reset(new Faden([this] { Schreiben(); }));
    } catch (...) {
      // Without a thread of its own: written by the thread at the turn.
    }
  }
  ~Standardausgabe() override { Ende(); }

  void Anhaengen(const std::string& text) override {
    if (text.empty()) return;
    if (!FSchreiber) return FAusfall.Schreiben(text, false);
    std::unique_lock<std::mutex> l(FSperre);
    FPlatz.wait(l, [&] { return FWartend.size() < kHoechstens || FAusfall.Ausgefallen(); });
    if (FAusfall.Ausgefallen()) return;
    FWartend += text;
    l.unlock();
    FArbeit.notify_one();
  }
  // Waits until everything appended is written (before a line on standard
  // error, which follows it).
  void Leeren() {
    if (!FSchreiber) return;
    std::unique_lock<std::mutex> l(FSperre);
    FPlatz.wait(l, [&] { return (FWartend.empty() && !FSchreibt) || FAusfall.Ausgefallen(); });
  }
  // Everything written; the writer ends.
  void Ende() {
    if (!FSchreiber) return;
    {
      std::lock_guard<std::mutex> l(FSperre);
      FEnde = true;
    }
    FArbeit.notify_one();
    FSchreiber->join();
    FSchreiber.reset();
  }
  // Why standard output failed; empty when it did not (after Ende).
  const Text& Kaputt() const { return FAusfall.Kaputt(); }
  Konsolenausfall& Ausfall() { return FAusfall; }

 private:
  void Schreiben() {
    std::string block;
    std::unique_lock<std::mutex> l(FSperre);
    for (;;) {
      FArbeit.wait(l, [&] { return !FWartend.empty() || FEnde; });
      if (FWartend.empty()) return;  // the end, and all written
      block.swap(FWartend);  // the buffers take turns
      FSchreibt = true;
      l.unlock();
      FPlatz.notify_all();
      FAusfall.Schreiben(block, false);
      block.clear();
      l.lock();
      FSchreibt = false;
      FPlatz.notify_all();
    }
  }

  Konsolenausfall FAusfall;
  std::mutex FSperre;
  std::condition_variable FArbeit;  // something to write, or the end
  std::condition_variable FPlatz;   // room, or all written
  std::string FWartend;             // appended, not yet taken by the writer
  bool FSchreibt = false;
  bool FEnde = false;
  std::unique_ptr<Faden> FSchreiber;
};

// Standard error for the lines of files that failed: after what standard
// output has of the files before.
class Fehlerausgabe : public Befundsenke {
 public:
  explicit Fehlerausgabe(Standardausgabe& ausgabe) : FAusgabe(ausgabe) {}
  void Anhaengen(const std::string& text) override {
    FAusgabe.Leeren();
    FAusfall.Schreiben(text, true);
  }

 private:
  Standardausgabe& FAusgabe;
  Konsolenausfall FAusfall;
};

// Standard output of a document (Dokumentdruck): the separator its printer
// writes before each entry is left out before the first one.
class Dokumentziel : public Befundsenke {
 public:
  Dokumentziel(Befundsenke& ziel, char trenner) : FZiel(ziel), FTrenner(trenner) {}
  void Anhaengen(const std::string& text) override {
    if (FTrenner && !FErstes && !text.empty()) {
      FErstes = true;
      if (text[0] == FTrenner) return FZiel.Anhaengen(text.substr(1));
    }
    FZiel.Anhaengen(text);
  }

 private:
  Befundsenke& FZiel;
  const char FTrenner;
  bool FErstes = false;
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
  // With a baseline (`basis`, or --write-baseline) the lines go through the
  // Basisfilter on their way to standard output.
  Listenlauf(const Listenaufruf& aufruf, unsigned faeden, Basis* basis)
      : FAufruf(aufruf),
        FGrenzen(Grenzen().HappenBis(std::max<size_t>(64 << 10, Grenzen().happen / faeden))),
        FGeprueft(aufruf.dateien.size(), 0),
        FFenster(uint64_t{kFensterJeFaden} * faeden),
        FDruck(NeuerListendruck(aufruf.format, aufruf.auf, aufruf.zu)),
        FDokument(aufruf.leise ? nullptr : NeuerDokumentdruck(aufruf.format, aufruf.satz)),
        FDokumentziel(FAusgabe, FDokument ? FDokument->Trenner() : '\0'),
        FFilter(basis || !aufruf.basisSchreiben.empty()
                    ? new Basisfilter(FDokumentziel, basis, !aufruf.basisSchreiben.empty(),
                                      aufruf.leise, [] { return plattform::ErzeugeZwischendatei(); })
                    : nullptr),
        FReihe(FFilter ? static_cast<Befundsenke&>(*FFilter) : FDokumentziel, FSperre, FFrei,
               FDurch, FFenster, kGeparkt, &FFehlerausgabe),
        FVorrat(plattform::Prozessoren() > faeden ? plattform::Prozessoren() - faeden : 0) {
    std::lock_guard<Sperre> l(FSperre);
    FReihe.Anzahl(aufruf.dateien.size());
  }

  void Arbeiten() {
    std::string behalten;  // what a file not at the turn keeps
    // The thread's printers, set to each file.
    Dateidruck druck(*FDruck);
    std::optional<Basisdruck> umBasis;
    if (FFilter) umBasis.emplace(druck, FAufruf.auf, FAufruf.zu);
    size_t datei;
    while (Naechste(datei)) Pruefen(datei, behalten, druck, umBasis ? &*umBasis : nullptr);
  }

  // The start and the end of a document (sarif, checkstyle): before the
  // threads begin and once they are done.
  void Anfang() {
    std::string text;
    if (FDokument) FDokument->Anfang(text);
    FAusgabe.Anhaengen(text);
  }
  void Ende() {
    std::string text, fehler;
    for (const auto& f : FDokumentfehler) fehler += f.second;
    if (FDokument) FDokument->Ende(fehler, text);
    FAusgabe.Anhaengen(text);
    // Everything written (standard output on a thread of its own).
    FAusgabe.Ende();
  }

  bool Fehler() const { return FFehler; }
  // With a baseline: the findings it did not hold.
  bool Befunde() const { return FFilter ? FFilter->Gemeldet() > 0 : FBefunde.load(); }
  Basisfilter* Filter() { return FFilter.get(); }
  // The names (as the baseline writes them) of the files checked to their
  // end without an error.
  std::vector<std::string> Geprueft() const {
    std::vector<std::string> aus;
    for (size_t i = 0; i < FGeprueft.size(); ++i) {
      if (!FGeprueft[i]) continue;
      const Text& name = FAufruf.dateien[i];
      const std::string bytes = NachBytesVerlustfrei(name == u"-" ? FAufruf.eingabename : name);
      aus.emplace_back();
      BasisFeld(bytes.data(), bytes.size(), aus.back());
    }
    return aus;
  }
  // Why standard output failed; empty when it did not (after Ende).
  const Text& Ausgabefehler() const { return FAusgabe.Kaputt(); }

 private:
  // The next file to check, once the window has room for it; false when
  // none is left (or the order failed). Without the lock while it has room.
  bool Naechste(size_t& datei) {
    const size_t dateien = FAufruf.dateien.size();
    for (;;) {
      size_t n = FNaechste.load(std::memory_order_relaxed);
      if (n >= dateien) return false;
      if (n < FReihe.Reihe() + FFenster) {
        if (!FNaechste.compare_exchange_weak(n, n + 1, std::memory_order_relaxed)) continue;
        datei = n;
        return true;
      }
      // The turn moves under the lock, and wakes `frei` for each file it
      // passes: any thread woken takes the next one.
      std::unique_lock<Sperre> l(FSperre);
      while (!FReihe.Abgebrochen() && (n = FNaechste.load()) < dateien &&
             n >= FReihe.Reihe() + FFenster)
        FFrei.wait(l);
      if (FReihe.Abgebrochen()) return false;
    }
  }

  void Pruefen(size_t i, std::string& behalten, Dateidruck& druck, Basisdruck* umBasis) {
    const Text& name = FAufruf.dateien[i];
    const bool eingabe = name == u"-";
    // Standard input by its --label; else as the messages name it, in
    // json by its German name (the format is an interface).
    const Text standardeingabe = eingabe && !FAufruf.benannt ? Ue("(Standardeingabe)") : Text();
    const Text& anzeige = !eingabe           ? name
                          : FAufruf.benannt ? FAufruf.eingabename
                                            : standardeingabe;
    bool gescheitert = false, abgebrochen = false;  // failed; its text ended at a U+0000
    Text nachricht;  // why
    Stueckausgabe ausgabe(FReihe, i, behalten, false);
    // Made once the file is open; the sink ends a line cut off by a failure.
    std::optional<Dateispalten> spalten;
    std::optional<Listensenke> senke;
    try {
      if (FDokument) {  // the file's start in the document
        std::string text;
        FDokument->DateiAnfang(anzeige, text);
        if (!text.empty()) ausgabe.Anhaengen(text);
      }
      auto datei = plattform::OeffneListendatei(name, eingabe);
      Dateinachleser nachleser(*datei);
      // A large file takes the threads that are free, and gives them back.
      Leihe dazu(FVorrat, datei->Groesse() >= (4u << 20) ? 15 : 0);
      spalten.emplace(FAufruf.tabstopp, nachleser, datei->Groesse(), 1 + dazu.n);
      // The formats that are interfaces, and a baseline, name standard input
      // in German whatever the language of the messages.
      const bool deutsch = FAufruf.format == Listenformat::Json ||
                           FAufruf.format == Listenformat::Sarif || FFilter != nullptr;
      const Text& benannt = deutsch && eingabe ? FAufruf.eingabename : anzeige;
      if (!FAufruf.satz.Einfach()) {
        // Several pairs: a printer of the pairs for the file.
        senke.emplace(FAufruf.format, benannt, FAufruf.satz, ausgabe, FAufruf.leise, *spalten,
                      umBasis != nullptr);
      } else {
        druck.Datei(benannt, *spalten);
        if (umBasis) umBasis->Datei(benannt);
        senke.emplace(umBasis ? static_cast<const Befunddruck&>(*umBasis) : druck, ausgabe,
                      FAufruf.leise, umBasis != nullptr);
      }
      // The open characters of a nested check beyond memory go to a
      // temporary file.
      senke->Ablagen([] {
        return std::unique_ptr<Ablage>(new Zwischenablage(plattform::ErzeugeZwischendatei()));
      });
      Pruefergebnis e;
      try {
        // Quiet, too, the whole text is checked: a U+0000 after the first
        // finding still makes the status 2.
        e = PruefeDatei(*datei, nachleser, FAufruf.satz, *senke, 1 + dazu.n, [](uint64_t) {},
                        false, FGrenzen);
      } catch (const EUngueltigeZeichen&) {
        throw ELadefehler(UngueltigBeschreiben(nachleser));
      }
      if (e.fehlerhaft) FBefunde = true;
      if (e.abgebrochen) {
        abgebrochen = true;
        nachricht = Abbruchmeldung(anzeige, e.textende, ausgabe);
      } else {
        FGeprueft[i] = 1;
      }
    } catch (const EZkFehler& f) {
      gescheitert = true;
      nachricht = f.Nachricht();
    } catch (const std::bad_alloc&) {
      gescheitert = true;
      nachricht = Ue("Zu wenig Arbeitsspeicher");
    } catch (const std::exception& f) {
      gescheitert = true;
      nachricht = T(f.what());
    }
    Stueckergebnis ergebnis;
    if (gescheitert || abgebrochen) {
      FFehler = true;
      ergebnis.fehler = Zeile(u"paarzeichen: " + anzeige + u": " + nachricht);
    }
    try {
      if (FDokument) {
        // The file's end in the document, after its error.
        std::string text;
        if (gescheitert || abgebrochen) {
          if (senke && gescheitert) senke->Abschliessen();
          FDokument->Fehler(anzeige, nachricht, text);
          if (FDokument->FehlerAmEnde()) {
            std::lock_guard<Sperre> l(FSperre);
            FDokumentfehler[i] = std::move(text);
            text.clear();
          }
        }
        FDokument->DateiEnde(text);
        if (!text.empty()) ausgabe.Anhaengen(text);
      }
      ausgabe.Fertig(ergebnis);
    } catch (const Abbruch&) {
      // The order failed (it does not: its sinks keep their failures).
    }
  }

  // A text that ended at a U+0000 before the end of its file: the message
  // of its error, and in `github` an annotation among the file's lines.
  Text Abbruchmeldung(const Text& anzeige, const Nullort& null, Befundsenke& ausgabe) const {
    auto zahl = [](uint64_t n) { return T(std::to_string(n).c_str()); };
    const Text meldung =
        Formatiere(Ue("Der Text endet in Zeile %s, Spalte %s (Versatz %s, Byte %s) mit U+0000; "
                      "was danach steht, ist nicht geprüft"),
                   {zahl(null.zeile + 1), zahl(null.anzeige), zahl(null.versatz),
                    zahl(null.versatz + 1)});
    if (FAufruf.format == Listenformat::Github && !FAufruf.leise) {
      const std::string name = NachBytesVerlustfrei(anzeige), text = NachBytesVerlustfrei(meldung);
      std::string zeile = "::error file=";
      GithubEigenschaft(name.data(), name.size(), zeile);
      zeile += ",line=" + std::to_string(null.zeile + 1) + ",col=" + std::to_string(null.anzeige);
      zeile += "::";
      GithubDaten(text.data(), text.size(), zeile);
      ausgabe.Anhaengen(zeile + "\n");
    }
    return meldung;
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
  Standardausgabe FAusgabe;
  Fehlerausgabe FFehlerausgabe{FAusgabe};
  std::vector<char> FGeprueft;  // file i checked without an error (each by its thread)
  Sperre FSperre;
  Bedingung FFrei, FDurch;
  const uint64_t FFenster;
  // The format's printer of the lines, for every file of the call (made and
  // dropped when quiet).
  const std::unique_ptr<Listendruck> FDruck;
  // A format of one document per call: its printer (null for one of lines
  // and when quiet), its output, and the entries of the files that failed
  // where it keeps them for the end (under the lock, by file).
  const std::unique_ptr<Dokumentdruck> FDokument;
  Dokumentziel FDokumentziel;
  // With a baseline: between the ordered commit and the output.
  const std::unique_ptr<Basisfilter> FFilter;
  std::map<size_t, std::string> FDokumentfehler;
  Ausgabereihe FReihe;
  std::atomic<size_t> FNaechste{0};  // the next file handed out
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
      Ue("  -p, --paar=ZZ       das Paar als zwei Zeichen (Standard: \"<>\"); mehrmals\n"
         "                      gegeben mehrere Paare, jedes für sich geprüft\n"),
      Ue("      --paare=ZZ...   mehrere Paare auf einmal (--paare='()[]{}')\n"),
      Ue("  -n, --verschachtelt die Paare geschachtelt prüfen: ein Endezeichen muss das\n"
         "                      innerste offene Paar schließen\n"),
      Ue("  -f, --format=FORM   gnu (Standard): DATEI:ZEILE:SPALTE: Meldung\n"
         "                      json: ein JSON-Objekt je Fund (JSON Lines)\n"
         "                      github: ::error file=…,line=…,col=…::Meldung\n"
         "                      sarif: ein SARIF-2.1.0-Log je Aufruf (Code-Scanning)\n"
         "                      checkstyle: ein checkstyle-XML-Dokument je Aufruf\n"),
      Ue("  -q, --quiet         keine Ausgabe, nur der Exit-Status und Fehlermeldungen\n"),
      Ue("      --tabstop=N     Tabulatoren alle N Spalten (1 bis 1000, Standard 8), wie\n"
         "                      im Editor eingestellt (vim: tabstop)\n"),
      Ue("      --label=NAME    NAME statt (Standardeingabe) als Name von \"-\"\n"),
      Ue("      --baseline=DATEI\n"
         "                      die Funde, die die Basis DATEI hält, nicht melden\n"
         "                      (Status 0, wenn sonst keiner gefunden wird)\n"),
      Ue("      --write-baseline=DATEI\n"
         "                      die Funde des Aufrufs als Basis nach DATEI schreiben\n"),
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
         "     nicht lesbar, die Logdatei nicht gespeichert; auch neben Funden\n"
         "     (Listenform: auch ein Text, der vor dem Ende der Datei bei U+0000 endet)\n"),
      u"\n",
      Ue("Beispiele:\n"),
      Ue("  paarzeichen *.txt                # jede .txt-Datei (eine allein: interaktiv)\n"),
      Ue("  paarzeichen -f gnu -- *.txt      # auch eine allein, auch -name.txt\n"),
      Ue("  paarzeichen -q -p '()' text.txt && echo in Ordnung\n"),
      Ue("  paarzeichen -f json text.txt     # JSON Lines\n"),
      Ue("  paarzeichen -n --paare='()[]{}' -- *.txt   # Klammern, geschachtelt\n"),
      Ue("  paarzeichen -f sarif -- *.txt > funde.sarif   # ein Log für alle\n"),
      u"  git show :text.txt | paarzeichen --label=text.txt -\n",
      Ue("  paarzeichen --write-baseline=.paarzeichen-basis -- *.txt  # Funde annehmen\n"),
      Ue("  paarzeichen --baseline=.paarzeichen-basis -- *.txt        # nur neue Funde\n"),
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

// The baseline of --baseline, read whole. Throws ELadefehler.
Basis BasisLesen(const Text& name) {
  auto datei = plattform::OeffneZumLesen(name);
  std::string text;
  std::vector<uint8_t> puffer(64 << 10);
  for (size_t n; (n = datei->Lies(puffer.data(), puffer.size())) > 0;)
    text.append(reinterpret_cast<const char*>(puffer.data()), n);
  return Basis::Lesen(text);
}

// After the files: the baseline written (--write-baseline), or a note of the
// entries of --baseline that no finding of a file checked here took. Only
// the files checked to their end count: the entries of the others stay as
// they were, and their findings are not written. False when the baseline
// could not be written, or a finding's line not be kept.
bool BasisAbschliessen(const Listenaufruf& aufruf, Listenlauf& lauf, const Basis* basis,
                       const std::vector<std::string>& alte) {
  if (!lauf.Filter()->Fehler().empty()) {
    plattform::Standardfehler(Zeile(u"paarzeichen: " + Ue("Zwischendatei") + u": " + lauf.Filter()->Fehler()));
    return false;
  }
  const std::vector<std::string> geprueft = lauf.Geprueft();
  const std::unordered_set<std::string> namen(geprueft.begin(), geprueft.end());
  if (!aufruf.basisSchreiben.empty()) {
    std::vector<std::string> eintraege;
    for (std::string& e : lauf.Filter()->Gesammelt())
      if (namen.count(BasisDatei(e))) eintraege.push_back(std::move(e));
    for (const std::string& e : alte)
      if (!namen.count(BasisDatei(e))) eintraege.push_back(e);
    try {
      plattform::Ersetzen(aufruf.basisSchreiben, BasisText(std::move(eintraege)));
    } catch (const EZkFehler& f) {
      plattform::Standardfehler(
          Zeile(u"paarzeichen: " + aufruf.basisSchreiben + u": " + f.Nachricht()));
      return false;
    }
  } else if (basis && !aufruf.leise) {
    uint64_t uebrig = 0;
    for (const std::string& e : basis->Uebrig()) uebrig += namen.count(BasisDatei(e));
    if (uebrig > 0)
      plattform::Standardfehler(Zeile(Formatiere(
          uebrig == 1 ? Ue("paarzeichen: %s: Hinweis: %s Eintrag passt zu keinem Fund mehr "
                           "(neu schreiben mit --write-baseline)")
                      : Ue("paarzeichen: %s: Hinweis: %s Einträge passen zu keinem Fund mehr "
                           "(neu schreiben mit --write-baseline)"),
          {aufruf.basis, T(std::to_string(uebrig).c_str())})));
  }
  return true;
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
    // The baseline is read before any file is checked: a fault in it is the
    // call's error.
    std::unique_ptr<Basis> basis;
    std::vector<std::string> alte;  // its entries
    if (!aufruf.basis.empty()) {
      try {
        basis.reset(new Basis(BasisLesen(aufruf.basis)));
      } catch (const EZkFehler& f) {
        plattform::Standardfehler(Zeile(u"paarzeichen: " + aufruf.basis + u": " + f.Nachricht()));
        return 2;
      }
      alte = basis->Uebrig();
    }
    plattform::HeapsJeFaden(faeden);
    Listenlauf lauf(aufruf, faeden, basis.get());
    lauf.Anfang();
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
    lauf.Ende();
    if (!lauf.Ausgabefehler().empty()) {
      plattform::Standardfehler(Ausgabefehler(lauf.Ausgabefehler()));
      return 2;
    }
    const bool geschrieben = !lauf.Filter() || BasisAbschliessen(aufruf, lauf, basis.get(), alte);
    return lauf.Fehler() || !geschrieben ? 2 : lauf.Befunde() ? 1 : 0;
  } catch (const EZkFehler& f) {
    plattform::Standardfehler(Ausgabefehler(f.Nachricht()));
    return 2;
  }
}

}  // namespace zk
