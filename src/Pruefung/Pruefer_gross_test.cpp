// Files beyond 4 GiB: line numbers and columns past 32 bits. The bytes are
// made piece by piece straight into the check's buffer, so nothing is
// written to disk and no more than a piece is held here.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>

#include "Pruefer.h"
#include "Testhilfen.h"

namespace zk {
namespace {

// Feeds `anzahl` bytes made by `fuelle(ziel, n, stelle)` and then `schluss`.
template <class Fuelle>
std::string Pruefe(uint64_t anzahl, Fuelle fuelle, const std::string& schluss,
                   uint64_t* befunde) {
  static const Utf8Logkodierer log;
  static const Systemcodepage cp = Systemcodepage::Utf8();
  Sammler senke;
  Pruefer p(u'<', u'>', cp, log, senke);
  uint64_t stelle = 0;
  while (stelle < anzahl) {
    size_t platz;
    uint8_t* ziel = p.Puffer(platz);
    const size_t n = static_cast<size_t>(
        std::min<uint64_t>({platz, Grenzen().happen, anzahl - stelle}));
    fuelle(ziel, n, stelle);
    p.Verarbeite(n);
    stelle += n;
  }
  for (size_t i = 0; i < schluss.size();) {
    size_t platz;
    uint8_t* ziel = p.Puffer(platz);
    const size_t n = std::min(platz, schluss.size() - i);
    std::memcpy(ziel, schluss.data() + i, n);
    p.Verarbeite(n);
    i += n;
  }
  p.Abschliessen();
  *befunde = p.Befunde();
  return senke.FBytes;
}

const uint64_t kVierGiB = uint64_t{1} << 32;

// More than 2^32 line ends, then findings on the lines after them.
TEST(PrueferGross, ZeilennummernUeber32Bit) {
  const uint64_t leer = kVierGiB + 4;  // empty lines
  uint64_t befunde = 0;
  const std::string log = Pruefe(
      leer, [](uint8_t* ziel, size_t n, uint64_t) { std::memset(ziel, '\n', n); },
      "a > b\r\n\r\nx <y <z", &befunde);
  EXPECT_EQ(log,
            "Zeile 4.294.967.301, Spalte 3: \">\" statt \"<\" gefunden: \"a > b\"\r\n"
            "Zeile 4.294.967.303, Spalte 6: \"<\" statt \">\" gefunden: \"x <y <z\"\r\n"
            "\"<\" am Ende gefunden ohne abschlie\xC3\x9F" "endes \">\"!\r\n");
  EXPECT_EQ(befunde, 3u);
}

// One line of more than 2^32 units: the finding after the 4 GiB mark has a
// column past 32 bits, and the line is not held whole.
TEST(PrueferGross, SpaltenUeber32Bit) {
  // "abcd " again and again, ending with a whole word and its blank.
  const uint64_t woerter = kVierGiB / 5 + 200;
  std::string muster;
  while (muster.size() < Grenzen().happen + 5) muster += "abcd ";
  uint64_t befunde = 0;
  const std::string log = Pruefe(
      woerter * 5,
      [&](uint8_t* ziel, size_t n, uint64_t stelle) {
        std::memcpy(ziel, muster.data() + stelle % 5, n);
      },
      "x > y\r\n<", &befunde);
  const uint64_t spalte = woerter * 5 + 3;
  ASSERT_EQ(spalte, 4294968298u);
  EXPECT_EQ(log,
            "Zeile 1, Spalte 4.294.968.298: \">\" statt \"<\" gefunden: \"abcd x > y\"\r\n"
            "\"<\" am Ende gefunden ohne abschlie\xC3\x9F" "endes \">\"!\r\n");
  EXPECT_EQ(befunde, 2u);
}

}  // namespace
}  // namespace zk
