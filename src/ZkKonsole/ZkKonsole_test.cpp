// The console unit over a console that keeps its screen in memory: the
// single-key question, the line ends and the program header.
#include "ZkKonsole.h"

#include <gtest/gtest.h>

#include <deque>
#include <map>
#include <string>
#include <vector>

#include "../ZkUtils/ZkFehler.h"

namespace zk {
namespace {

const char16_t kEnter = 0x0D, kEscape = 0x1B;

// A console with a screen: text is written at the cursor, the program's line
// end moves to the start of the next row. The keys come from a list; when
// it is used up the keyboard cannot be read.
class Testkonsole : public Konsolengeraet {
 public:
  bool keineKonsole = false;
  bool ortBekannt = true;
  std::deque<char16_t> tasten;
  std::vector<Text> geschrieben;  // every text as handed to Schreibe
  int cursorGesetzt = 0;
  // The row of the cursor and the cursor column at each LiesTaste.
  struct Bild {
    std::string zeile;
    int32_t spalte;
  };
  std::vector<Bild> bilder;
  int32_t spalte = 0, zeile = 0;
  std::map<int32_t, Text> schirm;

  bool KeineKonsole() const override { return keineKonsole; }
  void Schreibe(const Text& text) override {
    geschrieben.push_back(text);
    for (size_t i = 0; i < text.size(); ++i) {
      if (text.compare(i, Zeilenende().size(), Zeilenende()) == 0) {
        ++zeile;
        spalte = 0;
        i += Zeilenende().size() - 1;
        continue;
      }
      Text& z = schirm[zeile];
      if (z.size() <= static_cast<size_t>(spalte)) z.resize(static_cast<size_t>(spalte) + 1, u' ');
      z[static_cast<size_t>(spalte++)] = text[i];
    }
  }
  void Leeren() override {}
  bool Cursor(int32_t& s, int32_t& z) override {
    if (!ortBekannt) return false;
    s = spalte;
    z = zeile;
    return true;
  }
  void SetzeCursor(int32_t s, int32_t z) override {
    ++cursorGesetzt;
    spalte = s;
    zeile = z;
  }
  char16_t LiesTaste() override {
    bilder.push_back({NachUtf8(schirm[zeile]), spalte});
    if (tasten.empty()) throw EKeineEingabe();
    char16_t t = tasten.front();
    tasten.pop_front();
    return t;
  }
  void Fluechtig(const Text&) override {}
};

class Konsoleneinheit : public ::testing::Test {
 protected:
  void SetUp() override {
    auto k = std::make_unique<Testkonsole>();
    FKonsole = k.get();
    FVorher = SetzeKonsolengeraet(std::move(k));
  }
  void TearDown() override { SetzeKonsolengeraet(std::move(FVorher)); }

  // Writes the question and answers it with `tasten`.
  char16_t Frage(const Text& erlaubt, char16_t vorgabe, char16_t abbruch, const Text& tasten) {
    zk::Schreibe(u"Frage? ");
    FKonsole->tasten.assign(tasten.begin(), tasten.end());
    char16_t a = Auswahl(erlaubt, vorgabe, abbruch);
    EXPECT_TRUE(FKonsole->tasten.empty()) << "nicht alle Tasten gelesen";
    return a;
  }
  // The question row as it stood before each key was read.
  std::vector<std::string> Zeilen() const {
    std::vector<std::string> v;
    for (const auto& b : FKonsole->bilder) v.push_back(b.zeile);
    return v;
  }

