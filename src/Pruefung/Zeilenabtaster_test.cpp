// The driver alone, without Pruefer: texts are fed to the scan in pieces
// of every size through Platz and Hinzu, or where they stand (Vorort), and
// its log lines, its line count and the pair left open must be those
// written out by hand below, however the text is cut.
#include "Zeilenabtaster.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Testhilfen.h"

namespace zk {
namespace {

const Utf8Logkodierer kLog;

// The text fed to a scan of units E: in pieces of `stueck` units through
// Platz/Hinzu (0: as much as there is room for), or with `vorort` in pieces
// of the Happen where they stand wherever the scan allows it.
template <class E>
struct Ergebnis {
  std::string log;
  uint64_t zeile;
  bool offen, textende;
};

template <class E>
Ergebnis<E> Abtasten(const std::basic_string<E>& text, E auf, E zu, size_t happen, size_t stueck,
                     bool vorort) {
  Sammler senke;
  Logzeilen aus(auf, zu, kLog, senke);
  aus.Quelle(sizeof(E) == 1, nullptr);
  std::unique_ptr<Einheitenabtaster<E>> a = NeuerAbtaster(auf, zu, aus, Grenzen().HappenBis(happen));
  // The units with the bytes after them that the scan in place may read.
  const std::basic_string<E> mitRand = text + std::basic_string<E>(grenzen::kVorortRand, E('#'));
  for (size_t i = 0; i < text.size() && !a->Textende();) {
    if (vorort && a->VorortMoeglich()) {
      const size_t n = std::min(happen, text.size() - i);
      a->Vorort(mitRand.data() + i, n);
      i += n;
      continue;
    }
    size_t platz = 0;
    E* p = a->Platz(platz);
    EXPECT_GE(platz, happen);
    EXPECT_EQ(p, a->Neu());
    const size_t n = std::min({stueck ? stueck : platz, platz, text.size() - i});
    std::copy(text.begin() + i, text.begin() + i + n, p);
    a->Hinzu(n);
    i += n;
  }
  a->Abschliessen();
  aus.Abgeben();
  return Ergebnis<E>{senke.FBytes, a->zeile, a->offen, a->Textende()};
}

std::string Woerter(int bis, int mit, const char* dazu) {
  std::string s;
  for (int k = 0; k < bis; ++k) {
    s += "w" + std::to_string(10 + k);
    if (k == mit) s += dazu;
    if (k + 1 < bis) s += ' ';
  }
  return s;
}

struct Fall {
  const char* name;
  std::string text;  // ASCII
  char auf, zu;
  std::string log;
  uint64_t zeile;  // of the last line, 0-based
  bool offen, textende;
};

TEST(Zeilenabtaster, GleichWieDerTextGeschnittenIst) {
  const Fall faelle[] = {
      {"Zeilenenden aller Arten, offen am Ende", "a>b\r\nc<d<e\rf>\n\n<", '<', '>',
       "Zeile 1, Spalte 2: \">\" statt \"<\" gefunden: \"a>b\"\r\n"
       "Zeile 2, Spalte 4: \"<\" statt \">\" gefunden: \"c<d<e\"\r\n",
       4, true, false},
      {"CR LF am Ende", "x>\r\n", '<', '>',
       "Zeile 1, Spalte 2: \">\" statt \"<\" gefunden: \"x>\"\r\n", 1, false, false},
      {"U+0000 beendet den Text", std::string("a> <\0b>\nc>", 10), '<', '>',
       "Zeile 1, Spalte 2: \">\" statt \"<\" gefunden: \"a> <\"\r\n", 0, true, true},
      {"gleiche Zeichen", "\"a\" \"b\n\"", '"', '"', "", 1, false, false},
      {"viele Befunde in einer Zeile", ">> > >", '<', '>',
       "Zeile 1, Spalte 1: \">\" statt \"<\" gefunden: \">> > >\"\r\n"
       "Zeile 1, Spalte 2: \">\" statt \"<\" gefunden: \">> > >\"\r\n"
       "Zeile 1, Spalte 4: \">\" statt \"<\" gefunden: \">> > >\"\r\n"
       "Zeile 1, Spalte 6: \">\" statt \"<\" gefunden: \">> > >\"\r\n",
       0, false, false},
      {"lange Zeile", "<>\n" + Woerter(40, 20, ">") + "\nende<", '<', '>',
       "Zeile 2, Spalte 84: \">\" statt \"<\" gefunden: \"w29 w30> w31 w32 w33\"\r\n", 2, true,
       false},
  };
  for (const Fall& f : faelle) {
    SCOPED_TRACE(f.name);
    const std::basic_string<uint8_t> bytes(f.text.begin(), f.text.end());
    const std::u16string utf16(f.text.begin(), f.text.end());
    for (size_t happen : {4, 64}) {
      for (size_t stueck : {1, 3, 0}) {
        for (bool vorort : {false, true}) {
          SCOPED_TRACE(::testing::Message() << "Happen " << happen << ", Stück " << stueck
                                            << (vorort ? ", Vorort" : ""));
          const Ergebnis<uint8_t> b = Abtasten<uint8_t>(bytes, f.auf, f.zu, happen, stueck, vorort);
          EXPECT_EQ(b.log, f.log);
          EXPECT_EQ(b.zeile, f.zeile);
          EXPECT_EQ(b.offen, f.offen);
          EXPECT_EQ(b.textende, f.textende);
          const Ergebnis<char16_t> u = Abtasten<char16_t>(utf16, f.auf, f.zu, happen, stueck, vorort);
          EXPECT_EQ(u.log, f.log);
          EXPECT_EQ(u.zeile, f.zeile);
          EXPECT_EQ(u.offen, f.offen);
          EXPECT_EQ(u.textende, f.textende);
        }
      }
    }
  }
}

}  // namespace
}  // namespace zk
