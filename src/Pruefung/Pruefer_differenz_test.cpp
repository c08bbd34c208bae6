// The check against a plain model of it: random files in every encoding go
// through the real check, fed in random pieces with every block method the
// processor offers, and through the plain model of tests/Referenz.h (the
// fuzz targets' too) that does everything the slow way — decode the whole
// file, split it into lines, walk every code unit, take each excerpt by the
// word rule and encode the messages. The log
// bytes, the verdict, the number of log lines and load failures must agree.
// Each test runs with the program's limits and with tiny ones (the test's
// name ends in /standard or /klein), under which short random lines take
// the ways of lines of hundreds of MB.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "../Ausgabe/Meldungen.h"
#include "../Blockverfahren/Blockverfahren.h"
#include "../Stuecke/Stueckpruefung.h"
#include "../ZkUtils/ZkFehler.h"
#include "Pruefer.h"
#include "Referenz.h"
#include "Testhilfen.h"

namespace zk {
namespace {

// ---- the model (tests/Referenz.h) ----

struct Ergebnis {
  bool ladefehler = false;
  std::string log;
  bool fehlerhaft = false;
  uint64_t befunde = 0;
};

Ergebnis Modell(const std::string& datei, char16_t auf, char16_t zu, bool einzelbyte) {
  Ergebnis e;
  Text text;
  if (!referenz::Lade(reinterpret_cast<const uint8_t*>(datei.data()), datei.size(), !einzelbyte,
                      Tabelle1252().data(), text)) {
    e.ladefehler = true;
    return e;
  }
  const std::vector<Text> logListe = referenz::Suche(referenz::Zeilen(text), auf, zu);
  for (const Text& m : logListe) e.log += referenz::NachUtf8(m) + "\r\n";
  e.befunde = logListe.size();
  e.fehlerhaft = !logListe.empty();
  return e;
}

// Well-formed UTF-8 by the model.
bool ModellUtf8(const std::string& b) {
  return referenz::IstUtf8(reinterpret_cast<const uint8_t*>(b.data()), b.size());
}

// ---- the real check, fed in random pieces ----

Ergebnis Echt(const Grenzen& g, const std::string& datei, char16_t auf, char16_t zu,
              bool einzelbyte, std::mt19937_64& zufall) {
  static const Utf8Logkodierer log;
  static const Systemcodepage utf8 = Systemcodepage::Utf8();
  static const Systemcodepage cp1252 = Systemcodepage::Einzelbyte(Tabelle1252());
  Sammler senke;
  Ergebnis e;
  // Mostly with the file read again, so that the long lines' excerpts are
  // taken from it (where the core's limits are small).
  Speichernachleser nachleser(reinterpret_cast<const uint8_t*>(datei.data()), datei.size());
  Pruefer p(auf, zu, einzelbyte ? cp1252 : utf8, log, senke,
            zufall() % 4 != 0 ? &nachleser : nullptr, g);
  // Mostly small pieces, so that blocks, lines and sequences are cut
  // everywhere; sometimes all the room there is.
  const int art = static_cast<int>(zufall() % 4);
  try {
    size_t i = 0;
    while (i < datei.size()) {
      size_t platz = 0;
      uint8_t* ziel = p.Puffer(platz);
      size_t n = platz;
      if (art == 0) n = 1 + zufall() % 3;
      if (art == 1) n = 1 + zufall() % 100;
      if (art == 2) n = 1 + zufall() % std::max<size_t>(platz, 1);
      n = std::min({n, platz, g.happen, datei.size() - i});
      std::memcpy(ziel, datei.data() + i, n);
      p.Verarbeite(n);
      i += n;
    }
    p.Abschliessen();
  } catch (const ELadefehler&) {
    e.ladefehler = true;
    return e;
  }
  EXPECT_FALSE(nachleser.ausserhalb);
  e.log = senke.FBytes;
  e.fehlerhaft = p.Fehlerhaft();
  e.befunde = p.Befunde();
  return e;
}

// ---- the same in pieces on several threads ----

// The check in pieces of `stueck` bytes and more (they grow where findings
// are rare) on 1 to 4 threads; false where the text is not checked in
// pieces.
bool InStuecken(const Grenzen& g, const std::string& datei, char16_t auf, char16_t zu,
                bool einzelbyte, size_t stueck, unsigned faeden, Ergebnis& e) {
  static const Utf8Logkodierer log;
  static const Systemcodepage utf8 = Systemcodepage::Utf8();
  static const Systemcodepage cp1252 = Systemcodepage::Einzelbyte(Tabelle1252());
  Sammler senke;
  Speichernachleser leser(reinterpret_cast<const uint8_t*>(datei.data()), datei.size());
  Stueckpruefung s(auf, zu, einzelbyte ? cp1252 : utf8, log, senke, leser, g);
  uint64_t gelesen = 0;
  try {
    if (!s.Pruefen(datei.size(), faeden, stueck, [&](uint64_t n) { gelesen += n; })) return false;
  } catch (const ELadefehler&) {
    e.ladefehler = true;
    return true;
  }
  // The pieces read up to the end and beyond it, as a file is read.
  EXPECT_LE(gelesen, datei.size());
  e.log = senke.FBytes;
  e.fehlerhaft = s.Fehlerhaft();
  e.befunde = s.Befunde();
  return true;
}

// ---- random files ----

struct Paar {
  char16_t auf, zu;
};

// ASCII, the same character twice, characters beyond ASCII and beyond
// Latin-1, units whose bytes are those of CR, LF, a blank or "<", and
// letters that also occur in the words.
const Paar kPaare[] = {
    {u'<', u'>'},       {u'(', u')'},       {u'"', u'"'},       {u'\u00AB', u'\u00BB'},
    {u'\u2192', u'\u2190'}, {u'\u0A3C', u'\u3C0A'}, {u'\u20AC', u'>'}, {u'a', u'b'},
    {u'\u0120', u'>'},  {u'>', u'<'},       {u'\u00E4', u'\u00E4'}, {u'\u0D3E', u'\u3E0D'},
};

enum class Art { OhneMarke, Utf8Marke, Utf16LE, Utf16BE, Einzelbyte };

class Erzeuger {
 public:
  // asciiZeilen: about every second line holds ASCII only (besides the pair
  // characters), or starts or ends so; the others as usual. kurzeZeilen:
  // many short lines and no U+0000, so that thousands of lines have findings.
  Erzeuger(std::mt19937_64& zufall, Art art, Paar paar, bool asciiZeilen = false,
           bool kurzeZeilen = false)
      : FZ(zufall), FArt(art), FPaar(paar), FAsciiZeilen(asciiZeilen), FKurzeZeilen(kurzeZeilen) {
    static const unsigned dichte[] = {30, 150, 400, 700};  // of 1000: from rare to dense
    static const unsigned enden[] = {60, 10, 1};
    FPaarGewicht = dichte[FZ() % 4];
    FEndenGewicht = enden[FZ() % 3];
    if (kurzeZeilen) FEndenGewicht = 150;
  }

