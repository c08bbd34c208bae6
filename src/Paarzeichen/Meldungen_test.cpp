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

}  // namespace
}  // namespace zk
