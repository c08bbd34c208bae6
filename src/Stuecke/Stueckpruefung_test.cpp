#include "Stueckpruefung.h"

#include "../Blockverfahren/Blockverfahren.h"

#include <gtest/gtest.h>

#include <atomic>
#include <new>
#include <random>
#include <string>

#include "../ZkUtils/ZkFehler.h"
#include "../ZkUtils/ZkKodierung.h"
#include "Testhilfen.h"

namespace zk {
namespace {

using namespace std::string_literals;

constexpr uint64_t kKein = Stueckbild::kKein;

// A piece of bytes at byte 100 of the file with the byte before it (-1:
// none, the start of the text).
Stueckbild Bild(const std::string& stueck, int vorher, char auf = '<', char zu = '>') {
  return Bilden<uint8_t>(reinterpret_cast<const uint8_t*>(stueck.data()), stueck.size(), vorher,
                         100, 1, static_cast<uint8_t>(auf), static_cast<uint8_t>(zu));
}

TEST(Stueckbild, ZeilenanfaengeDerErsteUndDieNull) {
  const struct {
    std::string stueck;
    int vorher;
    uint64_t anfaenge, erster, null;
  } faelle[] = {
      {"abc", 'x', 0, kKein, kKein},
      {"abc", '\n', 1, 100, kKein},      // after an LF in the piece before
      {"\nabc", '\r', 1, 101, kKein},    // the LF of a CR LF across the edge: one line end
      {"abc", '\r', 1, 100, kKein},      // a CR alone before the piece
      {"a\r\nb\rc\n", 'x', 2, 103, kKein},  // the LF at the end: the next piece's line start
      {"ab\r", 'x', 0, kKein, kKein},    // the CR's line start lies in the next piece
      {"a\nb\0\nc\nd"s, 'x', 1, 102, 103},  // nothing after U+0000 counts
      {"a\n\0\nb"s, 'x', 1, 102, 102},   // a line that begins with U+0000
      {"\0\na"s, '\n', 1, 100, 100},
      {"\0\na\nb"s, 'x', 0, 102, 100},  // the first line start after U+0000 still told
      {"a\nb", -1, 1, 102, kKein},       // the start of the text is no line start of its own
  };
  for (const auto& f : faelle) {
    const Stueckbild b = Bild(f.stueck, f.vorher);
    SCOPED_TRACE(testing::PrintToString(f.stueck));
    EXPECT_EQ(b.zeilenanfaenge, f.anfaenge);
    EXPECT_EQ(b.erster, f.erster);
    EXPECT_EQ(b.null, f.null);
  }
}

TEST(Stueckbild, WasDiePaarzeichenAusmachen) {
  const struct {
    std::string stueck;
    char auf, zu;
    Paarwirkung kopf, ganz;
  } faelle[] = {
      {"a>b\nc<d", '<', '>', {false, false}, {true, true}},
      {"ab\ncd", '<', '>', {false, true}, {false, true}},  // none: the state stays
      {"<<\n>", '<', '>', {true, true}, {false, false}},
      {"\"a\"\n\"", '"', '"', {false, true}, {true, false}},  // the same twice: each turns it
      {"a\0<"s, '<', '>', {false, true}, {false, true}},     // after U+0000 nothing counts
  };
  for (const auto& f : faelle) {
    const Stueckbild b = Bild(f.stueck, 'x', f.auf, f.zu);
    SCOPED_TRACE(testing::PrintToString(f.stueck));
    for (bool offen : {false, true}) {
      EXPECT_EQ(b.kopf(offen), f.kopf(offen));
      EXPECT_EQ(b.ganz(offen), f.ganz(offen));
    }
  }
  // In turn: closing, then opening, is open whatever came before.
  const Paarwirkung zu{false, false}, auf{true, true}, wechsel{true, false};
  EXPECT_TRUE(zu.Dann(auf)(false));
  EXPECT_FALSE(auf.Dann(zu)(true));
  EXPECT_TRUE(wechsel.Dann(wechsel)(true));
  EXPECT_FALSE(wechsel.Dann(wechsel)(false));
}

// UTF-16: the units themselves, at two bytes each.
TEST(Stueckbild, Utf16Einheiten) {
  const std::u16string s = u"a\u0A0D\r\nb\u0D0A<";
  const Stueckbild b = Bilden<char16_t>(s.data(), s.size(), u'x', 10, 2, u'<', u'>');
  EXPECT_EQ(b.zeilenanfaenge, 1u);
  EXPECT_EQ(b.erster, 10u + 2 * 4);
  EXPECT_TRUE(b.ganz(false));
}

// Where the picture is made with the instruction set of the block method in
// use, every method gives the picture of the plainest, and the first line
// start of its table is the picture's: random pieces of line ends, pair
// characters and U+0000, long enough for the vector loops, and without CR,
// U+0000 or pair characters for their shortcuts.
template <class E>
void JedesVerfahrenWieDasSchlichte(std::mt19937& zufall) {
  const Verfahren alt = Blockverfahren();
  const E zeichen[] = {'a', ' ', '\n', '\r', '<', '>', '"', 0, static_cast<E>(0xE9)};
  for (int fall = 0; fall < 400; ++fall) {
    const size_t n = zufall() % 1500;
    const unsigned arten = 2 + zufall() % 8;  // the first `arten` characters of the list
    std::basic_string<E> u(n, E{'a'});
    for (E& c : u) c = zufall() % 4 ? E{'a'} : zeichen[zufall() % arten];
    const int32_t vorige[] = {-1, '\r', '\n', 'x'};
    const int32_t vorher = vorige[zufall() % 4];
    const E auf = fall % 5 == 0 ? E{'"'} : E{'<'}, zu = fall % 5 == 0 ? E{'"'} : E{'>'};
    SetzeBlockverfahren(Verfahren::Skalar);
    const Stueckbild soll = Bilden<E>(u.data(), n, vorher, 7, sizeof(E), auf, zu);
    for (Verfahren v : VerfuegbareVerfahren()) {
      SetzeBlockverfahren(v);
      const Stueckbild b = Bilden<E>(u.data(), n, vorher, 7, sizeof(E), auf, zu);
      SCOPED_TRACE("Verfahren " + std::to_string(static_cast<int>(v)) + ", Fall " +
                   std::to_string(fall));
      EXPECT_EQ(b.zeilenanfaenge, soll.zeilenanfaenge);
      EXPECT_EQ(b.erster, soll.erster);
      EXPECT_EQ(b.null, soll.null);
      // The method's first line start is the picture's.
      EXPECT_EQ(Blockfunktionen().Fuer<E>().anfang(u.data(), n, vorher),
                soll.erster == Stueckbild::kKein ? n : (soll.erster - 7) / sizeof(E));
      for (bool offen : {false, true}) {
        EXPECT_EQ(b.kopf(offen), soll.kopf(offen));
        EXPECT_EQ(b.ganz(offen), soll.ganz(offen));
      }
    }
  }
  SetzeBlockverfahren(alt);
}

TEST(Stueckbild, JedesVerfahrenWieDasSchlichte) {
  std::mt19937 zufall(1312);
  JedesVerfahrenWieDasSchlichte<uint8_t>(zufall);
  JedesVerfahrenWieDasSchlichte<char16_t>(zufall);
}

TEST(Stueckpruefung, Faedenzahl) {
  const struct {
    uint64_t groesse;
    unsigned prozessoren, faeden;
  } faelle[] = {
      {0, 8, 0},
      {(1u << 20) - 1, 8, 0},
      {(4u << 20) - 1, 8, 1},    // below two: the check in one go
      {4u << 20, 8, 2},          // one thread per 2 MiB
      {1ull << 30, 8, 8},        // no more than processors
      {1ull << 30, 64, Stueckpruefung::kHoechstens},
      {1ull << 30, 1, 1},
  };
  for (const auto& f : faelle) EXPECT_EQ(Faedenzahl(f.groesse, f.prozessoren), f.faeden);
}

// The threads the limits of the process's memory leave room for: 2 MiB
// each above the first 32 MiB of the address space and the first 20 MiB of
// the data; the tighter limit counts, none where there is none.
TEST(Stueckpruefung, FaedenImSpeicher) {
  constexpr uint64_t kMiB = 1u << 20, kKeine = plattform::Speichergrenzen::kKeine;
  const struct {
    uint64_t adressraum, daten;
    unsigned faeden, raum;
  } faelle[] = {
      {kKeine, kKeine, 16, 16},
      {kKeine, kKeine, 3, 3},
      {0, kKeine, 8, 0},
      {32 * kMiB, kKeine, 8, 0},  // no more than the program takes
      {34 * kMiB - 1, kKeine, 8, 0},
      {34 * kMiB, kKeine, 8, 1},
      {42 * kMiB, kKeine, 8, 5},
      {42 * kMiB, kKeine, 4, 4},  // no more than asked for
      {kKeine, 20 * kMiB, 8, 0},
      {kKeine, 26 * kMiB, 8, 3},
      {42 * kMiB, 26 * kMiB, 8, 3},  // the tighter limit
      {36 * kMiB, 26 * kMiB, 8, 2},
  };
  for (const auto& f : faelle) {
    plattform::Speichergrenzen speicher;
    speicher.adressraum = f.adressraum;
    speicher.daten = f.daten;
    EXPECT_EQ(FaedenImSpeicher(f.faeden, speicher), f.raum) << f.adressraum << " / " << f.daten;
  }
}

// The limits handed to the check in pieces are kept to: where they leave
// room for fewer than two threads, it leaves the file to the check in one
// go; with room for two it checks in pieces, with the same log.
TEST(Stueckpruefung, HaeltSichAnDieSpeichergrenzen) {
  std::string datei;
  while (datei.size() < (6u << 20)) datei += "a <b> c > d <\n";
  const Utf8Logkodierer log;
  const Systemcodepage cp = Systemcodepage::Utf8();
  Speichernachleser leser(reinterpret_cast<const uint8_t*>(datei.data()), datei.size());
  Sammler ohne;
  Stueckpruefung frei(u'<', u'>', cp, log, ohne, leser);
  ASSERT_TRUE(frei.Pruefen(datei.size(), 3, 64 << 10, [](uint64_t) {}));
  const struct {
    uint64_t adressraum;
    bool inStuecken;
  } faelle[] = {{33u << 20, false}, {36u << 20, true}};
  for (const auto& f : faelle) {
    SCOPED_TRACE(f.adressraum);
    plattform::Speichergrenzen speicher;
    speicher.adressraum = f.adressraum;
    Sammler senke;
    Stueckpruefung s(u'<', u'>', cp, log, senke, leser, Grenzen(), speicher);
    EXPECT_EQ(s.Pruefen(datei.size(), 3, 64 << 10, [](uint64_t) {}), f.inStuecken);
    if (f.inStuecken) {
      EXPECT_EQ(senke.FBytes, ohne.FBytes);
      EXPECT_EQ(s.Befunde(), frei.Befunde());
    }
  }
}

// UTF-8 with its mark is checked to its end, also behind a U+0000 and in a
// piece that begins with one: an invalid byte there fails the load.
TEST(Stueckpruefung, Utf8HinterDemTextendeGeprueft) {
  const std::string dateien[] = {"\xEF\xBB\xBF\x01\0\0\0\0\n\xF0"s,
                                 "\xEF\xBB\xBFx\0y\n"s + std::string(100, '\0') + "\n\xF0"};
  const Utf8Logkodierer log;
  const Systemcodepage cp = Systemcodepage::Utf8();
  for (const std::string& datei : dateien) {
    for (size_t stueck : {size_t{3}, size_t{4}, size_t{16}}) {
      for (unsigned faeden : {1u, 4u}) {
        SCOPED_TRACE(std::to_string(stueck) + " / " + std::to_string(faeden));
        Sammler senke;
        Speichernachleser leser(reinterpret_cast<const uint8_t*>(datei.data()), datei.size());
        Stueckpruefung s(u';', u'Z', cp, log, senke, leser);
        EXPECT_THROW(s.Pruefen(datei.size(), faeden, stueck, [](uint64_t) {}), ELadefehler);
      }
    }
  }
}

// A file whose first line goes on beyond 4 MiB is checked in one go (one
// thread checks that line in any case); one whose first line ends just
// before, in pieces. Bytes and UTF-16, the line end a CR LF cut where the
// first read ends.
TEST(Stueckpruefung, LangeErsteZeileInEinemZug) {
  const size_t mib4 = 4u << 20;
  const struct {
    std::string datei;
    bool inStuecken;
  } faelle[] = {
      {std::string(mib4 - 1, 'x') + "\n" + std::string(mib4, 'y'), true},
      {std::string(mib4, 'x') + "\n" + std::string(mib4, 'y'), false},
      {std::string((64 << 10) - 1, 'x') + "\r\n" + std::string(mib4, 'y'), true},
      {"\xFF\xFE"s + std::string(2 * (mib4 / 2 - 2), 'x') + "\n\0"s + std::string(mib4, 'y'),
       true},
      {"\xFF\xFE"s + std::string(mib4, 'x') + "\n\0"s + std::string(mib4, 'y'), false},
  };
  const Utf8Logkodierer log;
  const Systemcodepage cp = Systemcodepage::Utf8();
  for (const auto& f : faelle) {
    SCOPED_TRACE(f.datei.size());
    Sammler senke;
    Speichernachleser leser(reinterpret_cast<const uint8_t*>(f.datei.data()), f.datei.size());
    Stueckpruefung s(u'<', u'>', cp, log, senke, leser);
    EXPECT_EQ(s.Pruefen(f.datei.size(), 3, 64 << 10, [](uint64_t) {}), f.inStuecken);
  }
}

// A file whose size is not the one it had when it was opened (it grew or
// shrank meanwhile) is not loaded, wherever the pieces meet the change.
TEST(Stueckpruefung, DateiAendertIhreGroesse) {
  std::string datei;
  for (int i = 0; i < 200; ++i) datei += "a <b> c > d\n";
  const Utf8Logkodierer log;
  const Systemcodepage cp = Systemcodepage::Utf8();
  for (size_t stueck : {size_t{7}, size_t{64}, size_t{5000}}) {
    for (int64_t abweichung : {-1, -100, 1, 100}) {
      SCOPED_TRACE(std::to_string(stueck) + " / " + std::to_string(abweichung));
      Sammler senke;
      Speichernachleser leser(reinterpret_cast<const uint8_t*>(datei.data()), datei.size());
      Stueckpruefung s(u'<', u'>', cp, log, senke, leser);
      EXPECT_THROW(s.Pruefen(static_cast<uint64_t>(static_cast<int64_t>(datei.size()) + abweichung),
                             3, stueck, [](uint64_t) {}),
                   ELadefehler);
    }
  }
}

// Memory that runs short now and then, in the reads of the pieces (which
// fail before they copy) and where the log lines are handed on (before they
// are taken): each piece hit is checked again, the lines a piece handed on
// before are not handed on twice, and the log is that of the check without
// a failure. Long lines with findings make pieces read on and wait, and
// lines with many findings hand them on while they are read.
class KnapperLeser : public Speichernachleser {
 public:
  KnapperLeser(const std::string& d, unsigned jede)
      : Speichernachleser(reinterpret_cast<const uint8_t*>(d.data()), d.size()), FJede(jede) {}
  size_t LiesAb(uint64_t versatz, uint8_t* ziel, size_t n) override {
    if (++FAufrufe % FJede == 0 && fehler < 12) {
      ++fehler;
      throw std::bad_alloc();
    }
    return Speichernachleser::LiesAb(versatz, ziel, n);
  }
  std::atomic<unsigned> fehler{0};