  std::string Datei(size_t einheiten, int blankAbstand) {
    FBlankAbstand = blankAbstand;
    switch (FArt) {
      case Art::Utf8Marke: FBytes = "\xEF\xBB\xBF"; break;
      case Art::Utf16LE: FBytes = "\xFF\xFE"; break;
      case Art::Utf16BE: FBytes = "\xFE\xFF"; break;
      default: break;
    }
    FAsciiZeile = FAsciiZeilen && Eins(2);
    while (FEinheiten < einheiten) Stueck();
    if ((FArt == Art::Utf16LE || FArt == Art::Utf16BE) && Eins(8)) FBytes += 'x';  // odd byte
    return FBytes;
  }

 private:
  bool Eins(unsigned von) { return FZ() % von == 0; }

  void Einheit(char16_t c) {
    ++FEinheiten;
    switch (FArt) {
      case Art::Utf16LE:
        FBytes += static_cast<char>(c & 0xFF);
        FBytes += static_cast<char>(c >> 8);
        break;
      case Art::Utf16BE:
        FBytes += static_cast<char>(c >> 8);
        FBytes += static_cast<char>(c & 0xFF);
        break;
      case Art::Einzelbyte: {
        const auto& t = Tabelle1252();
        auto it = std::find(t.begin(), t.end(), c);
        if (it != t.end()) FBytes += static_cast<char>(it - t.begin());
        break;
      }
      default:
        FBytes += NachUtf8(Text(1, c));
        break;
    }
  }

