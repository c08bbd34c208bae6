// The console unit over a console that keeps its screen in memory: the
// single-key question, the line ends and the program header.
#include "ZkKonsole.h"

#include <gtest/gtest.h>

#include <cstring>
#include <deque>
#include <map>
#include <string>
#include <vector>

#include "../ZkUtils/ZkFehler.h"
#include "../ZkUtils/ZkPlattform.h"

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

TEST_F(Konsoleneinheit, VorgabeStehtMitDemCursorDarauf) {
  EXPECT_EQ(Frage(u"jn", u'j', kEscape, {kEnter}), u'J');
  EXPECT_EQ(Zeilen(), V{"Frage? J"});
  EXPECT_EQ(FKonsole->bilder[0].spalte, 7);  // on the "J"
}

TEST_F(Konsoleneinheit, NeueAntwortAmSelbenOrt) {
  EXPECT_EQ(Frage(u"jn", u'j', kEscape, {u'n', kEnter}), u'N');
  EXPECT_EQ(Zeilen(), (V{"Frage? J", "Frage? N"}));
  EXPECT_EQ(FKonsole->bilder[1].spalte, 7);
  EXPECT_EQ(NachUtf8(FKonsole->schirm[0]), "Frage? N");
}

TEST_F(Konsoleneinheit, AndereTastenAendernNichts) {
  EXPECT_EQ(Frage(u"jn", u'j', kEscape, {u'x', u' ', u'1', 0x7F, u'n', u'q', kEnter}), u'N');
  EXPECT_EQ(Zeilen(),
            (V{"Frage? J", "Frage? J", "Frage? J", "Frage? J", "Frage? J", "Frage? N", "Frage? N"}));
  for (const auto& b : FKonsole->bilder) EXPECT_EQ(b.spalte, 7);
}

TEST_F(Konsoleneinheit, GrossUndKleinGleich) {
  EXPECT_EQ(Frage(u"jn", u'j', kEscape, {u'N', u'j', kEnter}), u'J');
  EXPECT_EQ(Zeilen(), (V{"Frage? J", "Frage? N", "Frage? J"}));
}

TEST_F(Konsoleneinheit, EscapeBrichtJederzeitAb) {
  EXPECT_EQ(Frage(u"jn", u'j', kEscape, {kEscape}), kEscape);
  EXPECT_EQ(NachUtf8(FKonsole->schirm[0]), "Frage? J");
}

TEST_F(Konsoleneinheit, EscapeNachAndererAntwort) {
  EXPECT_EQ(Frage(u"jn", u'j', kEscape, {u'n', u'x', kEscape}), kEscape);
  // Nothing is written: the answer last shown stays.
  EXPECT_EQ(NachUtf8(FKonsole->schirm[0]), "Frage? N");
}

TEST_F(Konsoleneinheit, AbbruchwertWirdGrossGeschrieben) {
  EXPECT_EQ(Frage(u"jn", u'j', u'n', {kEscape}), u'N');
}

TEST_F(Konsoleneinheit, VorgabeNichtErlaubt) {
  EXPECT_EQ(Frage(u"jn", u'x', kEscape, {kEnter, kEnter, u'x', kEnter, u'j', kEnter}), u'J');
  EXPECT_EQ(Zeilen(), (V{"Frage? X", "Frage? X", "Frage? X", "Frage? X", "Frage? X", "Frage? J"}));
}

TEST_F(Konsoleneinheit, LeeresErlaubtEndetNurMitEscape) {
  EXPECT_EQ(Frage(u"", u'j', kEscape, {kEnter, u'j', u'n', kEnter, kEscape}), kEscape);
  for (const auto& z : Zeilen()) EXPECT_EQ(z, "Frage? J");
}

TEST_F(Konsoleneinheit, EnterUndEscapeSindKeineAntworten) {
  const Text erlaubt{u'j', kEnter, kEscape};
  EXPECT_EQ(Frage(erlaubt, u'j', u'a', {kEscape}), u'A');
}

TEST_F(Konsoleneinheit, OhneTastaturAbbruchSofort) {
  EXPECT_EQ(Frage(u"jn", u'j', kEscape, {}), kEscape);
  EXPECT_EQ(FKonsole->bilder.size(), 1u);  // read once, not again
  EXPECT_EQ(Frage(u"jn", u'j', u'n', {}), u'N');
}

TEST_F(Konsoleneinheit, OhneCursorortWirdAngehaengt) {
  FKonsole->ortBekannt = false;
  EXPECT_EQ(Frage(u"jn", u'j', kEscape, {u'n', u'j', kEnter}), u'J');
  EXPECT_EQ(FKonsole->cursorGesetzt, 0);
  EXPECT_EQ(NachUtf8(FKonsole->schirm[0]), "Frage? JNJ");
}

TEST_F(Konsoleneinheit, OhneKonsoleKeinCursor) {
  FKonsole->keineKonsole = true;
  EXPECT_EQ(Frage(u"jn", u'j', kEscape, {u'n', kEnter}), u'N');
  EXPECT_EQ(FKonsole->cursorGesetzt, 0);
  EXPECT_EQ(NachUtf8(FKonsole->schirm[0]), "Frage? JN");
  EXPECT_EQ(CursorSpalte(), 0);
  EXPECT_EQ(CursorZeile(), 0);
}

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

TEST_F(Konsoleneinheit, Programmkopf) {
  Programmkopf(u"2009-2019", u"V1.01");
  const Text name = DateinameVonPfad(plattform::Programmpfad(), plattform::Pfadtrenner());
  ASSERT_FALSE(name.empty());
  EXPECT_EQ(name.find_first_of(plattform::Pfadtrenner()), Text::npos);
  EXPECT_EQ(std::strlen(kBuildkennung), 5u);
  ASSERT_GT(std::strlen(kHinweis2), 0u);
  EXPECT_EQ(kHinweis2[std::strlen(kHinweis2) - 1], ' ');
  const std::vector<Text> erwartet = {
      name + u" V1.01 (" + T(kBuildkennung) + u")" + Zeilenende(),
      T(kHinweis1),
      T(kHinweis2) + u"2009-2019" + Zeilenende(),
      u"    E-Mail: " + T(kEMail) + u", Internet: " + T(kInternet) + Zeilenende(),
  };
  ASSERT_EQ(FKonsole->geschrieben.size(), erwartet.size());
  for (size_t i = 0; i < erwartet.size(); ++i)
    EXPECT_EQ(NachUtf8(FKonsole->geschrieben[i]), NachUtf8(erwartet[i])) << i;
  EXPECT_EQ(FKonsole->zeile, 3);
}

}  // namespace
}  // namespace zk
