#include "Paarzeichen.h"

#include <atomic>
#include <cstdlib>
#include <new>
#include <string>
#include <system_error>

#include "../ZkKonsole/ZkKonsole.h"
#include "../ZkUtils/ZkFehler.h"
#include "../ZkUtils/ZkKodierung.h"
#include "../ZkUtils/ZkPlattform.h"
#include "../ZkUtils/ZkSprache.h"
#include "Aufruf.h"
#include "Befundspeicher.h"
#include "Dateipruefung.h"
#include "Fortschrittsanzeige.h"
#include "Hintergrunddatei.h"
#include "Listenform.h"
#include "Befundsenke.h"
#include "Schalter.h"

namespace zk {

namespace {

// The state of the run.
Text Indatei;
Text Logdatei;
Text Logordner;  // made when the log is written; empty: its folder must exist
Text AufZeichen;
Text ZuZeichen;
bool Fehlerhaft = false;
uint32_t Fehlermodus = 0;
Ausgang Ende = Ausgang::Fehler;

const char16_t* const kJahre = u"2009-2019";
const char16_t* const kVersion = u"V1.01";

void FehlermodusZurueck() { plattform::FehlermodusSetzen(Fehlermodus); }

void Initialisiere() {
  Indatei.clear();
  const plattform::Logort ort = plattform::LogortBestimmen();
  Logdatei = ort.datei;
  Logordner = ort.anzulegen;
  AufZeichen.clear();
  ZuZeichen.clear();
  Fehlerhaft = false;
  SchreibeZeile(u"");
  Programmkopf(kJahre, kVersion);
  SchreibeZeile(u"");
  // The header is passed on at once: an output that fails ends the run
  // here, before anything is checked or written.
  Konsole().Leeren();
}

void ZeigeHilfe(bool mitSignal) {
  if (mitSignal) plattform::Signalton();
  Text name = DateinameVonPfad(plattform::Programmpfad(), plattform::Pfadtrenner());
  SchreibeZeile(u"Dieses Programm prüft eine Datei, ob Paarzeichen richtig gesetzt sind.");
  SchreibeZeile(u"");
  SchreibeZeile(Formatiere(u"Syntax: %s <Indatei> [Auf-Zeichen] [Zu-Zeichen] [%s|%s]",
                           {name, kHilfeKurz, kHilfeBuchstabe}));
  SchreibeZeile(u"");
  SchreibeZeile(Formatiere(u"%s      =  Zu überprüfende Datei.", {u"Indatei"}));
  SchreibeZeile(Formatiere(u"%s  =  Anfangszeichen (Standard: \"%s\").", {u"Auf-Zeichen", u"<"}));
  SchreibeZeile(Formatiere(u"%s   =  Endezeichen (Standard: \"%s\").", {u"Zu-Zeichen", u">"}));
  SchreibeZeile(Formatiere(u"%s oder %s   =  Zeigt diese Hilfe.", {kHilfeKurz, kHilfeBuchstabe}));
  SchreibeZeile(u"");
  SchreibeZeile(Formatiere(u"Beispiel: %s %s %s %s", {name, u"Text.txt", u"(", u")"}));
  SchreibeZeile(u"");
}

bool LeseParameter() {
  TParamClass parameter = ParameterLesen();
  if (parameter.ParameterCount() > 0) {
    if (IstHilfeschalter(parameter.Parameter(1))) {
      ZeigeHilfe(false);
      Ende = Ausgang::Ok;
    } else if (IstVersionsschalter(parameter.Parameter(1))) {
      // The header, written already, is the version.
      Ende = Ausgang::Ok;
    } else {
      ZeigeHilfe(true);
      SchreibeZeile(Formatiere(u"Der Parameter \"%s\" existiert nicht!", {parameter.Parameter(1)}));
    }
    return false;
  }
  if (parameter.DateienCount() > 0) {
    Indatei = parameter.Dateien(1);
    if (plattform::DateiExistiert(Indatei)) {
      AufZeichen = parameter.DateienCount() >= 2 ? parameter.Dateien(2).substr(0, 1) : u"<";
      ZuZeichen = parameter.DateienCount() >= 3 ? parameter.Dateien(3).substr(0, 1) : u">";
      // A character of two code units, or a byte that is no character of
      // the argument's encoding, could never match: it is refused.
      for (int k = 2; k <= 3 && k <= parameter.DateienCount(); ++k) {
        const Text zeichen = Zeichenweise(parameter.Dateien(k))[0];
        const Text fehler = PaarzeichenFehler(zeichen);
        if (!fehler.empty()) {
          plattform::Signalton();
          SchreibeZeile(fehler + u"!");
          return false;
        }
      }
      return true;
    }
    plattform::Signalton();
    SchreibeZeile(Formatiere(u"Die Indatei \"%s\" existiert nicht!", {Indatei}));
    return false;
  }
  ZeigeHilfe(true);
  SchreibeZeile(u"Es wurde keine Indatei angegeben!");
  return false;
}

void ZeigeErgebnis(Befundspeicher& befunde) {
  SchreibeZeile(Fehlerhaft ? u"Fehler!" : u"OK.");
  SchreibeZeile(u"");
  if (!Fehlerhaft) {
    SchreibeZeile(Formatiere(u"Die Datei \"%s\" ist OK!", {Indatei}));
    Ende = Ausgang::Ok;
    return;
  }
  plattform::Signalton();
  SchreibeZeile(Formatiere(u"Die Datei \"%s\" ist fehlerhaft!", {Indatei}));
  try {
    // The log would write over the program's own output.
    if (plattform::IstAusgabedatei(Logdatei)) throw ESpeicherfehler(u"Die Logdatei ist die Ausgabe");
    if (!Logordner.empty()) plattform::OrdnerAnlegen(Logordner);
    // The findings go into a new file beside the log, which takes its
    // place; where that would change what the old log is, it is written
    // over here.
    if (!befunde.Einsetzen(Logdatei)) {
      auto log = plattform::ErzeugeZumSchreiben(Logdatei);
      befunde.Ausgeben(*log);
      log->Schliessen();
    }
    // The question runs in the program's only thread again: a signal at it
    // reaches the thread that waits for the key.
    befunde.Freigeben();
    if (plattform::DateiExistiert(Logdatei)) {
      Schreibe(Formatiere(u"Soll die Logdatei \"%s\" mit WordPad gestartet werden, (J/N)? ",
                          {Logdatei}));
      char16_t antwort = Auswahl(u"jn", u'j', 0x1B);
      SchreibeZeile(u"");
      if (antwort == u'J')
        plattform::StarteDokument(nullptr, u"WordPad", Logdatei, u"", u"open", 1);
    }
    Ende = Ausgang::Befunde;
  } catch (...) {
    Ende = Ausgang::Fehler;
    SchreibeZeile(
        Formatiere(u"Es trat ein Fehler beim Speichern der Logdatei \"%s\" auf!", {Logdatei}));
  }
}

// The findings on their way to the store: the first of them readies the
// bell that the verdict will ring.
class Befundweg : public Befundsenke {
 public:
  explicit Befundweg(Befundsenke& ziel) : FZiel(ziel) {}
  void Anhaengen(const std::string& zeilen) override {
    if (!FGesehen.load(std::memory_order_relaxed) && !FGesehen.exchange(true))
      plattform::SignaltonVorbereiten();
    FZiel.Anhaengen(zeilen);
  }
  bool Voll() const override { return FZiel.Voll(); }