  void Zeichen(char32_t cp) {
    if (cp >= 0x10000) {
      if (FArt == Art::Einzelbyte) return;
      if (FArt == Art::Utf16LE || FArt == Art::Utf16BE) {
        Einheit(static_cast<char16_t>(0xD800 + ((cp - 0x10000) >> 10)));
        Einheit(static_cast<char16_t>(0xDC00 + ((cp - 0x10000) & 0x3FF)));
      } else {
        const Text t = {static_cast<char16_t>(0xD800 + ((cp - 0x10000) >> 10)),
                        static_cast<char16_t>(0xDC00 + ((cp - 0x10000) & 0x3FF))};
        FBytes += NachUtf8(t);
        FEinheiten += 2;
      }
      return;
    }
    Einheit(static_cast<char16_t>(cp));
  }

  void Stueck() {
    const unsigned w = static_cast<unsigned>(FZ() % 1000);
    const unsigned paar = FPaarGewicht, ende = paar + FEndenGewicht;
    if (w < paar) {
      Zeichen(Eins(2) ? FPaar.auf : FPaar.zu);
    } else if (w < ende) {
      static const char* const enden[] = {"\r", "\n", "\r\n", "\n\r"};
      for (const char* e = enden[FZ() % 4]; *e; ++e) Zeichen(static_cast<char32_t>(*e));
      if (FAsciiZeilen) FAsciiZeile = Eins(2);
    } else if (FAsciiZeile && w >= ende + 2 && w < ende + 20) {
      Zeichen(static_cast<char32_t>('!' + FZ() % 94));  // in place of the bytes and units below
    } else if (w < ende + 2 && !FKurzeZeilen) {
      Zeichen(0);  // ends the text
    } else if (w < ende + 10) {
      // Bytes of their own: invalid UTF-8, or any byte of the code page.
      static const char* const schlecht[] = {"\x80", "\xC0\xAF", "\xE2\x82", "\xED\xA0\x80",
                                             "\xF4\x90\x80\x80", "\xFF", "\xF0\x9F\x98", "\xC3"};
      if (FArt == Art::OhneMarke || (FArt == Art::Utf8Marke && Eins(40))) {
        FBytes += schlecht[FZ() % 8];
        ++FEinheiten;
      } else if (FArt == Art::Einzelbyte) {
        FBytes += static_cast<char>(0x80 + FZ() % 128);
        ++FEinheiten;
      } else if (FArt == Art::Utf16LE || FArt == Art::Utf16BE) {
        Einheit(static_cast<char16_t>(0xD800 + FZ() % 0x800));  // a lone surrogate
      }
    } else if (w < ende + 20) {
      static const char32_t besondere[] = {0x1F600, 0x0120, 0x2020, 0x0A0D, 0x0D0A, 0x3C20,
                                           0x203E, 0xFEFF, 0x00A0, 0x0085};
      Zeichen(besondere[FZ() % 10]);
    } else {
      // A word, then blanks; now and then a tab inside the word. A line of
      // ASCII may go on with other units, and the other way round.
      if (FAsciiZeilen && Eins(40)) FAsciiZeile = !FAsciiZeile;
      const unsigned laenge = 1 + static_cast<unsigned>(FZ() % static_cast<unsigned>(FBlankAbstand));
      static const char32_t buchstaben[] = {'a', 'e', 'x', 'Z', '7', '.', 0xE4, 0xDF, 0x20AC, '\t'};
      static const char32_t ascii[] = {'a', 'e', 'x', 'Z', '7', '.', '\t'};
      for (unsigned k = 0; k < laenge; ++k)
        Zeichen(FAsciiZeile ? ascii[FZ() % (k == 0 ? 6 : 7)] : buchstaben[FZ() % (k == 0 ? 9 : 10)]);
      const unsigned blanks = Eins(5) ? 1 + static_cast<unsigned>(FZ() % 3) : 1;
      for (unsigned k = 0; k < blanks; ++k) Zeichen(' ');
    }
  }

  std::mt19937_64& FZ;
  Art FArt;
  Paar FPaar;
  bool FAsciiZeilen, FKurzeZeilen, FAsciiZeile = false;
  unsigned FPaarGewicht, FEndenGewicht;
  int FBlankAbstand = 6;
  size_t FEinheiten = 0;
  std::string FBytes;
};

std::vector<Verfahren> AlleVerfahren() { return VerfuegbareVerfahren(); }

// Sets the block method for the test's time.
class MitVerfahren {
 public:
  explicit MitVerfahren(Verfahren v) : FAlt(Blockverfahren()) {
    SetzeBlockverfahren(v);
  }
  ~MitVerfahren() { SetzeBlockverfahren(FAlt); }

