#include "Paarzeichen.h"

#include <atomic>
#include <new>
#include <string>
#include <system_error>

#include "../Ausgabe/Befundsenke.h"
#include "../Lauf/Dateipruefung.h"
#include "../Liste/Aufruf.h"
#include "../Liste/Listenform.h"
#include "../Logspeicher/Befundspeicher.h"
#include "../Logspeicher/Hintergrunddatei.h"
#include "../Plattform/Betriebsmittel.h"
#include "../Plattform/Dateien.h"
#include "../Plattform/Dokument.h"
#include "../Plattform/Logdatei.h"
#include "../Plattform/Logort.h"
#include "../Plattform/Prozess.h"
#include "../Plattform/Signalton.h"
#include "../Plattform/Zeichensatz.h"
#include "../ZkKonsole/ZkKonsole.h"
#include "../ZkUtils/ZkFehler.h"
#include "../ZkUtils/ZkKodierung.h"
#include "../ZkUtils/ZkSprache.h"
#include "Fortschrittsanzeige.h"
#include "Schalter.h"

namespace zk {

namespace {

// The error mode that keeps the system from asking the user, for as long
// as it is held; the one before is set again at its end.
class Fehlermodus {
 public:
  Fehlermodus() : FAlt(plattform::FehlermodusAus()) {}
  ~Fehlermodus() { plattform::FehlermodusSetzen(FAlt); }
  Fehlermodus(const Fehlermodus&) = delete;
  Fehlermodus& operator=(const Fehlermodus&) = delete;

