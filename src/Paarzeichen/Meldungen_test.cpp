// Number grouping and the excerpt of a finding.
#include "Meldungen.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace zk {
namespace {

std::string U8(const Text& t) { return NachUtf8(t); }

// ---- Tausenderpunkte ----

struct Gruppierung {
  uint64_t zahl;
  const char* text;
};

const Gruppierung kGruppierungen[] = {
    {0, "0"},
    {7, "7"},
    {10, "10"},
    {999, "999"},
    {1000, "1.000"},
    {12345, "12.345"},
    {100000, "100.000"},
    {999999, "999.999"},
    {1000000, "1.000.000"},
    {1234567, "1.234.567"},
    {4294967295u, "4.294.967.295"},
    {4294967296u, "4.294.967.296"},
    {1234567890123ull, "1.234.567.890.123"},
    {10000000000000000000ull, "10.000.000.000.000.000.000"},
    {UINT64_MAX, "18.446.744.073.709.551.615"},
};

TEST(Tausenderpunkte, GruppiertVonRechts) {
  for (const auto& g : kGruppierungen) {
    SCOPED_TRACE(g.zahl);
    EXPECT_EQ(U8(Tausenderpunkte(g.zahl)), g.text);
    char puffer[27 + 8];
    std::memset(puffer, '#', sizeof puffer);
    size_t n = TausenderpunkteAscii(g.zahl, puffer);
    EXPECT_EQ(std::string(puffer, n), g.text);
    // Nothing is written past the result.
    for (size_t i = n; i < sizeof puffer; ++i) EXPECT_EQ(puffer[i], '#') << i;
  }
}

// ---- Fundstelle ----

struct Auszug {
  const char16_t* zeile;
  uint64_t spalte;
  const char16_t* auszug;
};

// The examples of the excerpt rule, and the edge cases of words and columns.
const Auszug kAuszuege[] = {
    {u"a < b", 3, u"a < b"},
    {u"if (x > y) then z", 7, u"if (x > y) then"},
    {u"w1 w2 w3 w4 w5 w6 w7 w8 w<9 w10", 26, u"w8 w<9 w10"},
    {u"w1 w2 w3 w4 w5 w6 w7 w8 <9 w10", 25, u"w7 w8 <9 w10"},
    {u"a b c d e f g h i > j k l m", 19, u"h i > j k"},
    {u"   <a b c d e f g", 4, u"<a b c d e"},
    {u"a  b  c  d  e  f  g", 7, u"a  b  c  d  e"},
    // A tab belongs to its word; only the ends of the excerpt are trimmed.
    {u"a\tb c d e f g h", 3, u"a\tb c d e f"},
    {u"x y\t<z w", 5, u"x y\t<z w"},
    {u"\tfrei <a b c d e f", 7, u"frei <a b c d"},
    // Column past the last word start: the last two words.
    {u"a b c d e f g", 14, u"f g"},
    {u"a b c d e f g   ", 16, u"f g"},
    {u"eins", 3, u"eins"},
    // A single word before the column: the excerpt starts at it.
    {u"<x y", 1, u"<x y"},
    {u"ab<", 3, u"ab<"},
    // A line without words is the whole line trimmed.
    {u"", 1, u""},
    {u"     ", 3, u""},
    {u" \t ", 2, u""},  // the tab is a word, trimmed away
    // Exactly five and six words from the start of the excerpt.
    {u"a b c d e", 1, u"a b c d e"},
    {u"a b c d e f", 1, u"a b c d e"},
    {u"a b c d e f", 3, u"a b c d e"},
    {u"a b c d e f", 5, u"a b c d e"},
    {u"a b c d e f", 7, u"b c d e f"},
    // Runs of spaces inside stay as they are.
    {u"a   b", 5, u"a   b"},
};

TEST(Fundstelle, BeispieleUndRandfaelle) {
  for (const auto& f : kAuszuege) {
    SCOPED_TRACE(U8(f.zeile) + " / " + std::to_string(f.spalte));
    EXPECT_EQ(U8(Fundstelle(f.zeile, f.spalte)), U8(f.auszug));
  }
}

// The excerpt as FundstelleBereich gives it for 0-based index f.
Text Bereich(const Text& z, size_t n, bool vollstaendig, size_t f, size_t& ersterWort, bool& ok) {
  size_t a = 0, e = 0;
  ok = FundstelleBereich(z.data(), n, vollstaendig, f, a, e, ersterWort);
  if (!ok) return Text();
  EXPECT_LE(a, e);
  EXPECT_LE(e, n);
  return z.substr(a, e - a);
}

// Every line of up to `laenge` units over 'a', ' ' and '\t'.
std::vector<Text> AlleZeilen(size_t laenge) {
  std::vector<Text> zeilen{Text()};
  std::vector<Text> letzte{Text()};
  for (size_t l = 1; l <= laenge; ++l) {
    std::vector<Text> neu;
    for (const Text& t : letzte)
      for (char16_t c : {u'a', u' ', u'\t'}) neu.push_back(t + c);
    zeilen.insert(zeilen.end(), neu.begin(), neu.end());
    letzte.swap(neu);
  }
  return zeilen;
}

// The incremental form agrees with Fundstelle at every non-space position of
// every line, whether asked afresh or with the first word kept from the
// findings before; on an incomplete line it either waits or gives already
// the excerpt of the complete line.
TEST(Fundstelle, BereichWieFundstelleUeberAlleKurzenZeilen) {
  size_t geprueft = 0;
  for (const Text& z : AlleZeilen(9)) {
    size_t ersterWortFolge = kUnbekannt;
    for (size_t f = 0; f < z.size(); ++f) {
      if (z[f] == u' ') continue;
      const std::string erwartet = U8(Fundstelle(z, f + 1));
      bool ok;
      size_t ersterWort = kUnbekannt;
      Text einzeln = Bereich(z, z.size(), true, f, ersterWort, ok);
      ASSERT_TRUE(ok);
      ASSERT_EQ(U8(einzeln), erwartet) << "Zeile \"" << U8(z) << "\", Index " << f;
      Text folge = Bereich(z, z.size(), true, f, ersterWortFolge, ok);
      ASSERT_EQ(U8(folge), erwartet) << "Folge, Zeile \"" << U8(z) << "\", Index " << f;
      for (size_t n = f + 1; n < z.size(); ++n) {
        size_t w = kUnbekannt;
        Text teil = Bereich(z, n, false, f, w, ok);
        if (ok) {
          ASSERT_EQ(U8(teil), erwartet)
              << "Teil " << n << ", Zeile \"" << U8(z) << "\", Index " << f;
        }
      }
      ++geprueft;
    }
  }
  EXPECT_GT(geprueft, 10000u);
}

// Longer lines with many words: the same agreement, with positions far
// from the line start and excerpts that stop at the sixth word.
TEST(Fundstelle, BereichWieFundstelleInLangenZeilen) {
  uint32_t zufall = 12345;
  auto naechste = [&] {
    zufall = zufall * 1103515245u + 12345u;
    return (zufall >> 16) & 0x7FFF;
  };
  for (int runde = 0; runde < 300; ++runde) {
    Text z;
    size_t laenge = 20 + naechste() % 200;
    for (size_t i = 0; i < laenge; ++i) {
      unsigned r = naechste() % 10;
      z += r < 3 ? u' ' : r == 3 ? u'\t' : r == 4 ? u'<' : static_cast<char16_t>(u'a' + r);
    }
    size_t ersterWort = kUnbekannt;
    for (size_t f = 0; f < z.size(); ++f) {
      if (z[f] == u' ') continue;
      bool ok;
      Text t = Bereich(z, z.size(), true, f, ersterWort, ok);
      ASSERT_TRUE(ok);
      ASSERT_EQ(U8(t), U8(Fundstelle(z, f + 1))) << "Zeile \"" << U8(z) << "\", Index " << f;
    }
  }
}

}  // namespace
}  // namespace zk