 private:
  Verfahren FAlt;
};

void Gleich(const Ergebnis& e, const Ergebnis& m) {
  ASSERT_EQ(e.ladefehler, m.ladefehler);
  ASSERT_EQ(e.befunde, m.befunde);
  ASSERT_EQ(e.fehlerhaft, m.fehlerhaft);
  if (e.log != m.log) {
    size_t k = 0;
    while (k < e.log.size() && k < m.log.size() && e.log[k] == m.log[k]) ++k;
    const size_t von = m.log.rfind('\n', k) == std::string::npos ? 0 : m.log.rfind('\n', k) + 1;
    FAIL() << "Log weicht ab bei Byte " << k << "\nerwartet: " << m.log.substr(von, 200)
           << "\nerhalten: " << e.log.substr(von, 200);
  }
}

// Against the model: the check in one go with every block method, and in
// pieces of `stueck` bytes and a few more at random (tiny ones put every
// line end, sequence, surrogate pair, word and U+0000 on a piece's edge).
void Vergleiche(const Grenzen& g, const std::string& datei, Paar paar, bool einzelbyte,
                std::mt19937_64& zufall, const std::string& name, size_t stueck = 1) {
  const Ergebnis m = Modell(datei, paar.auf, paar.zu, einzelbyte);
  for (Verfahren v : AlleVerfahren()) {
    MitVerfahren mit(v);
    const Ergebnis e = Echt(g, datei, paar.auf, paar.zu, einzelbyte, zufall);
    SCOPED_TRACE(name + ", Verfahren " + std::to_string(static_cast<int>(v)) + ", " +
                 std::to_string(datei.size()) + " Bytes");
    Gleich(e, m);
    if (::testing::Test::HasFatalFailure()) return;
  }
  // A few thousand pieces at most for the larger files.
  stueck = std::max(stueck, datei.size() / 2000);
  const size_t s = stueck + zufall() % (stueck < 8 ? 8 : stueck);
  const unsigned faeden = 1 + static_cast<unsigned>(zufall() % 4);
  // The pieces with one of the methods in turn: their pictures are made with
  // its instruction set where the build has no vector unit of its own.
  const std::vector<Verfahren> alle = AlleVerfahren();
  MitVerfahren mit(alle[(s + faeden) % alle.size()]);
  Ergebnis e;
  if (InStuecken(g, datei, paar.auf, paar.zu, einzelbyte, s, faeden, e)) {
    SCOPED_TRACE(name + ", in Stuecken von " + std::to_string(s) + " Bytes auf " +
                 std::to_string(faeden) + " Faeden, Verfahren " +
                 std::to_string(static_cast<int>(Blockverfahren())) + ", " +
                 std::to_string(datei.size()) + " Bytes");
    Gleich(e, m);
  }
}

const Art kArten[] = {Art::OhneMarke, Art::Utf8Marke, Art::Utf16LE, Art::Utf16BE, Art::Einzelbyte};
const char* const kArtNamen[] = {"ohne Marke", "UTF-8 mit Marke", "UTF-16LE", "UTF-16BE",
                                 "Codepage 1252"};

class PrueferDifferenz : public ::testing::TestWithParam<Grenzsatz> {};
INSTANTIATE_TEST_SUITE_P(, PrueferDifferenz, ::testing::ValuesIn(kGrenzsaetze), GrenzsatzName());

TEST_P(PrueferDifferenz, ZufallsdateienWieImModell) {
  std::mt19937_64 zufall(20091219);
  for (int fall = 0; fall < 3000; ++fall) {
    const int a = fall % 5;
    const Paar paar = kPaare[zufall() % (sizeof kPaare / sizeof kPaare[0])];
    Erzeuger erzeuger(zufall, kArten[a], paar);
    // Short files mostly; some of a few pieces' worth of blocks.
    const size_t einheiten = zufall() % 8 == 0 ? 2000 + zufall() % 20000 : zufall() % 400;
    const std::string datei = erzeuger.Datei(einheiten, 1 + static_cast<int>(zufall() % 12));
    Vergleiche(GetParam().g, datei, paar, kArten[a] == Art::Einzelbyte, zufall,
               "Fall " + std::to_string(fall) + " (" + kArtNamen[a] + ")");
    if (HasFatalFailure()) return;
  }
}

// The same with lines of ASCII only among the others, lines that are ASCII
// only in part, and sometimes long words: where the units of a line are
// ASCII its excerpts are copied as they are and its columns not counted,
// also when the excerpts are longer than usual. Some files have thousands
// of short lines, for line numbers of several digits and groups.
TEST_P(PrueferDifferenz, AsciiZeilenWieImModell) {
  std::mt19937_64 zufall(20261220);
  for (int fall = 0; fall < 1500; ++fall) {
    const int a = fall % 5;
    const Paar paar = kPaare[zufall() % (sizeof kPaare / sizeof kPaare[0])];
    const bool kurzeZeilen = fall % 100 < 5;
    Erzeuger erzeuger(zufall, kArten[a], paar, true, kurzeZeilen);
    const size_t einheiten = kurzeZeilen            ? 60000 + zufall() % 60000
                             : zufall() % 8 == 0 ? 2000 + zufall() % 20000
                                                 : zufall() % 400;
    const int blankAbstand = 1 + static_cast<int>(zufall() % (zufall() % 4 == 0 ? 150 : 12));
    const std::string datei = erzeuger.Datei(einheiten, blankAbstand);
    Vergleiche(GetParam().g, datei, paar, kArten[a] == Art::Einzelbyte, zufall,
               "Fall " + std::to_string(fall) + " (" + kArtNamen[a] + ")");
    if (HasFatalFailure()) return;
  }
}

// The check in pieces on many threads at once, with pieces so small that
// the threads meet all the time: at the turn of the log lines, at the
// pieces waiting for their place, at a load failure. (Run under
// ThreadSanitizer too.)
TEST_P(PrueferDifferenz, InStueckenAufVielenFaeden) {
  std::mt19937_64 zufall(13);
  for (int fall = 0; fall < 200; ++fall) {
    const int a = fall % 5;
    const Paar paar = kPaare[zufall() % (sizeof kPaare / sizeof kPaare[0])];
    Erzeuger erzeuger(zufall, kArten[a], paar, fall % 2 == 0, fall % 10 == 0);
    const std::string datei = erzeuger.Datei(1000 + zufall() % 20000, 1 + static_cast<int>(zufall() % 12));
    const Ergebnis m = Modell(datei, paar.auf, paar.zu, kArten[a] == Art::Einzelbyte);
    const size_t stueck = 2 + zufall() % 60;
    Ergebnis e;
    if (!InStuecken(GetParam().g, datei, paar.auf, paar.zu, kArten[a] == Art::Einzelbyte, stueck,
                    8, e))
      continue;
    SCOPED_TRACE("Fall " + std::to_string(fall) + " (" + kArtNamen[a] + "), Stuecke von " +
                 std::to_string(stueck) + " Bytes");
    Gleich(e, m);
    if (HasFatalFailure()) return;
  }
}

// Lines longer than the check keeps whole: words close together, words far
// apart, and a line without any blank, with findings all along them.
TEST_P(PrueferDifferenz, LangeZeilenWieImModell) {
  std::mt19937_64 zufall(4294967296ull);
  const struct {
    size_t einheiten;
    unsigned blankAbstand;  // 0: none
    unsigned paarAbstand;
    const char* name;
  } faelle[] = {
      {5u << 20, 8, 30000, "Woerter dicht"},
      {4u << 20, 8, 20, "Woerter dicht, viele Befunde"},
      {5u << 20, 3000, 30000, "Woerter weit auseinander"},
      {3u << 20, 0, 1000000, "kein Blank"},
  };
  // Where the check keeps only a few hundred bytes of a line (the tiny
  // limits), lines a sixteenth as long are already far beyond it.
  const size_t teiler = GetParam().g.kappe < (1u << 20) ? 16 : 1;
  for (const auto& f : faelle) {
    for (int a : {0, 2, 4}) {
      // Few findings where excerpts are long, so that the log stays small.
      Text zeile;
      for (size_t i = 0; i < f.einheiten / teiler; ++i) {
        const uint64_t w = zufall();
        char16_t c;
        if (w % f.paarAbstand == 0)
          c = (w >> 32) % 2 ? u'>' : u'<';
        else if (f.blankAbstand && (w >> 8) % f.blankAbstand == 0)
          c = u' ';
        else
          c = static_cast<char16_t>((w >> 20) % 7 == 0 ? 0xE4 : u'a' + (w >> 24) % 26);
        zeile += c;
      }
      const Text ganz = u"erste Zeile\r\n" + zeile + u"\nletzte <Zeile";
      std::string datei;
      if (kArten[a] == Art::Utf16LE) {
        datei = "\xFF\xFE";
        for (char16_t c : ganz) {
          datei += static_cast<char>(c & 0xFF);
          datei += static_cast<char>(c >> 8);
        }
      } else if (kArten[a] == Art::Einzelbyte) {
        for (char16_t c : ganz) datei += static_cast<char>(c);  // ASCII and "ä" only
      } else {
        datei = NachUtf8(ganz);
      }
      Vergleiche(GetParam().g, datei, Paar{u'<', u'>'}, kArten[a] == Art::Einzelbyte, zufall,
                 std::string(f.name) + " (" + kArtNamen[a] + ")", 40000);
      if (HasFatalFailure()) return;
    }
  }
}

// Long lines of UTF-8 whose pair characters are beyond ASCII: decoded into
// UTF-16 units of one to four bytes (and U+FFFD for one to three invalid
// bytes) and read again from the file by the bytes of those units. Words
// longer than the part of a line kept, findings dense enough to wait in
// runs, surrogate pairs where the kept part is cut, with and without mark.
TEST_P(PrueferDifferenz, LangeUtf8ZeilenWieImModell) {
  std::mt19937_64 zufall(65533);
  static const char* const zeichen[] = {"a",  "Z", "\xC3\xA4", "\xE2\x82\xAC", "\xF0\x9F\x98\x80",
                                        "\xF4\x8F\xBF\xBF", "\xEF\xBF\xBD"};
  static const char* const schlecht[] = {"\x80", "\xC0\xAF", "\xE2\x82", "\xED\xA0\x80",
                                         "\xF4\x90\x80\x80", "\xFF", "\xF0\x9F\x98", "\xC3"};
  // Units between blanks (0: none) and between pair characters, on average.
  const struct {
    unsigned blankAbstand, paarAbstand;
  } arten[] = {{4, 2}, {4, 30}, {60, 6}, {60, 200}, {1000, 150}, {0, 300}, {0, 2000}};
  const Paar paare[] = {{u'\u00AB', u'\u00BB'}, {u'\u2192', u'\u2190'}, {u'\u20AC', u'>'}};
  // Where a line is kept whole up to megabytes (the usual limits), these
  // lines take the way in memory that the tests above cover: fewer of them.
  const int faelle = GetParam().g.kappe < (64 << 10) ? 140 : 35;
  for (int fall = 0; fall < faelle; ++fall) {
    const auto& art = arten[fall % 7];
    const Paar paar = paare[zufall() % 3];
    const bool marke = fall / 7 % 3 == 0;
    const bool ungueltig = !marke && zufall() % 2 == 0;  // with the mark: a load failure
    std::string datei = marke ? "\xEF\xBB\xBF" : "";
    if (zufall() % 2) datei += "erste Zeile\r\n";
    const size_t laenge = 300 + zufall() % 6000;
    for (size_t i = 0; i < laenge; ++i) {
      const uint64_t w = zufall();
      if (w % art.paarAbstand == 0)
        datei += NachUtf8(Text(1, (w >> 32) % 2 ? paar.auf : paar.zu));
      else if (art.blankAbstand && (w >> 8) % art.blankAbstand == 0)
        datei += ' ';
      else if (ungueltig && (w >> 16) % 6 == 0)
        datei += schlecht[(w >> 24) % 8];
      else
        datei += zeichen[(w >> 40) % 7];
    }
    if (zufall() % 2) datei += "\nletzte " + NachUtf8(Text(1, paar.auf)) + "Zeile";
    Vergleiche(GetParam().g, datei, paar, false, zufall,
               "Fall " + std::to_string(fall) + (marke ? " (UTF-8 mit Marke)" : " (ohne Marke)"));
    if (HasFatalFailure()) return;
  }
}

}  // namespace
}  // namespace zk

