#include "Dateipruefung.h"

#include <algorithm>

#include "../Plattform/Betriebsmittel.h"
#include "../Plattform/Zeichensatz.h"
#include "../Pruefung/Pruefer.h"
#include "../Pruefung/Textart.h"
#include "../Pruefung/Utf8Vorpruefung.h"
#include "../Stuecke/Satzstuecke.h"
#include "../Stuecke/Stueckpruefung.h"
#include "../ZkUtils/ZkKodierung.h"

namespace zk {

bool Dateispalten::Latin1() const {
  std::lock_guard<std::mutex> sperre(FSperre);
  if (FLatin1 < 0) FLatin1 = GueltigesUtf8(FLeser, 0, FGroesse, FFaeden) ? 0 : 1;
  return FLatin1 == 1;
}

namespace {

// The place of the U+0000 that ended the text, and whether the file goes on
// after it: a byte there, or a stream whose copy stopped at it.
void TextendeEintragen(const Nullort& null, plattform::Lesedatei& datei, Nachleser& nachleser,
                       Pruefergebnis& ergebnis) {
  if (!null.bekannt) return;
  ergebnis.textende = null;
  uint8_t danach;
  ergebnis.abgebrochen = datei.Abgeschnitten() ||
                         (null.danach != Befund::kKeinVersatz &&
                          nachleser.LiesAb(null.danach, &danach, 1) == 1);
}

}  // namespace

Pruefergebnis PruefeDatei(plattform::Lesedatei& datei, Nachleser& nachleser, char16_t auf,
                          char16_t zu, Befundsenke& senke, unsigned prozessoren,
                          const std::function<void(uint64_t)>& gelesen, bool frueherSchluss,
                          const Grenzen& g) {
  return PruefeDatei(datei, nachleser, Paarsatz(auf, zu), senke, prozessoren, gelesen,
                     frueherSchluss, g);
}

Pruefergebnis PruefeDatei(plattform::Lesedatei& datei, Nachleser& nachleser, const Paarsatz& satz,
                          Befundsenke& senke, unsigned prozessoren,
                          const std::function<void(uint64_t)>& gelesen, bool frueherSchluss,
                          const Grenzen& g) {
  const char16_t auf = satz[0].auf, zu = satz[0].zu;
  Pruefergebnis ergebnis;
  // A text with the UTF-8 mark is checked strictly: one with an invalid
  // sequence anywhere cannot be loaded, and gives no finding. Where the
  // sink hands its lines on at once, it is known to be valid before the
  // first; the log, kept to the end, learns it from the check itself.
  // `anfang`: the file's first bytes (n of them), where they are read.
  auto vorab = [&](const uint8_t* anfang, size_t n) {
    uint8_t marke[3];
    if (n < sizeof marke) {
      n = nachleser.LiesAb(0, marke, sizeof marke);
      anfang = marke;
    }
    if (n >= sizeof marke && anfang[0] == 0xEF && anfang[1] == 0xBB && anfang[2] == 0xBF &&
        !GueltigesUtf8(nachleser, sizeof marke, datei.Groesse(), prozessoren))
      UngueltigeZeichen();
  };
  const unsigned faeden = Faedenzahl(datei.Groesse(), prozessoren);
  if (faeden >= 2 && !satz.Einfach()) {
    // Nested pairs in pieces where that can be done; else in one go.
    if (senke.Sofort()) vorab(nullptr, 0);
    Satzstuecke stuecke(satz, plattform::Codepage(), plattform::LogKodierung(), senke, nachleser,
                        g);
    if (stuecke.Pruefen(datei.Groesse(), faeden)) {
      gelesen(datei.Groesse());
      ergebnis.fehlerhaft = stuecke.Befunde() > 0;
      TextendeEintragen(stuecke.Null(), datei, nachleser, ergebnis);
      return ergebnis;
    }
  } else if (faeden >= 2) {
    if (senke.Sofort()) vorab(nullptr, 0);
    Stueckpruefung stuecke(auf, zu, plattform::Codepage(), plattform::LogKodierung(), senke,
                           nachleser, g, plattform::SpeichergrenzenLesen());
    if (stuecke.Pruefen(datei.Groesse(), faeden, Stueckpruefung::kStueck, gelesen)) {
      ergebnis.fehlerhaft = stuecke.Fehlerhaft();
      TextendeEintragen(stuecke.Null(), datei, nachleser, ergebnis);
      return ergebnis;
    }
  }
  // A small file takes buffers that go with its size: they are made (and
  // zeroed) for every file, which for many small ones would cost more than
  // their check.
  size_t happen = 4 << 10;
  while (2 * happen <= g.happen && happen <= datei.Groesse())
    happen *= 2;
  Pruefer pruefer(satz, plattform::Codepage(), plattform::LogKodierung(), senke, &nachleser,
                  g.HappenBis(happen));
  for (bool erstes = senke.Sofort();; erstes = false) {
    size_t platz;
    uint8_t* ziel = pruefer.Puffer(platz);
    size_t n = datei.Lies(ziel, platz < happen ? platz : happen);
    // The mark among the first bytes read, before any is checked.
    if (erstes) vorab(ziel, n);
    if (n == 0) break;
    pruefer.Verarbeite(n);
    gelesen(n);
    // What follows a U+0000 is not part of the text; what was read must
    // still be the file's.
    if (pruefer.Textende()) {
      datei.Unveraendert();
      break;
    }
    if (frueherSchluss && senke.Voll()) {
      ergebnis.fehlerhaft = true;
      ergebnis.vollstaendig = false;
      return ergebnis;
    }
  }
  pruefer.Abschliessen();
  ergebnis.fehlerhaft = pruefer.Fehlerhaft();
  TextendeEintragen(pruefer.Null(), datei, nachleser, ergebnis);
  return ergebnis;
}

}  // namespace zk
