#include "Stueckfenster.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zk {
namespace {

// Pieces of at least 1,000 bytes, the largest 8,000, for 500 log bytes each.
constexpr size_t kKlein = 1000, kAusgabe = 500;

TEST(Stueckfenster, GroesseNachDerDichteDerLogzeilen) {
  const Stueckfenster f(1u << 30, 0, kKlein, 8, kAusgabe);
  const struct {
    uint64_t gelesen, zeilen, groesse;
  } faelle[] = {
      {0, 0, kKlein},                    // at first small
      {8 * kKlein - 1, 0, kKlein},       // until eight small ones are read
      {8 * kKlein, 0, 8 * kKlein},       // no findings: the largest
      {8 * kKlein, 1, 8 * kKlein},       // few: capped at the largest
      {8000, 2000, 2000},                // 500 log bytes in 2,000 bytes of the file
      {8000, 3000, 1334},                // 1,333: made even
      {8000, 8000, kKlein},              // dense: never below the small ones
      {1ull << 40, 1ull << 41, kKlein},  // no overflow of the product
  };
  for (const auto& f_ : faelle) {
    SCOPED_TRACE(std::to_string(f_.gelesen) + " / " + std::to_string(f_.zeilen));
    EXPECT_EQ(f.Groesse(f_.gelesen, f_.zeilen), f_.groesse);
  }
  // The largest piece: eight small ones, at most kGross, at least a small one.
  EXPECT_EQ(Stueckfenster(1, 0, 100 << 10, 8, kAusgabe).Groesste(), Stueckfenster::kGross);
  EXPECT_EQ(Stueckfenster(1, 0, 1u << 20, 8, kAusgabe).Groesste(), size_t{1} << 20);
}

// The pieces follow each other from the text's start (after a mark) to the
// end of the file; the last is told, and then how many there are.
TEST(Stueckfenster, StueckeLueckenlosBisZumEnde) {
  const uint64_t groesse = 3 + 20 * kKlein + 17;
  Stueckfenster f(groesse, 3, kKlein, 4, kAusgabe);
  std::vector<Stueckbytes> stuecke;
  while (!f.Alle()) {
    ASSERT_TRUE(f.Frei(stuecke.size()));  // the turn right behind
    Stueckbytes b;
    // Log lines as dense as one small piece may make: small pieces.
    const uint64_t i = f.Zuteilen(8 * kKlein, 8 * kAusgabe, b);
    ASSERT_EQ(i, stuecke.size());
    stuecke.push_back(b);
    ASSERT_LT(stuecke.size(), 100u);
  }
  ASSERT_EQ(f.Anzahl(), stuecke.size());
  EXPECT_EQ(stuecke.size(), 21u);
  uint64_t bis = 3;
  for (size_t k = 0; k < stuecke.size(); ++k) {
    EXPECT_EQ(stuecke[k].von, bis);
    EXPECT_EQ(stuecke[k].letzter, k + 1 == stuecke.size());
    bis = stuecke[k].bis;
  }
  EXPECT_EQ(bis, groesse);
  EXPECT_EQ(stuecke.back().bis - stuecke.back().von, 17u);
}

// At most `fenster` pieces beyond the turn; none once the text ended.
TEST(Stueckfenster, FensterUndTextende) {
  Stueckfenster f(100 * kKlein, 0, kKlein, 3, kAusgabe);
  Stueckbytes b;
  for (int k = 0; k < 3; ++k) {
    ASSERT_TRUE(f.Frei(0));
    f.Zuteilen(0, 0, b);
  }
  EXPECT_FALSE(f.Frei(0));
  EXPECT_TRUE(f.Frei(1));
  EXPECT_EQ(f.Anzahl(), ~uint64_t{0});
  f.EndeNach(1);  // a U+0000 in piece 1: pieces 0 and 1 are all
  EXPECT_EQ(f.Anzahl(), 2u);
  EXPECT_TRUE(f.Alle());
  EXPECT_FALSE(f.Frei(2));
  f.EndeNach(5);  // a later end changes nothing
  EXPECT_EQ(f.Anzahl(), 2u);
}

}  // namespace
}  // namespace zk