 private:
  Befundsenke& FZiel;
  std::atomic<bool> FGesehen{false};
};

// Reads the file in pieces into the check; the findings go to `ziel`.
// A large file is checked in pieces on several threads.
void LadeUndPruefe(Befundsenke& ziel) {
  Befundweg befunde(ziel);
  auto datei = plattform::OeffneZumLesen(Indatei);
  Dateinachleser nachleser(*datei);
  Fortschrittsanzeige anzeige(datei->Groesse());
  Fehlerhaft = zk::PruefeDatei(*datei, nachleser, AufZeichen[0], ZuZeichen[0], befunde,
                               plattform::Prozessoren(), [&](uint64_t n) { anzeige.Gelesen(n); })
                   .fehlerhaft;
  anzeige.Beenden();
}

void PruefeDatei() {
  try {
    // The findings beyond what memory holds are written on a thread of
    // their own while the check goes on. The store begins with the log's
    // own beginning, so that its bytes are the log.
    Befundspeicher befunde([] {
      return std::unique_ptr<plattform::Zwischendatei>(
          new Hintergrunddatei(plattform::ErzeugeLogentwurf(Logdatei)));
    });
    befunde.Anhaengen(plattform::LogKodierung().Vorspann());
    SchreibeZeile(Formatiere(u"Prüfe \"%s\" und \"%s\":", {AufZeichen, ZuZeichen}));
    LadeUndPruefe(befunde);
    Schreibe(Formatiere(u"Prüfe Datei \"%s\"...", {Indatei}));
    plattform::AttributeNormal(Logdatei);
    ZeigeErgebnis(befunde);
  } catch (const std::bad_alloc&) {
    // Not the file's failure: where no memory is left for even the check
    // in one go, the run says so.
    throw;
  } catch (const std::system_error&) {
    throw;
  } catch (...) {
    Ende = Ausgang::Fehler;
    plattform::Signalton();
    SchreibeZeile(u"");
    SchreibeZeile(Formatiere(u"Es trat ein Fehler beim Laden der Indatei \"%s\" auf!", {Indatei}));
  }
}

void FehlerZeigen(const std::string& klasse, const Text& nachricht) {
  Ende = Ausgang::Fehler;
  plattform::Signalton();
  SchreibeZeile(u"");
  SchreibeZeile(T(klasse.c_str()) + u": " + nachricht);
}

}  // namespace

int Hauptprogramm() {
#ifndef _WIN32
  // The list form, for scripts, editors and CI: no header, no question.
  // Its messages (and only its: the interactive form stays German) in the
  // language of the user's locale, from its usage errors on.
  if (IstListenform(plattform::Argumente(), plattform::Vorhanden)) {
    KatalogEinschalten(plattform::Programmpfad());
    return Listenform(ListenaufrufLesen(plattform::Argumente()));
  }
#endif
  Ende = Ausgang::Fehler;
  try {
    try {
      Fehlermodus = plattform::FehlermodusAus();
      std::atexit(FehlermodusZurueck);
      Initialisiere();
      if (LeseParameter()) PruefeDatei();
    } catch (const EZkFehler& e) {
      FehlerZeigen(e.Klasse(), e.Nachricht());
    } catch (const std::bad_alloc&) {
      FehlerZeigen("EOutOfMemory", u"Zu wenig Arbeitsspeicher");
    } catch (const std::exception& e) {
      FehlerZeigen("Exception", T(e.what()));
    }
    Konsole().Leeren();
  } catch (const EZkFehler& e) {
    // Only a failure of the console output gets here.
    plattform::MeldeFehler(T(e.Klasse().c_str()) + u": " + e.Nachricht());
    return Exitstatus(Ausgang::Ausgabefehler);
  } catch (...) {
    plattform::MeldeFehler(u"Exception: Unbekannter Fehler");
    return Exitstatus(Ausgang::Ausgabefehler);
  }
  return Exitstatus(Ende);
}

}  // namespace zk