  Testkonsole* FKonsole = nullptr;
  std::unique_ptr<Konsolengeraet> FVorher;
};

using V = std::vector<std::string>;

// A question and its keys: the answer, the question row as it stood before
// each key was read, and the row at the end. Where the cursor's place is
// known, each answer is written over the last, with the cursor on it;
// otherwise the answers follow one another.
struct Fragefall {
  const char* name;
  Text erlaubt;
  char16_t vorgabe, abbruch;
  Text tasten;
  char16_t antwort;
  V zeilen;
  std::string schirm;
  bool ortBekannt = true, keineKonsole = false;
};

const Fragefall kFragen[] = {
    {"VorgabeStehtMitDemCursorDarauf", u"jn", u'j', kEscape, {kEnter}, u'J', {"Frage? J"},
     "Frage? J"},
    {"NeueAntwortAmSelbenOrt", u"jn", u'j', kEscape, {u'n', kEnter}, u'N',
     {"Frage? J", "Frage? N"}, "Frage? N"},
    {"AndereTastenAendernNichts", u"jn", u'j', kEscape,
     {u'x', u' ', u'1', 0x7F, u'n', u'q', kEnter}, u'N',
     {"Frage? J", "Frage? J", "Frage? J", "Frage? J", "Frage? J", "Frage? N", "Frage? N"},
     "Frage? N"},
    {"GrossUndKleinGleich", u"jn", u'j', kEscape, {u'N', u'j', kEnter}, u'J',
     {"Frage? J", "Frage? N", "Frage? J"}, "Frage? J"},
    {"EscapeBrichtJederzeitAb", u"jn", u'j', kEscape, {kEscape}, kEscape, {"Frage? J"},
     "Frage? J"},
    // Nothing is written at the escape: the answer last shown stays.
    {"EscapeNachAndererAntwort", u"jn", u'j', kEscape, {u'n', u'x', kEscape}, kEscape,
     {"Frage? J", "Frage? N", "Frage? N"}, "Frage? N"},
    {"AbbruchwertWirdGrossGeschrieben", u"jn", u'j', u'n', {kEscape}, u'N', {"Frage? J"},
     "Frage? J"},
    {"VorgabeNichtErlaubt", u"jn", u'x', kEscape, {kEnter, kEnter, u'x', kEnter, u'j', kEnter},
     u'J', {"Frage? X", "Frage? X", "Frage? X", "Frage? X", "Frage? X", "Frage? J"}, "Frage? J"},
    {"LeeresErlaubtEndetNurMitEscape", u"", u'j', kEscape, {kEnter, u'j', u'n', kEnter, kEscape},
     kEscape, {"Frage? J", "Frage? J", "Frage? J", "Frage? J", "Frage? J"}, "Frage? J"},
    {"EnterUndEscapeSindKeineAntworten", {u'j', kEnter, kEscape}, u'j', u'a', {kEscape}, u'A',
     {"Frage? J"}, "Frage? J"},
    // Without a keyboard the key is read once, not again.
    {"OhneTastaturAbbruchSofort", u"jn", u'j', kEscape, {}, kEscape, {"Frage? J"}, "Frage? J"},
    {"OhneTastaturAbbruchwertGross", u"jn", u'j', u'n', {}, u'N', {"Frage? J"}, "Frage? J"},
    {"OhneCursorortWirdAngehaengt", u"jn", u'j', kEscape, {u'n', u'j', kEnter}, u'J',
     {"Frage? J", "Frage? JN", "Frage? JNJ"}, "Frage? JNJ", false},
    {"OhneKonsoleKeinCursor", u"jn", u'j', kEscape, {u'n', kEnter}, u'N',
     {"Frage? J", "Frage? JN"}, "Frage? JN", true, true},
};

void PrintTo(const Fragefall& f, std::ostream* os) { *os << f.name; }

class Konsolenfrage : public Konsoleneinheit,
                      public ::testing::WithParamInterface<Fragefall> {};

TEST_P(Konsolenfrage, AntwortUndZeile) {
  const Fragefall& f = GetParam();
  FKonsole->ortBekannt = f.ortBekannt;
  FKonsole->keineKonsole = f.keineKonsole;
  EXPECT_EQ(Frage(f.erlaubt, f.vorgabe, f.abbruch, f.tasten), f.antwort);
  EXPECT_EQ(Zeilen(), f.zeilen);
  EXPECT_EQ(NachUtf8(FKonsole->schirm[0]), f.schirm);
  if (f.ortBekannt && !f.keineKonsole) {
    EXPECT_GE(FKonsole->cursorGesetzt, 1);
    for (const auto& b : FKonsole->bilder) EXPECT_EQ(b.spalte, 7);  // on the answer
  } else {
    EXPECT_EQ(FKonsole->cursorGesetzt, 0);
  }
}

INSTANTIATE_TEST_SUITE_P(Fragen, Konsolenfrage, ::testing::ValuesIn(kFragen),
                         [](const ::testing::TestParamInfo<Fragefall>& i) {
                           return std::string(i.param.name);
                         });

TEST_F(Konsoleneinheit, CursorZaehltAbEins) {
  EXPECT_EQ(CursorSpalte(), 1);
  EXPECT_EQ(CursorZeile(), 1);
  zk::Schreibe(u"abc");
  SchreibeZeile(u"");
  zk::Schreibe(u"de");
  EXPECT_EQ(CursorSpalte(), 3);
  EXPECT_EQ(CursorZeile(), 2);
  SetzeCursor(1, 1);
  EXPECT_EQ(FKonsole->spalte, 0);
  EXPECT_EQ(FKonsole->zeile, 0);
  // Without a console there is no cursor.
  FKonsole->keineKonsole = true;
  EXPECT_EQ(CursorSpalte(), 0);
  EXPECT_EQ(CursorZeile(), 0);
}

TEST_F(Konsoleneinheit, SchreibeUndSchreibeZeile) {
  zk::Schreibe(u"");
  EXPECT_TRUE(FKonsole->geschrieben.empty());
  SchreibeZeile(u"");
  SchreibeZeile(u"Prüfe \"<\" und \">\":");
  zk::Schreibe(u"ohne Ende");
  ASSERT_EQ(FKonsole->geschrieben.size(), 3u);
  EXPECT_EQ(FKonsole->geschrieben[0], Zeilenende());
  EXPECT_EQ(FKonsole->geschrieben[1], u"Prüfe \"<\" und \">\":" + Zeilenende());
  EXPECT_EQ(FKonsole->geschrieben[2], u"ohne Ende");
#ifdef _WIN32
  EXPECT_EQ(Zeilenende(), u"\r\n");
#else
  EXPECT_EQ(Zeilenende(), u"\n");
#endif
}

// The header as written: the program's file name (this test program's),
// the version and the build tag; the maker's notice in two pieces; the
// contact line.
TEST_F(Konsoleneinheit, Programmkopf) {
  Programmkopf(u"2009-2019", u"V1.01");
#ifdef _WIN32
  const char* const name = "paarzeichen_tests.exe";
  const char* const ende = "\r\n";
#else
  const char* const name = "paarzeichen_tests";
  const char* const ende = "\n";
#endif
  const V erwartet = {
      std::string(name) + " V1.01 (B0101)" + ende,
      "Copyright (c) ",
      std::string("Zk-Software 2009-2019") + ende,
      std::string("    E-Mail: info@zk-software.example, Internet: www.zk-software.example") +
          ende,
  };
  V geschrieben;
  for (const Text& t : FKonsole->geschrieben) geschrieben.push_back(NachUtf8(t));
  EXPECT_EQ(geschrieben, erwartet);
  EXPECT_EQ(FKonsole->zeile, 3);
}

}  // namespace
}  // namespace zk