namespace zk {
namespace {

// The strict UTF-8 check of each block method the processor offers, as the
// method's table holds it: the wider ones hand short inputs to the scalar
// check, so that with one method alone the other's long inputs go untested.
struct Utf8Pruefung {
  Verfahren verfahren;
  bool (*istUtf8)(const uint8_t* p, size_t n);
};

std::vector<Utf8Pruefung> AlleUtf8Pruefungen() {
  std::vector<Utf8Pruefung> alle;
  for (Verfahren v : AlleVerfahren()) {
    MitVerfahren mit(v);
    EXPECT_EQ(Blockverfahren(), v);
    alle.push_back({v, Blockfunktionen().istUtf8});
  }
  return alle;
}

// The fast strict UTF-8 check against the model, with every block method:
// every sequence of up to four bytes from the bytes at the edges of the
// ranges, at places that cross the check's blocks, and random texts cut
// into random pieces. (No limits of the check here: once.)
TEST(Utf8Differenz, StrengeUtf8PruefungWieImModell) {
  const std::vector<Utf8Pruefung> pruefungen = AlleUtf8Pruefungen();
  ASSERT_FALSE(pruefungen.empty());
  const uint8_t rand[] = {0x00, 0x41, 0x7F, 0x80, 0x8F, 0x90, 0x9F, 0xA0, 0xBF, 0xC0,
                          0xC1, 0xC2, 0xDF, 0xE0, 0xE1, 0xEC, 0xED, 0xEE, 0xEF, 0xF0,
                          0xF1, 0xF3, 0xF4, 0xF5, 0xF7, 0xF8, 0xFF};
  const size_t r = sizeof rand;
  std::string folge;
  size_t geprueft = 0;
  for (size_t laenge = 1; laenge <= 4; ++laenge) {
    size_t anzahl = 1;
    for (size_t k = 0; k < laenge; ++k) anzahl *= r;
    for (size_t nr = 0; nr < anzahl; ++nr) {
      folge.clear();
      for (size_t k = 0, x = nr; k < laenge; ++k, x /= r) folge += static_cast<char>(rand[x % r]);
      for (size_t stelle : {size_t{0}, size_t{30}, size_t{62}, size_t{95}, size_t{128} - laenge}) {
        std::string text(130, 'a');
        text.replace(stelle, laenge, folge);
        const bool erwartet = ModellUtf8(text);
        // The same bytes at the end, where they may be cut off.
        const size_t kurz = stelle + laenge;
        const bool erwartetKurz = ModellUtf8(text.substr(0, kurz));
        const uint8_t* p = reinterpret_cast<const uint8_t*>(text.data());
        for (const Utf8Pruefung& u : pruefungen) {
          ASSERT_EQ(u.istUtf8(p, text.size()), erwartet)
              << "Verfahren " << static_cast<int>(u.verfahren) << ", Folge " << nr << " an "
              << stelle;
          ASSERT_EQ(u.istUtf8(p, kurz), erwartetKurz)
              << "Verfahren " << static_cast<int>(u.verfahren) << ", Folge " << nr << " an "
              << stelle << ", am Ende";
        }
        ++geprueft;
      }
    }
  }
  EXPECT_GT(geprueft, 500000u);

  // The decoder's check of pieces, through the method in use.
  std::mt19937_64 zufall(1252);
  const char* const zeichen[] = {"a", " ", "\xC3\xA4", "\xE2\x82\xAC", "\xF0\x9F\x98\x80",
                                 "\xEF\xBF\xBD", "\xED\x9F\xBF", "\xF4\x8F\xBF\xBF"};
  std::vector<size_t> stuecke;
  for (int fall = 0; fall < 20000; ++fall) {
    std::string text;
    const size_t laenge = 1 + zufall() % 600;
    while (text.size() < laenge) text += zeichen[zufall() % 8];
    if (zufall() % 2) text[zufall() % text.size()] = static_cast<char>(zufall());
    stuecke.clear();
    for (size_t i = 0; i < text.size();) {
      stuecke.push_back(std::min<size_t>(text.size() - i, 1 + zufall() % (zufall() % 2 ? 5 : 300)));
      i += stuecke.back();
    }
    const bool erwartet = ModellUtf8(text);
    for (const Utf8Pruefung& u : pruefungen) {
      MitVerfahren mit(u.verfahren);
      Utf8Dekodierer d(true);
      bool gut = true;
      size_t i = 0;
      for (size_t k = 0; k < stuecke.size() && gut; i += stuecke[k++])
        gut = d.Pruefe(reinterpret_cast<const uint8_t*>(text.data()) + i, stuecke[k], IstUtf8);
      if (gut) gut = d.Abschliessen([](char16_t) {});
      ASSERT_EQ(gut, erwartet) << "Verfahren " << static_cast<int>(u.verfahren) << ", Fall "
                               << fall;
    }
  }
}

}  // namespace
}  // namespace zk
