/*
 * Feeds rows of handmade pictures to an Einordner and compares each answer with the expected one.
 * No text is read, so offsets need only be in a plausible order. What a row expects of a piece
 * depends on the pieces before it in that row.
 */
#include "Einordnung.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zk {
namespace {

constexpr uint64_t kKein = Stueckbild::kKein;

// Pictures of pieces as plain values: line starts, the first one, the
// first U+0000, and what the pair characters do before the first line
// start and in all of the piece (Paarwirkung: state after, for closed and
// for open before).
Stueckbild B(uint64_t anfaenge, uint64_t erster, uint64_t null = kKein,
             Paarwirkung kopf = {false, true}, Paarwirkung ganz = {false, true}) {
  Stueckbild b;
  b.zeilenanfaenge = anfaenge;
  b.erster = erster;
  b.null = null;
  b.kopf = kopf;
  b.ganz = ganz;
  return b;
}

// Named by the state they leave: kAuf open and kZu closed, whatever was before; kBleibt the state
// before.
constexpr Paarwirkung kAuf{true, true}, kZu{false, false}, kBleibt{false, true};

struct Soll {
  bool pruefen, nurGueltig;
  uint64_t zeile;
  bool offen, letztes;
};

TEST(Einordner, BilderInDateifolge) {
  const struct {
    const char* was;
    Quelle quelle;
    std::vector<Stueckbild> bilder;
    std::vector<Soll> soll;
  } faelle[] = {
      {"piece 0 from its start; the next from its first line start, counting the lines before",
       Quelle::Utf8Tolerant,
       {B(2, 50), B(3, 120), B(1, 260)},
       {{true, false, 0, false, false}, {true, false, 3, false, false},
        {true, false, 6, false, false}}},
      {"a piece without a line start is not checked; its lines belong to the one before",
       Quelle::Utf8Tolerant,
       {B(1, 10), B(0, kKein), B(1, 300)},
       {{true, false, 0, false, false}, {false, false, 0, false, false},
        {true, false, 2, false, false}}},
      {"the state at the first line start: all pairs before, then the piece's head",
       Quelle::Utf8Tolerant,
       {B(1, 10, kKein, kBleibt, kAuf), B(1, 110, kKein, kBleibt, kBleibt),
        B(1, 210, kKein, kZu, kAuf), B(1, 310, kKein, kBleibt, kBleibt)},
       {{true, false, 0, false, false}, {true, false, 2, true, false},
        {true, false, 3, false, false}, {true, false, 4, true, false}}},
      {"a U+0000 ends the text: no piece after it is to do",
       Quelle::Utf8Tolerant,
       {B(1, 10), B(1, 110, 150)},
       {{true, false, 0, false, false}, {true, false, 2, false, true}}},
      {"a U+0000 before the piece's first line start: it is not checked",
       Quelle::Utf16LE,
       {B(1, 10), B(0, 120, 110)},
       {{true, false, 0, false, false}, {false, false, 0, false, true}}},
      {"UTF-8 with its mark is read on behind the U+0000, only for its check",
       Quelle::Utf8Streng,
       {B(1, 10, 12), B(1, 110), B(0, kKein), B(4, 300, 300)},
       {{true, false, 0, false, false}, {false, true, 0, false, false},
        {false, false, 0, false, false}, {false, true, 0, false, false}}},
      {"a U+0000 at a line start still checks that line",
       Quelle::Einzelbyte,
       {B(0, kKein), B(1, 100, 100)},
       {{true, false, 0, false, false}, {true, false, 1, false, true}}},
  };
  for (const auto& f : faelle) {
    SCOPED_TRACE(f.was);
    // A new one for each row, as line count, state and a U+0000 seen carry over from piece to
    // piece.
    Einordner e(f.quelle);
    // Stops the test here, as the loop below indexes `soll` by the pictures' count.
    ASSERT_EQ(f.bilder.size(), f.soll.size());
    for (size_t k = 0; k < f.bilder.size(); ++k) {
      SCOPED_TRACE("piece " + std::to_string(k));
      const Einordnung ist = e.Naechstes(f.bilder[k]);
      EXPECT_EQ(ist.pruefen, f.soll[k].pruefen);
      EXPECT_EQ(ist.nurGueltig, f.soll[k].nurGueltig);
      // Line and state are set only for a piece that is checked; otherwise they keep their
      // defaults and say nothing.
      if (ist.pruefen) {
        EXPECT_EQ(ist.zeile, f.soll[k].zeile);
        EXPECT_EQ(ist.offen, f.soll[k].offen);
      }
      EXPECT_EQ(ist.letztes, f.soll[k].letztes);
      // Pieces that are not checked count too.
      EXPECT_EQ(e.Eingeordnet(), k + 1);
    }
  }
}

}  // namespace
}  // namespace zk