 private:
  const uint32_t FAlt;
};

// The state of one run, made by Hauptprogramm and handed down to each step.
struct Lauf {
  Text indatei;
  Text logdatei;
  Text logordner;  // made when the log is written; empty: its folder must exist
  Text aufZeichen;
  Text zuZeichen;
  bool fehlerhaft = false;
  Ausgang ende = Ausgang::Fehler;
  // Set for the whole run, on every way out.
  const Fehlermodus fehlermodus;
};

const char16_t* const kJahre = u"2009-2019";
const char16_t* const kVersion = u"V1.01";

void Initialisiere(Lauf& lauf) {
  const plattform::Logort ort = plattform::LogortBestimmen();
  lauf.logdatei = ort.datei;
  lauf.logordner = ort.anzulegen;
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

bool LeseParameter(Lauf& lauf) {
  TParamClass parameter = ParameterLesen();
  if (parameter.ParameterCount() > 0) {
    if (IstHilfeschalter(parameter.Parameter(1))) {
      ZeigeHilfe(false);
      lauf.ende = Ausgang::Ok;
    } else if (IstVersionsschalter(parameter.Parameter(1))) {
      // The header, written already, is the version.
      lauf.ende = Ausgang::Ok;
    } else {
      ZeigeHilfe(true);
      SchreibeZeile(Formatiere(u"Der Parameter \"%s\" existiert nicht!", {parameter.Parameter(1)}));
    }
    return false;
  }
  if (parameter.DateienCount() > 0) {
    lauf.indatei = parameter.Dateien(1);
    if (plattform::DateiExistiert(lauf.indatei)) {
      lauf.aufZeichen = parameter.DateienCount() >= 2 ? parameter.Dateien(2).substr(0, 1) : u"<";
      lauf.zuZeichen = parameter.DateienCount() >= 3 ? parameter.Dateien(3).substr(0, 1) : u">";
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
    SchreibeZeile(Formatiere(u"Die Indatei \"%s\" existiert nicht!", {lauf.indatei}));
    return false;
  }
  ZeigeHilfe(true);
  SchreibeZeile(u"Es wurde keine Indatei angegeben!");
  return false;
}

void ZeigeErgebnis(Lauf& lauf, Befundspeicher& befunde) {
  const Text& logdatei = lauf.logdatei;
  SchreibeZeile(lauf.fehlerhaft ? u"Fehler!" : u"OK.");
  SchreibeZeile(u"");
  if (!lauf.fehlerhaft) {
    SchreibeZeile(Formatiere(u"Die Datei \"%s\" ist OK!", {lauf.indatei}));
    lauf.ende = Ausgang::Ok;
    return;
  }
  plattform::Signalton();
  SchreibeZeile(Formatiere(u"Die Datei \"%s\" ist fehlerhaft!", {lauf.indatei}));
  try {
    // The log would write over the program's own output.
    if (plattform::IstAusgabedatei(logdatei)) throw ESpeicherfehler(u"Die Logdatei ist die Ausgabe");
    if (!lauf.logordner.empty()) plattform::OrdnerAnlegen(lauf.logordner);
    // The findings go into a new file beside the log, which takes its
    // place; where that would change what the old log is, it is written
    // over here.
    if (!befunde.Einsetzen(logdatei)) {
      auto log = plattform::ErzeugeZumSchreiben(logdatei);
      befunde.Ausgeben(*log);
      log->Schliessen();
    }
    // The question runs in the program's only thread again: a signal at it
    // reaches the thread that waits for the key.
    befunde.Freigeben();
    if (plattform::DateiExistiert(logdatei)) {
      Schreibe(Formatiere(u"Soll die Logdatei \"%s\" mit WordPad gestartet werden, (J/N)? ",
                          {logdatei}));
      char16_t antwort = Auswahl(u"jn", u'j', 0x1B);
      SchreibeZeile(u"");
      if (antwort == u'J')
        plattform::StarteDokument(nullptr, u"WordPad", logdatei, u"", u"open", 1);
    }
    lauf.ende = Ausgang::Befunde;
  } catch (...) {
    lauf.ende = Ausgang::Fehler;
    SchreibeZeile(
        Formatiere(u"Es trat ein Fehler beim Speichern der Logdatei \"%s\" auf!", {logdatei}));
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
void LadeUndPruefe(Lauf& lauf, Befundsenke& ziel) {
  Befundweg befunde(ziel);
  auto datei = plattform::OeffneZumLesen(lauf.indatei);
  Dateinachleser nachleser(*datei);
  Fortschrittsanzeige anzeige(datei->Groesse());
  lauf.fehlerhaft =
      zk::PruefeDatei(*datei, nachleser, lauf.aufZeichen[0], lauf.zuZeichen[0], befunde,
                      plattform::Prozessoren(), [&](uint64_t n) { anzeige.Gelesen(n); })
          .fehlerhaft;
  anzeige.Beenden();
}

void PruefeDatei(Lauf& lauf) {
  try {
    // The findings beyond what memory holds are written on a thread of
    // their own while the check goes on. The store begins with the log's
    // own beginning, so that its bytes are the log.
    Befundspeicher befunde([&lauf] {
      return std::unique_ptr<plattform::Zwischendatei>(
          new Hintergrunddatei(plattform::ErzeugeLogentwurf(lauf.logdatei)));
    });
    befunde.Anhaengen(plattform::LogKodierung().Vorspann());
    SchreibeZeile(Formatiere(u"Prüfe \"%s\" und \"%s\":", {lauf.aufZeichen, lauf.zuZeichen}));
    LadeUndPruefe(lauf, befunde);
    Schreibe(Formatiere(u"Prüfe Datei \"%s\"...", {lauf.indatei}));
    plattform::AttributeNormal(lauf.logdatei);
    ZeigeErgebnis(lauf, befunde);
  } catch (const std::bad_alloc&) {
    // Not the file's failure: where no memory is left for even the check
    // in one go, the run says so.
    throw;
  } catch (const std::system_error&) {
    throw;
  } catch (...) {
    lauf.ende = Ausgang::Fehler;
    plattform::Signalton();
    SchreibeZeile(u"");
    SchreibeZeile(
        Formatiere(u"Es trat ein Fehler beim Laden der Indatei \"%s\" auf!", {lauf.indatei}));
  }
}

void FehlerZeigen(Lauf& lauf, const std::string& klasse, const Text& nachricht) {
  lauf.ende = Ausgang::Fehler;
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
  Lauf lauf;
  try {
    try {
      Initialisiere(lauf);
      if (LeseParameter(lauf)) PruefeDatei(lauf);
    } catch (const EZkFehler& e) {
      FehlerZeigen(lauf, e.Klasse(), e.Nachricht());
    } catch (const std::bad_alloc&) {
      FehlerZeigen(lauf, "EOutOfMemory", u"Zu wenig Arbeitsspeicher");
    } catch (const std::exception& e) {
      FehlerZeigen(lauf, "Exception", T(e.what()));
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
  return Exitstatus(lauf.ende);
}

}  // namespace zk
