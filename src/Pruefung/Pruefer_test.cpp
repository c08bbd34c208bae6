// The check of a file as it runs in the program: the bytes go in through
// Puffer/Verarbeite, whole or in small pieces, and the log lines come out
// through a Befundsenke.
#include "Pruefer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "../Blockverfahren/Blockverfahren.h"
#include "../ZkUtils/ZkFehler.h"
#include "Referenz.h"
#include "Testhilfen.h"

namespace zk {
namespace {

struct Ergebnis {
  bool ladefehler = false;
  std::string log;
  bool fehlerhaft = false;
  uint64_t befunde = 0;
  Quelle quelle = Quelle::Utf8Tolerant;
};

const size_t kStuecke[] = {0, 1, 2, 3, 7};  // 0: the whole file at once

// Feeds `datei` to a check in pieces of `stueck` bytes.
Ergebnis PruefeEinmal(const std::string& datei, char16_t auf, char16_t zu, size_t stueck,
                      const Systemcodepage& cp) {
  static const Utf8Logkodierer log;
  Sammler senke;
  Ergebnis e;
  Pruefer p(auf, zu, cp, log, senke);
  try {
    size_t i = 0;
    do {
      size_t platz = 0;
      uint8_t* ziel = p.Puffer(platz);
      EXPECT_GE(platz, 1u);
      size_t n = std::min(datei.size() - i, stueck == 0 ? platz : std::min(platz, stueck));
      std::memcpy(ziel, datei.data() + i, n);
      p.Verarbeite(n);
      i += n;
    } while (i < datei.size());
    p.Abschliessen();
  } catch (const ELadefehler&) {
    e.ladefehler = true;
  }
  // Every portion handed on is whole lines.
  EXPECT_TRUE(senke.ganzeZeilen);
  if (e.ladefehler) return e;
  e.log = senke.FBytes;
  e.fehlerhaft = p.Fehlerhaft();
  e.befunde = p.Befunde();
  e.quelle = p.Erkannt();
  return e;
}

// The same with every way of comparing blocks that the processor offers:
// all give the same result.
Ergebnis Pruefe(const std::string& datei, char16_t auf, char16_t zu, size_t stueck,
                const Systemcodepage& cp = Systemcodepage::Utf8()) {
  const Verfahren vorher = Blockverfahren();
  SetzeBlockverfahren(Verfahren::Skalar);
  Ergebnis e = PruefeEinmal(datei, auf, zu, stueck, cp);
  for (Verfahren v : VerfuegbareVerfahren()) {
    if (v == Verfahren::Skalar) continue;
    SetzeBlockverfahren(v);
    Ergebnis w = PruefeEinmal(datei, auf, zu, stueck, cp);
    EXPECT_EQ(w.ladefehler, e.ladefehler) << "Verfahren " << static_cast<int>(v);
    EXPECT_TRUE(w.log == e.log) << "Verfahren " << static_cast<int>(v) << ":\n"
                                << w.log << "statt\n" << e.log;
    EXPECT_EQ(w.befunde, e.befunde) << "Verfahren " << static_cast<int>(v);
  }
  SetzeBlockverfahren(vorher);
  return e;
}

// ---- the file in its encodings ----

struct Kodierung {
  const char* name;
  std::string (*kodiere)(const Text&);
  Quelle quelle;
};

std::string Utf16(const Text& t, bool le) {
  std::string b = le ? "\xFF\xFE" : "\xFE\xFF";
  for (char16_t c : t) {
    char lo = static_cast<char>(c & 0xFF), hi = static_cast<char>(c >> 8);
    b += le ? lo : hi;
    b += le ? hi : lo;
  }
  return b;
}

const Kodierung kKodierungen[] = {
    {"UTF-8 ohne Marke", [](const Text& t) { return NachUtf8(t); }, Quelle::Utf8Tolerant},
    {"UTF-8 mit Marke", [](const Text& t) { return "\xEF\xBB\xBF" + NachUtf8(t); },
     Quelle::Utf8Streng},
    {"UTF-16LE", [](const Text& t) { return Utf16(t, true); }, Quelle::Utf16LE},
    {"UTF-16BE", [](const Text& t) { return Utf16(t, false); }, Quelle::Utf16BE},
};

std::string Cp1252(const Text& t) {
  std::string b;
  for (char16_t c : t) {
    const auto& tab = Tabelle1252();
    auto it = std::find(tab.begin(), tab.end(), c);
    EXPECT_NE(it, tab.end()) << "kein Zeichen der Codepage: " << static_cast<int>(c);
    b += static_cast<char>(it - tab.begin());
  }
  return b;
}

// ---- the expected log lines ----

// Written with the plain model's helpers (tests/Referenz.h), not with the
// program's number grouping, formatting and encoding.
std::string Befund(uint64_t zeile, uint64_t spalte, const Text& gefunden, const Text& statt,
                   const Text& auszug) {
  return referenz::NachUtf8(u"Zeile " + referenz::Tausenderpunkte(zeile) + u", Spalte " +
                            referenz::Tausenderpunkte(spalte) + u": \"" + gefunden +
                            u"\" statt \"" + statt + u"\" gefunden: \"" + auszug + u"\"") +
         "\r\n";
}

std::string AmEnde(const Text& auf, const Text& zu) {
  return referenz::NachUtf8(u"\"" + auf + u"\" am Ende gefunden ohne abschließendes \"" + zu +
                            u"\"!") +
         "\r\n";
}

std::string Zeilen(std::initializer_list<std::string> z) {
  std::string s;
  for (const auto& t : z) s += t;
  return s;
}

uint64_t AnzahlZeilen(const std::string& log) {
  return static_cast<uint64_t>(std::count(log.begin(), log.end(), '\n'));
}

// Checks one file in every piece size against the expected log.
void PruefeInAllenStuecken(const std::string& datei, char16_t auf, char16_t zu,
                           const std::string& erwartet,
                           const Systemcodepage& cp = Systemcodepage::Utf8()) {
  for (size_t stueck : kStuecke) {
    SCOPED_TRACE("Stuecke von " + std::to_string(stueck) + " Bytes");
    Ergebnis e = Pruefe(datei, auf, zu, stueck, cp);
    ASSERT_FALSE(e.ladefehler);
    EXPECT_EQ(e.log, erwartet);
    EXPECT_EQ(e.befunde, AnzahlZeilen(erwartet));
    EXPECT_EQ(e.fehlerhaft, !erwartet.empty());
  }
}

// The log of the two findings in «<<>>», byte for byte.
TEST(Pruefer, LogzeilenByteFuerByte) {
  const std::string erwartet =
      "Zeile 1, Spalte 2: \"<\" statt \">\" gefunden: \"<<>>\"\r\n"
      "Zeile 1, Spalte 4: \">\" statt \"<\" gefunden: \"<<>>\"\r\n";
  for (const auto& k : kKodierungen) {
    SCOPED_TRACE(k.name);
    PruefeInAllenStuecken(k.kodiere(u"<<>>"), u'<', u'>', erwartet);
    EXPECT_EQ(Pruefe(k.kodiere(u"<<>>"), u'<', u'>', 0).quelle, k.quelle);
  }
  // The end message, with its "ß" in UTF-8.
  EXPECT_EQ(Pruefe("<", u'<', u'>', 0).log,
            "\"<\" am Ende gefunden ohne abschlie\xC3\x9F" "endes \">\"!\r\n");
}

struct Fall {
  const char* name;
  Text text;
  char16_t auf, zu;
  std::string log;
};

std::vector<Fall> Faelle() {
  const Text A = u"<", Z = u">";
  std::vector<Fall> f = {
      {"Verschachtelung", u"<<>>", u'<', u'>',
       Zeilen({Befund(1, 2, A, Z, u"<<>>"), Befund(1, 4, Z, A, u"<<>>")})},
      {"offen bis zum Ende", u"<a <b <c", u'<', u'>',
       Zeilen({Befund(1, 4, A, Z, u"<a <b <c"), Befund(1, 7, A, Z, u"<a <b <c"), AmEnde(A, Z)})},
      {"Paar ueber drei Zeilen", u"<a\r\nb\r\nc>", u'<', u'>', ""},
      {"Ende zuerst", u"x > y <z>", u'<', u'>', Befund(1, 3, Z, A, u"x > y <z>")},
      {"leerer Text", u"", u'<', u'>', ""},
      {"ohne Paarzeichen", u"nur Text\nund mehr\n", u'<', u'>', ""},
      {"Spalte nach ä", u"ä>", u'<', u'>', Befund(1, 2, Z, A, u"ä>")},
      {"Spalte nach astralem Zeichen", u"\U0001F600> \U0001F600<", u'<', u'>',
       Zeilen({Befund(1, 3, Z, A, u"\U0001F600> \U0001F600<"), AmEnde(A, Z)})},
      {"Auszug mit Umlauten", u"Grüße <a <b", u'<', u'>',
       Zeilen({Befund(1, 10, A, Z, u"Grüße <a <b"), AmEnde(A, Z)})},
      {"Auszug mit Anfuehrungszeichen", u"sag \"<\" <", u'<', u'>',
       Zeilen({Befund(1, 9, A, Z, u"sag \"<\" <"), AmEnde(A, Z)})},
      {"Auszug in langer Zeile", u"w1 w2 w3 w4 w5 w6 w7 > w9 w10 w11 w12 w13", u'<', u'>',
       Befund(1, 22, Z, A, u"w6 w7 > w9 w10")},
      {"Tabulator gehoert zum Wort", u"a\tb > c", u'<', u'>', Befund(1, 5, Z, A, u"a\tb > c")},
      {"Einheiten, die Bytes von Zeilenende und Paarzeichen tragen",
       u"\u0a3c\u3c0a\u0d3e\u3e0d\u0a0d>", u'<', u'>',
       Befund(1, 6, Z, A, u"\u0a3c\u3c0a\u0d3e\u3e0d\u0a0d>")},
      {"gleiches Zeichen, ungerade Anzahl", u"\"a\" \"b\"\n\"", u'"', u'"', AmEnde(u"\"", u"\"")},
      {"gleiches Zeichen, gerade Anzahl", u"\"a\" \"b\"\n\"\"", u'"', u'"', ""},
      {"Guillemets", u"«a» » «b «c", u'«', u'»',
       Zeilen({Befund(1, 5, u"»", u"«", u"«a» » «b «c"), Befund(1, 10, u"«", u"»", u"» «b «c"),
               AmEnde(u"«", u"»")})},
      {"Guillemets nach astralem Zeichen", u"\U0001F600»", u'«', u'»',
       Befund(1, 3, u"»", u"«", u"\U0001F600»")},
      {"Zeichen ausserhalb von Latin-1", u"\u2192x\u2190\u2190", u'\u2192', u'\u2190',
       Befund(1, 4, u"\u2190", u"\u2192", u"\u2192x\u2190\u2190")},
      // U+0000 ends the text: nothing after it is looked at.
      {"Textende", Text(u"a>\0>", 4), u'<', u'>', Befund(1, 2, Z, A, u"a>")},
      {"Textende, Paar offen", Text(u"<\0>", 3), u'<', u'>', AmEnde(A, Z)},
      {"Textende mitten in der Zeile", Text(u"> a\0 b c", 8), u'<', u'>', Befund(1, 1, Z, A, u"> a")},
      {"Textende nach Zeilenende", Text(u"x\r\n\0\r\n>", 7), u'<', u'>', ""},
  };
  // Every kind of line end, and runs of them.
  const struct {
    const char16_t* vorher;
    uint64_t zeile;
  } enden[] = {
      {u"x\r", 2},     {u"x\n", 2},     {u"x\r\n", 2},     {u"x\n\r", 3},
      {u"x\r\r", 3},   {u"x\n\n", 3},   {u"x\r\n\r\n", 3}, {u"x\r\n\n", 3},
      {u"x\r\r\n", 3}, {u"\r\n", 2},    {u"\n\r\n\r", 4},  {u"a\rb\nc\r\nd\n\r", 6},
  };
  for (const auto& e : enden)
    f.push_back({"Zeilenenden", Text(e.vorher) + u"> <", u'<', u'>',
                 Zeilen({Befund(e.zeile, 1, Z, A, u"> <"), AmEnde(A, Z)})});
  for (const char16_t* ende : {u"\r\n", u"\r", u"\n"}) {
    Text t;
    for (int i = 0; i < 1233; ++i) t += ende;
    f.push_back({"1233 leere Zeilen", t + u">", u'<', u'>', Befund(1234, 1, Z, A, u">")});
  }
  return f;
}

TEST(Pruefer, FaelleInJederKodierungUndStueckelung) {
  for (const Fall& f : Faelle()) {
    for (const auto& k : kKodierungen) {
      SCOPED_TRACE(std::string(f.name) + ", " + k.name);
      PruefeInAllenStuecken(k.kodiere(f.text), f.auf, f.zu, f.log);
    }
  }
}

// The log with every line number one higher.
std::string EineZeileTiefer(const std::string& log) {
  std::string aus;
  size_t i = 0;
  while (i < log.size()) {
    size_t ende = log.find("\r\n", i) + 2;
    std::string z = log.substr(i, ende - i);
    if (z.compare(0, 6, "Zeile ") == 0) {
      size_t komma = z.find(',');
      std::string ziffern;
      for (size_t j = 6; j < komma; ++j)
        if (z[j] != '.') ziffern += z[j];
      z = "Zeile " + referenz::NachUtf8(referenz::Tausenderpunkte(std::stoull(ziffern) + 1)) +
          z.substr(komma);
    }
    aus += z;
    i = ende;
  }
  return aus;
}

// The same cases behind a first line of many lengths, so that findings,
// line ends, U+0000 and the sequences of every encoding fall on every place
// of the blocks the scan compares at once.
TEST(Pruefer, FaelleUeberBlockgrenzen) {
  for (const Fall& f : Faelle()) {
    const std::string log = EineZeileTiefer(f.log);
    // A block holds 64 bytes: 32 units of UTF-16, and the mark comes first.
    for (size_t vorlauf : {0, 29, 30, 31, 32, 59, 60, 61, 62, 63, 126}) {
      const Text text = Text(vorlauf, u'x') + u"\n" + f.text;
      for (const auto& k : kKodierungen) {
        SCOPED_TRACE(std::string(f.name) + ", " + k.name + ", erste Zeile " +
                     std::to_string(vorlauf));
        const std::string datei = k.kodiere(text);
        for (size_t stueck : {size_t{0}, size_t{7}}) {
          if (stueck != 0 && vorlauf != 30 && vorlauf != 61) continue;
          Ergebnis e = Pruefe(datei, f.auf, f.zu, stueck);
          ASSERT_FALSE(e.ladefehler);
          ASSERT_EQ(e.log, log) << "Stuecke von " << stueck;
        }
      }
    }
  }
}

// The excerpt rule's examples and edge cases as the check writes them: the
// character at the column, there alone in the file, is taken as the closing
// one, so that the finding is there.
TEST(Pruefer, AuszuegeDerBeispiele) {
  const struct {
    Text zeile;
    uint64_t spalte;
    Text auszug;
  } beispiele[] = {
      {u"a < b", 3, u"a < b"},
      {u"if (x > y) then z", 7, u"if (x > y) then"},
      {u"w1 w2 w3 w4 w5 w6 w7 w8 w<9 w10", 26, u"w8 w<9 w10"},
      {u"w1 w2 w3 w4 w5 w6 w7 w8 <9 w10", 25, u"w7 w8 <9 w10"},
      {u"a b c d e f g h i > j k l m", 19, u"h i > j k"},
      {u"   <a b c d e f g", 4, u"<a b c d e"},
      {u"a  b  c  d  e  f  g", 7, u"a  b  c  d  e"},
      {u"\tx\t \t<\t \t", 6, u"x\t \t<"},
      // A tab belongs to its word; only the ends of the excerpt are trimmed.
      {u"a\tb c d e f g h", 3, u"a\tb c d e f"},
      {u"x y\t<z w", 5, u"x y\t<z w"},
      {u"\tfrei <a b c d e f", 7, u"frei <a b c d"},
      // A column past the last word start: the last two words.
      {u"a b c d e f g>", 14, u"f g>"},
      {u"a b c d e f g>   ", 14, u"f g>"},
      {u"eins", 3, u"eins"},
      // A single word before the column: the excerpt starts at it.
      {u"<x y", 1, u"<x y"},
      {u"ab<", 3, u"ab<"},
      // Exactly five and six words from the start of the excerpt.
      {u"a b c d e", 1, u"a b c d e"},
      {u"a b c d e f", 1, u"a b c d e"},
      {u"a b c d e f", 3, u"a b c d e"},
      {u"a b c d e f", 5, u"a b c d e"},
      {u"a b c d e f", 7, u"b c d e f"},
      // Runs of spaces inside stay as they are.
      {u"a   b", 5, u"a   b"},
  };
  for (const auto& b : beispiele) {
    const char16_t zu = b.zeile[b.spalte - 1];
    ASSERT_EQ(std::count(b.zeile.begin(), b.zeile.end(), zu), 1) << NachUtf8(b.zeile);
    for (const char16_t auf : {u'\u2192', u'~'}) {
      const std::string erwartet = Befund(3, b.spalte, Text(1, zu), Text(1, auf), b.auszug);
      for (const auto& k : kKodierungen) {
        SCOPED_TRACE(NachUtf8(b.zeile) + ", " + k.name);
        const std::string datei = k.kodiere(u"erste\r\n\r\n" + b.zeile + u"\r\nletzte");
        EXPECT_EQ(Pruefe(datei, auf, zu, 0).log, erwartet);
        EXPECT_EQ(Pruefe(datei, auf, zu, 1).log, erwartet);
      }
    }
  }
}

// Many findings on one long line: their log lines do not wait for the end
// of the line, and columns and excerpts stay right.
TEST(Pruefer, VieleBefundeInEinerZeile) {
  Text zeile;
  for (int i = 0; i < 1500; ++i) zeile += i % 7 == 3 ? u"\U0001F600> " : i % 5 == 0 ? u"ä> w " : u"> ";
  zeile += u"ende";
  std::string erwartet;
  referenz::Wortanfaenge w;
  for (size_t j = 0; j < zeile.size(); ++j)
    if (zeile[j] == u'>')
      erwartet += Befund(2, j + 1, u">", u"<", referenz::Fundstelle(zeile, j + 1, w));
  for (const auto& k : kKodierungen) {
    for (size_t stueck : {0, 1, 7}) {
      SCOPED_TRACE(std::string(k.name) + ", Stuecke von " + std::to_string(stueck));
      Ergebnis e = Pruefe(k.kodiere(u"erste Zeile\n" + zeile + u"\r\nletzte"), u'<', u'>', stueck);
      ASSERT_FALSE(e.ladefehler);
      EXPECT_EQ(e.befunde, 1500u);
      ASSERT_EQ(e.log, erwartet);
    }
  }
}

// A senke that keeps only the size of the largest handing-on.
class Groessensammler : public Befundsenke {
 public:
  void Anhaengen(const std::string& zeilen) override {
    FGroesste = std::max(FGroesste, zeilen.size());
    FGesamt += zeilen.size();
  }
  size_t FGroesste = 0, FGesamt = 0;
};

// Findings with long excerpts leave in portions while the piece is still
// being scanned: a short file whose every unit is a finding with the whole
// line as its excerpt does not gather its whole log in one text.
TEST(Pruefer, LogzeilenGehenPortionsweiseHinaus) {
  static const Utf8Logkodierer log;
  const size_t n = 3000;
  const size_t zeilenlaenge = Befund(1, n, u">", u"<", Text(n, u'>')).size();
  for (const auto& k : kKodierungen) {
    SCOPED_TRACE(k.name);
    const std::string datei = k.kodiere(Text(n, u'>') + u"\n");
    Groessensammler senke;
    Pruefer p(u'<', u'>', Systemcodepage::Utf8(), log, senke);
    size_t platz;
    uint8_t* ziel = p.Puffer(platz);
    ASSERT_GE(platz, datei.size());
    std::memcpy(ziel, datei.data(), datei.size());
    p.Verarbeite(datei.size());
    p.Abschliessen();
    EXPECT_EQ(p.Befunde(), n);
    EXPECT_GE(senke.FGesamt, n * (zeilenlaenge - 4));
    EXPECT_LE(senke.FGroesste, (64u << 10) + zeilenlaenge);
  }
}

// A sink that is full after its first portion.
class VolleSenke : public Befundsenke {
 public:
  void Anhaengen(const std::string& zeilen) override {
    FNachVoll += FAufrufe > 0 ? 1 : 0;
    ++FAufrufe;
    FBytes += zeilen;
  }
  bool Voll() const override { return FAufrufe > 0; }
  int FAufrufe = 0, FNachVoll = 0;
  std::string FBytes;
};

// Once the sink keeps nothing more, the check runs to its end and counts
// every finding, but hands on no more lines; the end message still comes.
// Also for excerpts read again from the file.
TEST(Pruefer, VolleSenkeBekommtNichtsMehr) {
  static const Utf8Logkodierer log;
  // 3.000 findings whose excerpt is their whole line of 3.000 bytes, then
  // one whose excerpt is a line of 3 MiB.
  const std::string datei = std::string(3000, '>') + "\n<<" + std::string(3u << 20, 'x');
  for (bool nachlesen : {false, true}) {
    SCOPED_TRACE(nachlesen);
    VolleSenke senke;
    Speichernachleser leser(reinterpret_cast<const uint8_t*>(datei.data()), datei.size());
    Pruefer p(u'<', u'>', Systemcodepage::Utf8(), log, senke, nachlesen ? &leser : nullptr);
    for (size_t i = 0; i < datei.size();) {
      size_t platz;
      uint8_t* ziel = p.Puffer(platz);
      const size_t n = std::min({platz, Grenzen().happen, datei.size() - i});
      std::memcpy(ziel, datei.data() + i, n);
      p.Verarbeite(n);
      i += n;
    }
    p.Abschliessen();
    EXPECT_EQ(p.Befunde(), 3002u);
    EXPECT_TRUE(p.Fehlerhaft());
    EXPECT_EQ(senke.FAufrufe, 2);  // the first portion, then the end message
    EXPECT_EQ(senke.FNachVoll, 1);
    EXPECT_LE(senke.FBytes.size(), (64u << 10) + 3100);
    EXPECT_EQ(senke.FBytes.substr(senke.FBytes.size() - 48),
              "\"<\" am Ende gefunden ohne abschließendes \">\"!\r\n");
  }
}

// A line longer than the pieces the program reads, with findings at its
// start, in its middle and at its end.
TEST(Pruefer, ZeileLaengerAlsEinStueck) {
  const size_t n = 700000;
  const Text zeile = u">" + Text(n, u'x') + u" > " + Text(n, u'y') + u" <<";
  const std::string erwartet = Zeilen({
      Befund(2, 1, u">", u"<", zeile),
      Befund(2, n + 3, u">", u"<", zeile),
      Befund(2, 2 * n + 7, u"<", u">", Text(n, u'y') + u" <<"),
      AmEnde(u"<", u">"),
  });
  for (const auto& k : kKodierungen) {
    const std::string datei = k.kodiere(u"a\n" + zeile + u"\r\nz");
    for (size_t stueck : {size_t{0}, Grenzen().happen, size_t{65537}}) {
      SCOPED_TRACE(std::string(k.name) + ", Stuecke von " + std::to_string(stueck));
      Ergebnis e = Pruefe(datei, u'<', u'>', stueck);
      ASSERT_FALSE(e.ladefehler);
      EXPECT_EQ(e.befunde, 4u);
      ASSERT_TRUE(e.log == erwartet) << e.log.size() << " Bytes statt " << erwartet.size();
    }
  }
}

// ---- bytes scanned where they stand ----

// Feeds `datei` as the check in pieces does: its first bytes copied (the
// mark is told by them), the rest through UebernehmenVorort, cut after every
// line end and after every `stueck` bytes, with the file read again and a
// scan fed `pruefstueck` units at most (small: long lines are followed and
// cut). The bytes after the file, which the scan may read but never takes,
// are pair characters, line ends and U+0000. With `ungerade` the file
// begins at an odd address: a byte of UTF-16 left over from one piece then
// stands at an even one, where the next piece must not be scanned in place.
Ergebnis PruefeVorOrt(const std::string& datei, char16_t auf, char16_t zu, size_t stueck,
                      size_t pruefstueck, bool ungerade = false) {
  static const Utf8Logkodierer log;
  std::string puffer = std::string(ungerade ? 1 : 0, ' ') + datei;
  for (size_t k = 0; k < grenzen::kVorortRand; ++k) puffer += "<>\r\n\0\n\r"[k % 7];
  const auto* p = reinterpret_cast<const uint8_t*>(puffer.data()) + (ungerade ? 1 : 0);
  Speichernachleser leser(p, datei.size());
  Sammler senke;
  Ergebnis e;
  Pruefer pruefer(auf, zu, Systemcodepage::Utf8(), log, senke, &leser,
                  Grenzen().HappenBis(pruefstueck));
  const bool utf16 = datei.size() >= 2 && (datei.compare(0, 2, "\xFF\xFE") == 0 ||
                                           datei.compare(0, 2, "\xFE\xFF") == 0);
  try {
    size_t i = std::min<size_t>(datei.size(), utf16 ? 2 : 3);
    bool weiter = pruefer.Uebernehmen(p, i);
    while (weiter && i < datei.size()) {
      size_t j = std::min(datei.size(), i + stueck);
      for (size_t k = i; k < j; ++k) {
        // After a line end, in units of the file's width.
        if (utf16 ? (k % 2 == 1 && (datei[k] == '\n' || datei[k - 1] == '\n') &&
                     (datei[k] == 0 || datei[k - 1] == 0))
                  : datei[k] == '\n') {
          j = k + 1;
          break;
        }
      }
      weiter = pruefer.UebernehmenVorort(p + i, j - i);
      i = j;
    }
    pruefer.Abschliessen();
  } catch (const ELadefehler&) {
    e.ladefehler = true;
  }
  EXPECT_TRUE(senke.ganzeZeilen);
  EXPECT_FALSE(leser.ausserhalb);
  if (e.ladefehler) return e;
  e.log = senke.FBytes;
  e.befunde = pruefer.Befunde();
  return e;
}

// The cases in every encoding and every block method, scanned where they
// stand, give the logs the copied scan gives.
TEST(Pruefer, FaelleVorOrt) {
  const Verfahren vorher = Blockverfahren();
  for (Verfahren v : VerfuegbareVerfahren()) {
    SetzeBlockverfahren(v);
    for (const Fall& f : Faelle()) {
      for (const auto& k : kKodierungen) {
        // Pieces of 3 bytes also with the file at an odd address.
        const struct {
          size_t stueck;
          bool ungerade;
        } schnitte[] = {{1, false}, {3, false}, {1000, false}, {3, true}};
        for (const auto& s : schnitte) {
          SCOPED_TRACE(std::string(f.name) + ", " + k.name + ", Stuecke von " +
                       std::to_string(s.stueck) + (s.ungerade ? " ab ungerader Adresse" : "") +
                       ", Verfahren " + std::to_string(static_cast<int>(v)));
          const Ergebnis e =
              PruefeVorOrt(k.kodiere(f.text), f.auf, f.zu, s.stueck, 64, s.ungerade);
          ASSERT_FALSE(e.ladefehler);
          EXPECT_EQ(e.log, f.log);
          EXPECT_EQ(e.befunde, AnzahlZeilen(f.log));
        }
      }
    }
  }
  SetzeBlockverfahren(vorher);
}

// Long lines with many findings, followed and cut while they are scanned in
// place, and an odd byte at the end of UTF-16: the same log as the copied
// scan; a load failure in UTF-8 with its mark as well.
TEST(Pruefer, LangeZeilenVorOrt) {
  Text zeile;
  for (int i = 0; i < 6000; ++i)
    zeile += i % 11 == 3 ? u"\U0001F600> " : i % 5 == 0 ? u"ä<< w " : i % 3 ? u"wort " : u"> ";
  // A word longer than what is kept of a line, in a line followed while it
  // is scanned in place (beyond kSchritt units): its excerpt is read again.
  const Text wort = u"vor >" + Text(Grenzen().schritt + 3000, u'x') + u" b > c <";
  const Text text =
      u"erste Zeile\n" + wort + u"\n" + zeile + u"\r\n" + zeile + u"\r" + wort + u"\rletzte <";
  for (const auto& k : kKodierungen) {
    std::string datei = k.kodiere(text);
    const Ergebnis soll = Pruefe(datei, u'<', u'>', 0);
    ASSERT_FALSE(soll.ladefehler);
    for (size_t stueck : {100, 5000, 1000000}) {
      SCOPED_TRACE(std::string(k.name) + ", Stuecke von " + std::to_string(stueck));
      const Ergebnis e = PruefeVorOrt(datei, u'<', u'>', stueck, 64);
      ASSERT_FALSE(e.ladefehler);
      EXPECT_EQ(e.befunde, soll.befunde);
      ASSERT_TRUE(e.log == soll.log) << e.log.size() << " Bytes statt " << soll.log.size();
    }
    if (k.quelle == Quelle::Utf16LE || k.quelle == Quelle::Utf16BE) {
      const Ergebnis ungerade = Pruefe(datei + "x", u'<', u'>', 0);
      const Ergebnis e = PruefeVorOrt(datei + "x", u'<', u'>', 100000, 64);
      EXPECT_EQ(e.ladefehler, ungerade.ladefehler);
      EXPECT_TRUE(e.log == ungerade.log);
    }
    if (k.quelle == Quelle::Utf8Streng) {
      EXPECT_TRUE(PruefeVorOrt(datei + "\xC3", u'<', u'>', 100000, 64).ladefehler);
      EXPECT_TRUE(PruefeVorOrt(datei.substr(0, 5000) + "\xFF" + datei.substr(5000), u'<', u'>',
                               100000, 64)
                      .ladefehler);
    }
  }
}

// A byte-order mark alone, or no bytes at all, is a correct file.
TEST(Pruefer, LeereDateiUndNurMarke) {
  const struct {
    std::string datei;
    Quelle quelle;
  } faelle[] = {{"", Quelle::Utf8Tolerant},
                {"\xEF\xBB\xBF", Quelle::Utf8Streng},
                {"\xFF\xFE", Quelle::Utf16LE},
                {"\xFE\xFF", Quelle::Utf16BE}};
  for (const auto& f : faelle) {
    for (size_t stueck : kStuecke) {
      SCOPED_TRACE(std::to_string(f.datei.size()) + " Bytes in Stuecken von " +
                   std::to_string(stueck));
      Ergebnis e = Pruefe(f.datei, u'<', u'>', stueck);
      EXPECT_FALSE(e.ladefehler);
      EXPECT_EQ(e.log, "");
      EXPECT_FALSE(e.fehlerhaft);
      EXPECT_EQ(e.quelle, f.quelle);
    }
  }
}

// UTF-16: an odd last byte is ignored, but a mark followed by a single byte
// is not a text.
TEST(Pruefer, Utf16UngeradesLetztesByte) {
  const std::string befund = Befund(1, 1, u">", u"<", u">");
  for (size_t stueck : kStuecke) {
    SCOPED_TRACE(stueck);
    EXPECT_EQ(Pruefe(std::string("\xFF\xFE>\x00<", 5), u'<', u'>', stueck).log, befund);
    EXPECT_EQ(Pruefe(std::string("\xFE\xFF\x00><", 5), u'<', u'>', stueck).log, befund);
    EXPECT_EQ(Pruefe(std::string("\xFF\xFE>\x00\x0D\x00\x0A", 7), u'<', u'>', stueck).log, befund);
    EXPECT_FALSE(Pruefe(std::string("\xFF\xFE>\x00\x0D", 5), u'<', u'>', stueck).ladefehler);
    // A lone surrogate is a column of its own and goes to the log as U+FFFD.
    EXPECT_EQ(Pruefe(Utf16(Text{0xD800, u'>', u' ', 0xDC00}, true), u'<', u'>', stueck).log,
              "Zeile 1, Spalte 2: \">\" statt \"<\" gefunden: \"\xEF\xBF\xBD> \xEF\xBF\xBD\"\r\n");
    EXPECT_EQ(Pruefe(Utf16(Text{0xDC00, 0xD800, u'»'}, false), u'«', u'»', stueck).log,
              Befund(1, 3, u"»", u"«", Text{0xDC00, 0xD800, u'»'}));
    for (const char* datei : {"\xFF\xFE<", "\xFE\xFF<", "\xFF\xFE\x00", "\xFE\xFF\xFF"}) {
      EXPECT_TRUE(Pruefe(std::string(datei, 3), u'<', u'>', stueck).ladefehler);
      EXPECT_TRUE(Pruefe(std::string(datei, 3), u'«', u'»', stueck).ladefehler);
    }
  }
}

// After the UTF-8 mark every invalid sequence fails the load, wherever it
// stands: also after a U+0000 and in the last byte.
TEST(Pruefer, Utf8MitMarkeStreng) {
  const std::string schlecht[] = {
      "\xC0\xAF",         // overlong
      "\xE0\x80\xBC",     // overlong "<"
      "\xED\xA0\x80",     // surrogate
      "\xED\xBF\xBF",     // surrogate
      "\xF4\x90\x80\x80",  // above U+10FFFF
      "\xF5\x80\x80\x80",
      "\x80",             // continuation alone
      "\xFF",
      "\xE2\x82",         // cut off
      "\xF0\x9F\x98",
  };
  const std::string vorher[] = {"", "ok ", std::string("a <\0 b ", 7), "Zeile\r\n\r"};
  for (const std::string& s : schlecht) {
    for (const std::string& v : vorher) {
      for (const std::string& nachher : {std::string(), std::string(" >"), std::string("\r\n")}) {
        const std::string text = v + s + nachher;
        SCOPED_TRACE(NachUtf8(AusBytesVerlustfrei(text)));
        for (size_t stueck : kStuecke) {
          EXPECT_TRUE(Pruefe("\xEF\xBB\xBF" + text, u'<', u'>', stueck).ladefehler) << stueck;
          if (stueck < 2) {
            EXPECT_TRUE(Pruefe("\xEF\xBB\xBF" + text, u'«', u'»', stueck).ladefehler) << stueck;
          }
        }
        // Without the mark the same bytes are read.
        EXPECT_FALSE(Pruefe(text, u'<', u'>', 0).ladefehler);
        EXPECT_FALSE(Pruefe(text, u'«', u'»', 0).ladefehler);
      }
    }
    // Behind valid text of many lengths, so that the bad bytes fall on the
    // places before, at and after the end of a block.
    const std::string gut[] = {"x", "\xC3\xA4", "\xE2\x82\xAC", "\xF0\x9F\x98\x80", "\n"};
    std::string vorlauf;
    for (size_t i = 0; vorlauf.size() < 136; ++i) {
      vorlauf += gut[i % 5];
      const size_t l = vorlauf.size() + 3;  // the mark comes first
      if (!(l >= 56 && l <= 72) && !(l >= 120 && l <= 136)) continue;
      const std::string text = vorlauf + s + "x";
      SCOPED_TRACE(NachUtf8(AusBytesVerlustfrei(text)));
      EXPECT_TRUE(Pruefe("\xEF\xBB\xBF" + text, u'<', u'>', 0).ladefehler);
      EXPECT_TRUE(Pruefe("\xEF\xBB\xBF" + text, u'<', u'>', 7).ladefehler);
      EXPECT_TRUE(Pruefe("\xEF\xBB\xBF" + text, u'«', u'»', 0).ladefehler);
      EXPECT_FALSE(Pruefe("\xEF\xBB\xBF" + vorlauf + "x", u'<', u'>', 0).ladefehler);
    }
  }
}

// Without a mark every invalid sequence is one U+FFFD by the rule of
// maximal subparts: the columns after it show how many.
TEST(Pruefer, Utf8OhneMarkeMaximaleTeile) {
  const struct {
    std::string vorher;
    uint64_t einheiten;  // units that the bytes before the finding decode to
    Text auszug;         // the excerpt before the finding
  } faelle[] = {
      {"\xE0\x80", 2, u"\ufffd\ufffd"},
      {"\xF0\x9F\x98", 1, u"\ufffd"},
      {"\xE2\x82", 1, u"\ufffd"},
      {"\xC0\xAF", 2, u"\ufffd\ufffd"},
      {"\xED\xA0\x80", 3, u"\ufffd\ufffd\ufffd"},
      {"\xF4\x90\x80\x80", 4, u"\ufffd\ufffd\ufffd\ufffd"},
      {"\xF1\x80\x80\xE1\x80\xC2", 3, u"\ufffd\ufffd\ufffd"},
      {"\xC3\xA4\xFF\xC3\xA4", 3, u"ä\ufffdä"},
      {"\xF0\x9F\x98\x80\xF0\x9F\x98", 3, u"\U0001F600\ufffd"},
  };
  for (const auto& f : faelle) {
    SCOPED_TRACE(NachUtf8(AusBytesVerlustfrei(f.vorher)));
    PruefeInAllenStuecken(f.vorher + ">", u'<', u'>',
                          Befund(1, f.einheiten + 1, u">", u"<", f.auszug + u">"));
    PruefeInAllenStuecken(f.vorher + "\xC2\xBB", u'«', u'»',
                          Befund(1, f.einheiten + 1, u"»", u"«", f.auszug + u"»"));
    // The same text cut off at the end of the file.
    PruefeInAllenStuecken("> " + f.vorher, u'<', u'>',
                          Befund(1, 1, u">", u"<", u"> " + f.auszug));
  }
}

// A single-byte code page for files without a mark: "ä" is one byte and
// one column, a UTF-8 "ä" two.
TEST(Pruefer, EinzelbyteCodepage) {
  const Systemcodepage cp = Systemcodepage::Einzelbyte(Tabelle1252());
  const Text A = u"<", Z = u">";
  PruefeInAllenStuecken(Cp1252(u"ä> € <"), u'<', u'>',
                        Zeilen({Befund(1, 2, Z, A, u"ä> € <"), AmEnde(A, Z)}), cp);
  PruefeInAllenStuecken("\xC3\xA4>", u'<', u'>', Befund(1, 3, Z, A, u"Ã¤>"), cp);
  PruefeInAllenStuecken(Cp1252(u"«a» » ä"), u'«', u'»', Befund(1, 5, u"»", u"«", u"«a» » ä"), cp);
  // A character the code page lacks is never found; the other one is.
  PruefeInAllenStuecken(Cp1252(u"x>ä"), u'\u2192', u'>', Befund(1, 2, Z, u"\u2192", u"x>ä"), cp);
  PruefeInAllenStuecken(Cp1252(u"€ ä > Ÿ\r\n\u0081>‰"), u'‰', u'>',
                        Zeilen({Befund(1, 5, Z, u"‰", u"€ ä > Ÿ"), Befund(2, 2, Z, u"‰", u"\u0081>‰"),
                                AmEnde(u"‰", Z)}),
                        cp);
  // A mark still selects its encoding.
  PruefeInAllenStuecken("\xEF\xBB\xBF\xC3\xA4>", u'<', u'>', Befund(1, 2, Z, A, u"ä>"), cp);
  PruefeInAllenStuecken(Utf16(u"ä>", true), u'<', u'>', Befund(1, 2, Z, A, u"ä>"), cp);
  EXPECT_EQ(Pruefe("x", u'<', u'>', 0, cp).quelle, Quelle::Einzelbyte);

  // A code page in which two bytes give the same character: both are found.
  auto tabelle = Tabelle1252();
  tabelle[0xAB] = u'<';
  const Systemcodepage doppelt = Systemcodepage::Einzelbyte(tabelle);
  PruefeInAllenStuecken("\xAB<a>>", u'<', u'>',
                        Zeilen({Befund(1, 2, A, Z, u"<<a>>"), Befund(1, 5, Z, A, u"<<a>>")}),
                        doppelt);
}


// After the first U+0000 the rest of the file can change nothing, so the
// check says when reading may stop: once the U+0000 has arrived, wherever
// the pieces end, but never for UTF-8 with its mark, where a later invalid
// byte still fails the load.
TEST(Pruefer, TextendeNachDemErstenNullzeichen) {
  const Systemcodepage utf8 = Systemcodepage::Utf8();
  const Systemcodepage cp1252 = Systemcodepage::Einzelbyte(Tabelle1252());
  struct Art {
    const char* name;
    std::string (*kodiere)(const Text&);
    const Systemcodepage& cp;
    char16_t auf, zu;
    Quelle quelle;
    size_t einheit;  // bytes of a code unit
  };
  auto ohneMarke = [](const Text& t) { return NachUtf8(t); };
  auto mitMarke = [](const Text& t) { return "\xEF\xBB\xBF" + NachUtf8(t); };
  auto le = [](const Text& t) { return Utf16(t, true); };
  auto be = [](const Text& t) { return Utf16(t, false); };
  auto einzel = [](const Text& t) { return Cp1252(t); };
  const Art arten[] = {
      {"UTF-8 ohne Marke", ohneMarke, utf8, u'<', u'>', Quelle::Utf8Tolerant, 1},
      {"UTF-8 ohne Marke, dekodiert", ohneMarke, utf8, u'«', u'»', Quelle::Utf8Tolerant, 1},
      {"UTF-8 mit Marke", mitMarke, utf8, u'<', u'>', Quelle::Utf8Streng, 1},
      {"UTF-8 mit Marke, dekodiert", mitMarke, utf8, u'«', u'»', Quelle::Utf8Streng, 1},
      {"Einzelbyte", einzel, cp1252, u'<', u'>', Quelle::Einzelbyte, 1},
      {"UTF-16LE", le, utf8, u'<', u'>', Quelle::Utf16LE, 2},
      {"UTF-16BE", be, utf8, u'«', u'»', Quelle::Utf16BE, 2},
  };
  static const Utf8Logkodierer log;
  for (const Art& art : arten) {
    SCOPED_TRACE(art.name);
    const Text vorher = Text(u"a") + art.zu + u" b";
    const std::string datei = art.kodiere(vorher + Text(1, u'\0') + u"c" + art.zu);
    const size_t null = art.kodiere(vorher).size();  // where the U+0000 begins
    // Where the pieces end, and after which of them the text is over.
    struct Fall {
      const char* name;
      std::vector<size_t> enden;
      std::vector<bool> textende;
    };
    std::vector<Fall> faelle = {
        {"im ersten Stück", {datei.size()}, {true}},
        {"in einem späteren Stück", {null, datei.size()}, {false, true}},
        {"gleich nach dem Nullzeichen", {null, null + art.einheit, datei.size()},
         {false, true, true}},
    };
    if (art.einheit == 2)
      faelle.push_back({"Einheit über zwei Stücke", {null + 1, datei.size()}, {false, true}});
    for (const Fall& f : faelle) {
      SCOPED_TRACE(f.name);
      Sammler senke;
      Pruefer p(art.auf, art.zu, art.cp, log, senke);
      EXPECT_FALSE(p.Textende());
      size_t i = 0;
      for (size_t k = 0; k < f.enden.size(); ++k) {
        size_t platz;
        uint8_t* ziel = p.Puffer(platz);
        ASSERT_GE(platz, f.enden[k] - i);
        std::memcpy(ziel, datei.data() + i, f.enden[k] - i);
        p.Verarbeite(f.enden[k] - i);
        i = f.enden[k];
        EXPECT_EQ(p.Textende(), f.textende[k] && art.quelle != Quelle::Utf8Streng)
            << "nach Stück " << k + 1;
      }
      p.Abschliessen();
      EXPECT_EQ(p.Erkannt(), art.quelle);
      EXPECT_EQ(senke.FBytes, Befund(1, 2, Text(1, art.zu), Text(1, art.auf), vorher));
    }
  }
}

}  // namespace
}  // namespace zk
