// The check of a file: byte-order mark, decoding, line splitting, the scan
// and the excerpts, fed in pieces chosen from the input, with UTF-8 or the
// code page 1252 for files without a mark and with pair characters taken
// from the input, and each block method of the scan. Compared with the reference on the fully decoded lines,
// and every log line parsed back and checked against its line. Some inputs
// are also checked in tiny pieces on one to four threads (Stueckpruefung),
// which must give the same as the check in one go.
#include <cstring>
#include <vector>

#include "Blockverfahren/Blockverfahren.h"
#include "Pruefung/Pruefer.h"
#include "Stuecke/Stueckpruefung.h"
#include "Referenz.h"
#include "Testhilfen.h"
#include "ZkUtils/ZkFehler.h"
#include "ZkUtils/ZkKodierung.h"

using referenz::Text;

namespace {

// The pair characters from the input; never a unit up to U+0020, as the
// arguments deliver them.
char16_t Zeichen(const uint8_t* p) {
  char16_t c = static_cast<char16_t>(p[0] | (p[1] << 8));
  if (c <= 0x20) c = static_cast<char16_t>(c + u'<' - 1);
  return c;
}

// Parses "Zeile L, Spalte S: "x" statt "y" gefunden: "excerpt"" back.
bool Zahl(const Text& t, size_t& i, uint64_t& wert) {
  size_t anfang = i;
  wert = 0;
  while (i < t.size() && ((t[i] >= u'0' && t[i] <= u'9') || t[i] == u'.')) {
    if (t[i] != u'.') wert = wert * 10 + (t[i] - u'0');
    ++i;
  }
  return i > anfang;
}

// A unit as the log shows it: a lone surrogate becomes U+FFFD.
char16_t ImLog(char16_t c) { return c >= 0xD800 && c <= 0xDFFF ? 0xFFFD : c; }

bool Beginnt(const Text& t, size_t& i, const char16_t* s) {
  size_t l = std::char_traits<char16_t>::length(s);
  if (t.compare(i, l, s) != 0) return false;
  i += l;
  return true;
}

// What the check in pieces gave.
struct Stueckergebnis {
  bool geladen = true;
  uint64_t befunde = 0;
  bool fehlerhaft = false;
  std::string log;
};

// The check in pieces of `stueck` bytes on `faeden` threads; false where
// the text is not checked in pieces.
bool InStuecken(const uint8_t* datei, size_t n, char16_t auf, char16_t zu,
                const zk::Systemcodepage& cp, const zk::Logkodierer& log, size_t stueck,
                unsigned faeden, Stueckergebnis& e) {
  zk::Sammler sammler;
  zk::Speichernachleser leser(datei, n);
  zk::Stueckpruefung pruefung(auf, zu, cp, log, sammler, leser, zk::grenzen::kKlein);
  uint64_t gelesen = 0;
  try {
    if (!pruefung.Pruefen(n, faeden, stueck, [&](uint64_t k) { gelesen += k; })) return false;
  } catch (const zk::ELadefehler&) {
    e.geladen = false;
    return true;
  }
  // The pieces are read as a file is, asking beyond its end; what they
  // tell as read stays within it.
  PRUEFE(gelesen <= n);
  PRUEFE(sammler.ganzeZeilen);
  e.befunde = pruefung.Befunde();
  e.fehlerhaft = pruefung.Fehlerhaft();
  e.log = std::move(sammler.FBytes);
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* daten, size_t groesse) {
  if (groesse < 7) return 0;
  const bool cp1252 = daten[0] & 1;
  const uint8_t stueckwahl = daten[0] >> 1;
  const char16_t auf = Zeichen(daten + 1);
  const char16_t zu = Zeichen(daten + 3);
  const uint32_t samen = daten[5];
  // The check in pieces, for a quarter of the inputs (bits 3 and 4 of the
  // seed clear), as it starts its threads each time: their size (1 to 64
  // bytes, bits 0 to 5), the threads (1 to 4, bits 6 and 7).
  const bool inStuecken = (samen & 0x18) == 0;
  const uint8_t stueckbyte = daten[6];
  const uint8_t* datei = daten + 7;
  const size_t n = groesse - 7;

  // The block method of the scan (each one the machine offers).
  static const std::vector<zk::Verfahren> verfahren = zk::VerfuegbareVerfahren();
  zk::SetzeBlockverfahren(verfahren[(samen >> 6) % verfahren.size()]);
  const zk::Systemcodepage cp =
      cp1252 ? zk::Systemcodepage::Einzelbyte(zk::Tabelle1252()) : zk::Systemcodepage::Utf8();
  zk::Utf8Logkodierer log;
  zk::Sammler sammler;
  bool geladen = true;
  uint64_t befunde = 0;
  bool fehlerhaft = false;
  {
    // Half of the inputs with the file read again (bit 5 of the seed): the
    // long lines' excerpts are taken from it.
    zk::Speichernachleser nachleser(datei, n);
    zk::Pruefer pruefer(auf, zu, cp, log, sammler, (samen & 32) ? &nachleser : nullptr,
                        zk::grenzen::kKlein);
    try {
      uint32_t zufall = samen * 2654435761u + 7;
      for (size_t i = 0; i < n;) {
        size_t platz;
        uint8_t* ziel = pruefer.Puffer(platz);
        PRUEFE(platz >= 1);
        zufall = zufall * 1103515245u + 12345u;
        size_t grenze;
        switch (stueckwahl & 3) {
          case 0: grenze = 1; break;
          case 1: grenze = 2 + (stueckwahl >> 2); break;
          case 2: grenze = 64; break;
          default: grenze = n; break;
        }
        size_t stueck = 1 + (zufall >> 8) % grenze;
        if (stueck > platz) stueck = platz;
        if (stueck > n - i) stueck = n - i;
        std::memcpy(ziel, datei + i, stueck);
        pruefer.Verarbeite(stueck);
        i += stueck;
      }
      pruefer.Abschliessen();
      befunde = pruefer.Befunde();
      PRUEFE(!nachleser.ausserhalb);
      fehlerhaft = pruefer.Fehlerhaft();
    } catch (const zk::ELadefehler&) {
      geladen = false;
    }
  }

  // In pieces, the same as in one go.
  Stueckergebnis stuecke;
  const size_t stueck = 1 + (stueckbyte & 63);
  const unsigned faeden = 1 + (stueckbyte >> 6);
  if (inStuecken && InStuecken(datei, n, auf, zu, cp, log, stueck, faeden, stuecke)) {
    PRUEFE(stuecke.geladen == geladen);
    if (geladen) {
      if (stuecke.log != sammler.FBytes)
        std::fprintf(stderr,
                     "In Stuecken von %zu Bytes auf %u Faeden\n--- Log:\n%s--- in einem Zug:\n%s---\n",
                     stueck, faeden, stuecke.log.c_str(), sammler.FBytes.c_str());
      PRUEFE(stuecke.log == sammler.FBytes);
      PRUEFE(stuecke.befunde == befunde);
      PRUEFE(stuecke.fehlerhaft == fehlerhaft);
    }
  }

  Text text;
  const bool refGeladen = referenz::Lade(datei, n, !cp1252, zk::Tabelle1252().data(), text);
  PRUEFE(geladen == refGeladen);
  PRUEFE(sammler.ganzeZeilen);  // every portion handed on is whole lines
  if (!geladen) return 0;
  // A decoded text holds no U+0000.
  PRUEFE(text.find(char16_t(0)) == Text::npos);
  const std::vector<Text> zeilen = referenz::Zeilen(text);
  const std::vector<Text> erwartet = referenz::Suche(zeilen, auf, zu);

  std::string erwartetLog;
  for (const Text& z : erwartet) erwartetLog += referenz::NachUtf8(z) + "\r\n";
  if (sammler.FBytes != erwartetLog) {
    std::fprintf(stderr, "Auf U+%04X, Zu U+%04X, %s, %zu Zeilen\n--- Log:\n%s--- erwartet:\n%s---\n",
                 unsigned(auf), unsigned(zu), cp1252 ? "1252" : "UTF-8", zeilen.size(),
                 sammler.FBytes.c_str(), erwartetLog.c_str());
    PRUEFE(sammler.FBytes == erwartetLog);
  }
  PRUEFE(befunde == erwartet.size());
  PRUEFE(fehlerhaft == !erwartet.empty());

  // Each log line parsed back: its column lies within its line, and its
  // excerpt is at most five words and a piece of that line.
  bool logGueltig;
  Text alles = referenz::Utf8(reinterpret_cast<const uint8_t*>(sammler.FBytes.data()),
                              sammler.FBytes.size(), &logGueltig);
  PRUEFE(logGueltig);
  PRUEFE(alles.find(char16_t(0)) == Text::npos);
  size_t anfang = 0;
  bool ende = false;
  uint64_t zeileNr = 0;
  Text z;
  while (anfang < alles.size()) {
    size_t crlf = alles.find(u"\r\n", anfang);
    PRUEFE(crlf != Text::npos);
    Text zeile = alles.substr(anfang, crlf - anfang);
    anfang = crlf + 2;
    PRUEFE(!ende);  // the end message comes last, once
    size_t i = 0;
    if (!Beginnt(zeile, i, u"Zeile ")) {
      PRUEFE(zeile.size() > 2 && zeile[0] == u'"');
      PRUEFE(zeile.compare(2, Text::npos, u"\" am Ende gefunden ohne abschließendes \"" +
                                              Text(1, ImLog(zu)) + u"\"!") == 0);
      ende = true;
      continue;
    }
    uint64_t l, s;
    PRUEFE(Zahl(zeile, i, l));
    PRUEFE(Beginnt(zeile, i, u", Spalte "));
    PRUEFE(Zahl(zeile, i, s));
    PRUEFE(Beginnt(zeile, i, u": \""));
    i += 1;
    PRUEFE(Beginnt(zeile, i, u"\" statt \""));
    i += 1;
    PRUEFE(Beginnt(zeile, i, u"\" gefunden: \""));
    PRUEFE(zeile.size() > i && zeile.back() == u'"');
    Text auszug = zeile.substr(i, zeile.size() - 1 - i);
    PRUEFE(l >= 1 && l <= zeilen.size());
    // The line as the log can show it (a lone surrogate becomes U+FFFD).
    if (l != zeileNr) {
      zeileNr = l;
      const std::string z8 = referenz::NachUtf8(zeilen[l - 1]);
      z = referenz::Utf8(reinterpret_cast<const uint8_t*>(z8.data()), z8.size(), nullptr);
    }
    PRUEFE(s >= 1 && s <= z.size());
    PRUEFE(z[s - 1] == auf || z[s - 1] == zu || z[s - 1] == 0xFFFD);
    PRUEFE(referenz::Woerter(auszug) <= 5);
    PRUEFE(auszug.empty() || referenz::IstGetrimmt(auszug));
    PRUEFE(z.find(auszug) != Text::npos);
  }
  return 0;
}
