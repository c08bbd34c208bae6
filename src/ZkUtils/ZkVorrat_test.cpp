#include "ZkVorrat.h"

#include <gtest/gtest.h>

namespace zk {
namespace {

// Stand-ins for blocks: only their addresses are kept.
char bloecke[Blockvorrat::kFaecher + 2];

TEST(Blockvorrat, GibtDenKleinstenPassendenBlockZurueck) {
  Blockvorrat v{};
  const size_t k = Blockvorrat::kAb;
  ASSERT_TRUE(v.Ablegen(&bloecke[0], 4 * k));
  ASSERT_TRUE(v.Ablegen(&bloecke[1], 2 * k));
  ASSERT_TRUE(v.Ablegen(&bloecke[2], 3 * k));
  size_t g = 0;
  // Fits at least n and at most 2n: for 2k the blocks of 2k, 3k and 4k;
  // the smallest is taken.
  EXPECT_EQ(v.Nehmen(2 * k, g), &bloecke[1]);
  EXPECT_EQ(g, 2 * k);
  // For 1.5k: 3k (2k is given out, 4k more than twice as large).
  EXPECT_EQ(v.Nehmen(k + k / 2, g), &bloecke[2]);
  EXPECT_EQ(g, 3 * k);
  // Nothing of at most twice k is left (4k is larger).
  EXPECT_EQ(v.Nehmen(k, g), nullptr);
  EXPECT_EQ(v.Nehmen(4 * k, g), &bloecke[0]);
  EXPECT_EQ(v.anzahl, 0u);
  EXPECT_EQ(v.bytes, 0u);
}

TEST(Blockvorrat, GrenzenDerGroesseUndDerMenge) {
  struct Fall {
    size_t groesse;
    bool behalten;
  };
  const Fall faelle[] = {{Blockvorrat::kAb - 1, false},
                         {Blockvorrat::kAb, true},
                         {Blockvorrat::kBis, true},
                         {Blockvorrat::kBis + 1, false}};
  for (const Fall& f : faelle) {
    Blockvorrat v{};
    EXPECT_EQ(v.Ablegen(&bloecke[0], f.groesse), f.behalten) << f.groesse;
    size_t g = 0;
    EXPECT_EQ(v.Nehmen(f.groesse, g) != nullptr, f.behalten) << f.groesse;
  }
  // At most kFaecher blocks...
  Blockvorrat v{};
  for (unsigned k = 0; k < Blockvorrat::kFaecher; ++k)
    ASSERT_TRUE(v.Ablegen(&bloecke[k], Blockvorrat::kAb)) << k;
  EXPECT_FALSE(v.Ablegen(&bloecke[Blockvorrat::kFaecher], Blockvorrat::kAb));
  // ...and at most kZusammen bytes.
  Blockvorrat w{};
  size_t zusammen = 0;
  unsigned n = 0;
  while (zusammen + Blockvorrat::kBis <= Blockvorrat::kZusammen) {
    ASSERT_TRUE(w.Ablegen(&bloecke[n++], Blockvorrat::kBis));
    zusammen += Blockvorrat::kBis;
  }
  EXPECT_FALSE(w.Ablegen(&bloecke[n], Blockvorrat::kBis));
  EXPECT_EQ(w.bytes, zusammen);
}

}  // namespace
}  // namespace zk
