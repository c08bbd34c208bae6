// The byte map alone: the bytes of the units are given as the decoder gives
// them, and every index and every kept place must have the byte that the
// sum of the widths before it says.
#include "Bytestellen.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>

namespace zk {
namespace {

// Widths of units in a row: a pattern repeated up to n units. Width 0 is the
// second unit of a surrogate pair (after a unit of 4 bytes).
std::vector<uint8_t> Breiten(const std::vector<uint8_t>& muster, size_t n) {
  std::vector<uint8_t> b(n);
  for (size_t i = 0; i < n; ++i) b[i] = muster[i % muster.size()];
  return b;
}

// The byte of each unit, counted plainly from `anfang`.
std::vector<uint64_t> Erwartet(uint64_t anfang, const std::vector<uint8_t>& breiten) {
  std::vector<uint64_t> e(breiten.size() + 1);
  e[0] = anfang;
  for (size_t i = 0; i < breiten.size(); ++i) e[i + 1] = e[i] + breiten[i];
  return e;
}

// Feeds the widths in pieces of `happen` units as the scan does (Groesse,
// Breiten, Hinzu).
void Fuellen(Bytestellen& b, const std::vector<uint8_t>& breiten, size_t happen) {
  b.Groesse(breiten.size());
  for (size_t von = 0; von < breiten.size(); von += happen) {
    const size_t bis = std::min(breiten.size(), von + happen);
    std::memcpy(b.Breiten(von), breiten.data() + von, bis - von);
    b.Hinzu(von, bis);
  }
}

struct Fall {
  const char* name;
  std::vector<uint8_t> muster;
  size_t n, happen;
  uint64_t anfang;
};

TEST(Bytestellen, JederIndexHatDieSummeDerBreitenDavor) {
  const Fall faelle[] = {
      {"ASCII", {1}, 300, 300, 0},
      {"Marke davor", {1}, 130, 7, 3},
      {"zwei Bytes", {2}, 200, 64, 0},
      {"gemischt", {1, 2, 3, 1, 1}, 333, 50, 3},
      {"Surrogatpaare", {4, 0, 1}, 257, 1, 0},
      {"an der Grenze von 64", {3, 1}, 128, 64, 0},
      {"ein Block weniger eins", {2, 1, 3}, 63, 63, 10},
      {"über 4 GiB", {2, 1}, 190, 33, uint64_t{5} << 32},
  };
  for (const Fall& f : faelle) {
    SCOPED_TRACE(f.name);
    const std::vector<uint8_t> breiten = Breiten(f.muster, f.n);
    const std::vector<uint64_t> erwartet = Erwartet(f.anfang, breiten);
    Bytestellen b;
    b.Anfang(f.anfang);
    Fuellen(b, breiten, f.happen);
    for (size_t i = 0; i <= f.n; ++i) {
      ASSERT_EQ(b.Byte(i), erwartet[i]) << "Index " << i;
      ASSERT_EQ(b.Byte(uint64_t{i} + 1000, 1000), erwartet[i]) << "Stelle " << i + 1000;
    }
  }
}

// The buffer moves on twice; the places asked for keep their bytes, those
// in the buffer have theirs from the widths moved with it.
TEST(Bytestellen, VerschiebenBehaeltDieGenanntenStellen) {
  const std::vector<uint8_t> breiten = Breiten({1, 3, 2, 4, 0}, 400);
  const std::vector<uint64_t> erwartet = Erwartet(3, breiten);
  Bytestellen b;
  b.Anfang(3);
  Fuellen(b, breiten, 400);

  // Index 0 is place 0; the first 130 go, places 5, 64 and 129 stay needed,
  // and 200, which is kept in the buffer anyway.
  const std::vector<uint64_t> stellen1 = {129, 5, 64, 200, 64};
  b.Verschieben(130, 400, 0, [&](auto merke) {
    for (uint64_t s : stellen1) merke(s);
  });
  for (uint64_t s : stellen1) EXPECT_EQ(b.Byte(s, 130), erwartet[s]) << "Stelle " << s;
  for (size_t i = 0; i + 130 <= 400; ++i)
    ASSERT_EQ(b.Byte(i), erwartet[i + 130]) << "Index " << i;

  // Then 100 more go; of the places before only 64 is still needed, and a
  // place that was in the buffer until now, 150.
  const std::vector<uint64_t> stellen2 = {64, 150};
  b.Verschieben(100, 270, 130, [&](auto merke) {
    for (uint64_t s : stellen2) merke(s);
  });
  for (uint64_t s : stellen2) EXPECT_EQ(b.Byte(s, 230), erwartet[s]) << "Stelle " << s;
  for (size_t i = 0; i + 230 <= 400; ++i)
    ASSERT_EQ(b.Byte(i), erwartet[i + 230]) << "Index " << i;

  // Units added after the move go on from the byte after the last.
  b.Groesse(200);
  std::memset(b.Breiten(170), 2, 10);
  b.Hinzu(170, 180);
  for (size_t i = 0; i <= 10; ++i) EXPECT_EQ(b.Byte(170 + i), erwartet[400] + 2 * i);
}

// The map of the whole text: with a fixed width each place is its multiple
// after the mark, whatever the buffer; with width 0 the Bytestellen say.
TEST(Bytekarte, FesteBreiteOderBytestellen) {
  struct Breitenfall {
    unsigned breite;
    uint64_t marke, stelle, basis, byte;
  };
  const Breitenfall faelle[] = {
      {1, 0, 0, 0, 0},       {1, 3, 10, 7, 13},
      {2, 2, 10, 0, 22},     {2, 2, uint64_t{3} << 32, 5, (uint64_t{3} << 33) + 2},
  };
  for (const Breitenfall& f : faelle) {
    Bytekarte k;
    EXPECT_FALSE(k.Nachlesbar());
    k.Nachlesbar(f.marke, f.breite);
    EXPECT_TRUE(k.Nachlesbar());
    EXPECT_FALSE(k.Breitenweise());
    EXPECT_EQ(k.Byte(f.stelle, f.basis), f.byte) << f.breite << " " << f.stelle;
  }
  Bytekarte k;
  k.Nachlesbar(3, 0);
  EXPECT_TRUE(k.Breitenweise());
  const std::vector<uint8_t> breiten = Breiten({2, 1}, 10);
  Fuellen(k.stellen, breiten, 10);
  for (size_t i = 0; i <= 10; ++i) EXPECT_EQ(k.Byte(100 + i, 100), Erwartet(3, breiten)[i]);
}

}  // namespace
}  // namespace zk
