// The line buffer alone, driven as the scan drives it: units go in by
// Platz (or in place, Vorort), the scan moves the start of the kept line to
// after the last line end, and the buffer must keep exactly that line at
// the right place in the text, with room after it.
#include "Zeilenpuffer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zk {
namespace {

// The text of a test: lines of the given lengths, each ended by '\n'; the
// last one unfinished.
std::u16string Text(const std::vector<size_t>& laengen) {
  std::u16string t;
  char16_t c = u'a';
  for (size_t k = 0; k < laengen.size(); ++k) {
    for (size_t i = 0; i < laengen[k]; ++i) t += c, c = c == u'z' ? u'a' : c + 1;
    if (k + 1 < laengen.size()) t += u'\n';
  }
  return t;
}

// What the scan would do with the new units: the kept line begins after
// the last line end.
template <class E>
void Abtasten(Zeilenpuffer<E>& p) {
  for (size_t i = p.ende; i > p.anfang; --i)
    if (p.Daten()[i - 1] == '\n') {
      p.anfang = i;
      break;
    }
  p.pos = p.ende;
}

// The buffer holds the text from place basis on, and the kept line is the
// text's last unfinished line.
template <class E>
void Pruefen(const Zeilenpuffer<E>& p, const std::basic_string<E>& text, size_t bisher) {
  ASSERT_EQ(p.basis + p.ende, bisher);
  ASSERT_EQ(std::basic_string<E>(p.Daten(), p.ende), text.substr(p.basis, p.ende));
  const size_t zeile = text.find_last_of('\n', bisher - 1) == std::basic_string<E>::npos
                           ? 0
                           : text.find_last_of('\n', bisher - 1) + 1;
  ASSERT_EQ(p.Stelle(0), bisher ? zeile : 0);
  ASSERT_EQ(std::basic_string<E>(p.Zeile(), p.ende - p.anfang),
            text.substr(p.Stelle(0), bisher - p.Stelle(0)));
}

struct Fall {
  const char* name;
  std::vector<size_t> laengen;  // of the lines
  size_t happen;
  std::vector<size_t> stuecke;  // the units added at a time, in turn; 0: as many as there is room
};

TEST(Zeilenpuffer, BehaeltDieZeileUndIhreStellen) {
  const Fall faelle[] = {
      {"kurze Zeilen", {3, 5, 0, 7, 2, 9, 4, 1, 8, 3}, 8, {8, 3, 1, 5}},
      {"Zeile länger als der Puffer", {2, 500, 3}, 16, {16, 7}},
      {"alles auf einmal", {40, 40, 40, 40}, 64, {0}},
      {"ein Zeichen je Schritt", {1, 2, 3, 70, 1}, 4, {1}},
      {"keine Zeilenenden", {300}, 32, {32, 31}},
  };
  for (const Fall& f : faelle) {
    SCOPED_TRACE(f.name);
    const std::u16string text = Text(f.laengen);
    Zeilenpuffer<char16_t> p(f.happen);
    size_t bisher = 0, k = 0, verschoben = 0;
    while (bisher < text.size()) {
      size_t platz = 0;
      const size_t anfangVorher = p.anfang, endeVorher = p.ende;
      const uint64_t basisVorher = p.basis;
      char16_t* q = p.Platz(platz, [&](size_t anfang, size_t ende, uint64_t basis) {
        // Called before the kept line moves, with where it stands.
        EXPECT_GT(anfang, 0u);
        EXPECT_EQ(anfang, anfangVorher);
        EXPECT_EQ(ende, endeVorher);
        EXPECT_EQ(basis, basisVorher);
        ++verschoben;
      });
      ASSERT_GE(platz, f.happen);
      ASSERT_EQ(q, p.Neu());
      // The indices moved with the units.
      ASSERT_EQ(p.pos - p.anfang, endeVorher - anfangVorher);
      ASSERT_EQ(p.ende - p.anfang, endeVorher - anfangVorher);
      ASSERT_GE(p.Groesse(), p.ende + platz + Zeilenpuffer<char16_t>::kRand);
      size_t n = f.stuecke[k++ % f.stuecke.size()];
      n = std::min(n ? n : platz, text.size() - bisher);
      std::copy(text.begin() + bisher, text.begin() + bisher + n, q);
      p.ende += n;
      bisher += n;
      Abtasten(p);
      Pruefen(p, text, bisher);
    }
    if (f.laengen.size() > 1 && text.size() > 2 * f.happen) {
      EXPECT_GT(verschoben, 0u);
    }
  }
}

// Units scanned where they stand: the line they leave unfinished is taken
// into the buffer, with room after it; a failed scan keeps nothing.
TEST(Zeilenpuffer, Vorort) {
  const std::u16string text = Text({5, 3, 200, 4, 7});
  Zeilenpuffer<char16_t> p(16);
  size_t platz = 0;
  char16_t* q = p.Platz(platz, [](size_t, size_t, uint64_t) { FAIL() << "nothing kept to move"; });
  std::copy(text.begin(), text.begin() + 6, q);  // "abcde\n": the buffer ends at a line start
  p.ende = 6;
  Abtasten(p);
  ASSERT_EQ(p.anfang, p.ende);

  const std::u16string aussen = text.substr(6) + std::u16string(64, u'#');
  p.VorortAnfang(aussen.data());
  EXPECT_EQ(p.Daten(), aussen.data());
  p.ende = text.size() - 6;
  Abtasten(p);
  EXPECT_EQ(p.Stelle(0), text.size() - 7);
  p.VorortEnde();
  EXPECT_NE(p.Daten(), aussen.data());
  Pruefen(p, text, text.size());
  EXPECT_GE(p.Groesse(), p.ende + 16 + Zeilenpuffer<char16_t>::kRand);

  // Once more in place, which fails: nothing of it is kept.
  const uint64_t basis = p.basis + p.ende;
  p.anfang = p.pos = p.ende;
  p.VorortAnfang(aussen.data());
  p.ende = 10;
  p.VorortAbbruch();
  EXPECT_EQ(p.anfang + p.pos + p.ende, 0u);
  EXPECT_EQ(p.basis, basis);
  EXPECT_NE(p.Daten(), aussen.data());
}

}  // namespace
}  // namespace zk
