// The nested check of several pairs in pieces against the check in one go:
// random texts of whole lines cut into pieces of a few bytes, on several
// threads, must give the same lines byte for byte, or be left to the check
// in one go with nothing written; the order pass alone by hand.
#include "Satzstuecke.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "../Ausgabe/Satzdruck.h"
#include "../Pruefung/Pruefer.h"
#include "Testhilfen.h"

namespace zk {
namespace {

const Utf8Logkodierer kLog;

class Textsenke : public Befundsenke {
 public:
  explicit Textsenke(const Befunddruck& druck) : FDruck(druck) {}
  void Anhaengen(const std::string& zeilen) override { text += zeilen; }
  bool Sofort() const override { return true; }
  const Befunddruck* Druck() const override { return &FDruck; }
  std::string text;

 private:
  const Befunddruck& FDruck;
};

// ()[]{} nested or each on its own, the latter also with "".
Paarsatz Satz(bool verschachtelt, bool gleiche = false) {
  Paarsatz s;
  s.anzahl = gleiche ? 4 : 3;
  s.paare[0] = Paar{u'(', u')'};
  s.paare[1] = Paar{u'[', u']'};
  s.paare[2] = Paar{u'{', u'}'};
  s.paare[3] = Paar{u'"', u'"'};
  s.verschachtelt = verschachtelt;
  return s;
}

// Text in UTF-8 or UTF-16 LE (with its mark): words, pair characters and
// line ends; `wild`: closing characters out of turn too, else (nearly)
// always the innermost one.
std::vector<uint8_t> Zufallstext(std::mt19937& z, size_t n, bool utf16, bool wild) {
  std::u16string t;
  std::u16string offen;
  const char16_t auf[] = u"([{", zu[] = u")]}";
  while (t.size() < n) {
    const unsigned w = z() % 100;
    if (w < 8) {
      const unsigned k = z() % 3;
      t += auf[k];
      offen += auf[k];
    } else if (w < 15 && !offen.empty()) {
      const size_t k = std::u16string(auf).find(offen.back());
      offen.pop_back();
      t += zu[k];
    } else if (w < (wild ? 19u : 15u)) {
      t += zu[z() % 3];
    } else if (w < 20) {
      t += u'"';
    } else if (w < 25) {
      t += z() % 3 == 0 ? u"\r\n" : z() % 2 ? u"\n" : u"\r";
    } else {
      t += z() % 7 == 0 ? u'\x00E4' : z() % 5 == 0 ? u'\t' : u' ';
      t += u'w';
    }
  }
  std::vector<uint8_t> bytes;
  if (utf16) {
    bytes = {0xFF, 0xFE};
    for (char16_t c : t) bytes.push_back(static_cast<uint8_t>(c)), bytes.push_back(static_cast<uint8_t>(c >> 8));
  } else {
    const std::string s = NachUtf8(t);
    bytes.assign(s.begin(), s.end());
  }
  return bytes;
}

// The lines of the check in one go.
std::string InEinemGang(const std::vector<uint8_t>& d, const Paarsatz& satz,
                        const Befunddruck& druck) {
  Textsenke senke(druck);
  Speichernachleser leser(d.data(), d.size());
  Pruefer p(satz, Systemcodepage::Utf8(), kLog, senke, &leser);
  p.Uebernehmen(d.data(), d.size());
  p.Abschliessen();
  return senke.text;
}

TEST(Satzstuecke, WieInEinemGang) {
  std::mt19937 z(99);
  int stueckweise = 0, einGang = 0;
  for (int runde = 0; runde < 240; ++runde) {
    const Paarsatz satz = Satz(runde % 3 != 0, runde % 6 == 3);
    const bool utf16 = runde % 3 == 2, wild = runde % 4 == 1;
    const std::vector<uint8_t> d = Zufallstext(z, 500 + z() % 4000, utf16, wild);
    const size_t stueck = 16 + z() % 300;
    const unsigned faeden = 2 + z() % 4;
    for (Listenformat f : {Listenformat::Gnu, Listenformat::Json, Listenformat::Sarif}) {
      const auto druck = NeuerSatzdruck(f, u"t.txt", satz);
      const std::string erwartet = InEinemGang(d, satz, *druck);
      Textsenke senke(*druck);
      Speichernachleser leser(d.data(), d.size());
      // Tiny limits: the pieces read in parts of 64 bytes, a CR LF across two.
      Satzstuecke stuecke(satz, Systemcodepage::Utf8(), kLog, senke, leser,
                          runde % 2 ? grenzen::kKlein : Grenzen());
      if (stuecke.Pruefen(d.size(), faeden, stueck)) {
        ++stueckweise;
        ASSERT_EQ(senke.text, erwartet) << "Runde " << runde << ", Stück " << stueck;
        if (f == Listenformat::Gnu) {
          EXPECT_EQ(stuecke.Befunde(),
                    static_cast<uint64_t>(std::count(erwartet.begin(), erwartet.end(), '\n')));
        }
      } else {
        ++einGang;
        EXPECT_EQ(senke.text, "") << "Runde " << runde;
      }
    }
  }
  // Both ways were taken.
  EXPECT_GT(stueckweise, 100);
  EXPECT_GT(einGang, 10);
}

// The order pass: closing characters that meet what is open before their
// piece close it, or are findings where none or another pair is open; one
// that would close a pair further out leaves the file to the check in one
// go; the open pairs of each piece that stay open to the end are counted.
TEST(Satzstuecke, Ordnen) {
  using W = Satzkontext::Wirkung;
  auto bild = [](std::vector<Satzbild::Element> e, std::vector<uint8_t> offen, bool funde = false) {
    Satzbild b;
    b.elemente = std::move(e);
    b.offen = std::move(offen);
    b.eigeneFunde = funde;
    b.zeilen = 2;
    return b;
  };
  std::vector<Satzplan> p;
  // "( [" | "] ) ) {" | "[ x"
  ASSERT_TRUE(SatzOrdnen({bild({}, {0, 1}), bild({{1, true}, {0, true}, {0, true}}, {2}),
                          bild({}, {1})},
                         p));
  ASSERT_EQ(p.size(), 3u);
  EXPECT_EQ(p[1].zeile, 2u);
  EXPECT_EQ(p[2].zeile, 4u);
  ASSERT_EQ(p[1].kontext.schritte.size(), 3u);
  EXPECT_EQ(p[1].kontext.schritte[0].wirkung, W::Schliesst);
  EXPECT_EQ(p[1].kontext.schritte[1].wirkung, W::Schliesst);
  EXPECT_EQ(p[1].kontext.schritte[2].wirkung, W::Zu);
  EXPECT_EQ(p[0].ueberlebend, 0u);
  EXPECT_EQ(p[1].ueberlebend, 1u);
  EXPECT_EQ(p[2].ueberlebend, 1u);
  EXPECT_FALSE(p[0].pruefen);
  EXPECT_TRUE(p[1].pruefen);
  // "{ (" | "]": another pair innermost, its own not open: a finding.
  ASSERT_TRUE(SatzOrdnen({bild({}, {2, 0}), bild({{1, true}}, {})}, p));
  EXPECT_EQ(p[1].kontext.schritte[0].wirkung, W::Falsch);
  EXPECT_EQ(p[1].kontext.schritte[0].erwartet, 0u);
  EXPECT_TRUE(p[0].pruefen);  // its pairs stay open
  // "[ (" | "]": the "(" before the piece would be left open.
  EXPECT_FALSE(SatzOrdnen({bild({}, {1, 0}), bild({{1, true}}, {})}, p));
  // "[" | "( ]": a finding of the piece, with "[" open before it.
  EXPECT_FALSE(SatzOrdnen({bild({}, {1}), bild({{1, false}}, {0}, true)}, p));
  // The same without "[" open before: the piece's own finding only.
  ASSERT_TRUE(SatzOrdnen({bild({}, {}), bild({{1, false}}, {0}, true)}, p));
  EXPECT_TRUE(p[1].pruefen);
  EXPECT_EQ(p[1].ueberlebend, 1u);
}

}  // namespace
}  // namespace zk