 private:
  const unsigned FJede;
  std::atomic<unsigned> FAufrufe{0};
};

class KnapperSammler : public Sammler {
 public:
  explicit KnapperSammler(unsigned jede) : FJede(jede) {}
  void Anhaengen(const std::string& zeilen) override {
    if (++FAufrufe % FJede == 0 && fehler < 12) {
      ++fehler;
      throw std::bad_alloc();
    }
    Sammler::Anhaengen(zeilen);
  }
  unsigned fehler = 0;  // one thread at a time hands lines on

 private:
  const unsigned FJede;
  unsigned FAufrufe = 0;
};

TEST(Stueckpruefung, SpeichermangelPrueftStueckeNochmal) {
  std::string datei;
  for (int i = 0; i < 300; ++i) {
    datei += "a <b> c > d e\n";
    if (i % 37 == 0) datei += std::string(3000 + 97 * i, 'k') + ">\n";
    // So many findings in one line that they go out while it is read.
    if (i % 100 == 50)
      for (int k = 0; k < 40000; ++k) datei += k + 1 < 40000 ? "> " : ">\n";
  }
  const Utf8Logkodierer log;
  const Systemcodepage cp = Systemcodepage::Utf8();
  for (unsigned faeden : {2u, 4u}) {
    Sammler soll;
    Speichernachleser leser(reinterpret_cast<const uint8_t*>(datei.data()), datei.size());
    Stueckpruefung ohne(u'<', u'>', cp, log, soll, leser);
    ASSERT_TRUE(ohne.Pruefen(datei.size(), faeden, 256, [](uint64_t) {}));
    for (unsigned jede : {5u, 31u}) {
      SCOPED_TRACE(std::to_string(faeden) + " Fäden, jede " + std::to_string(jede));
      KnapperSammler senke(jede + 2);
      KnapperLeser knapp(datei, jede);
      Stueckpruefung s(u'<', u'>', cp, log, senke, knapp);
      ASSERT_TRUE(s.Pruefen(datei.size(), faeden, 256, [](uint64_t) {}));
      EXPECT_GT(knapp.fehler + senke.fehler, 0u);
      EXPECT_EQ(s.Befunde(), ohne.Befunde());
      EXPECT_TRUE(senke.FBytes == soll.FBytes);
    }
  }
}

}  // namespace
}  // namespace zk
