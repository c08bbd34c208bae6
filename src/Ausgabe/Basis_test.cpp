#include "Basis.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "../../tests/Testhilfen.h"
#include "../Pruefung/Pruefer.h"
#include "../Stuecke/Stueckpruefung.h"
#include "../ZkUtils/ZkFehler.h"
#include "Listenausgabe.h"

namespace zk {
namespace {

std::string Feld(const std::string& roh) {
  std::string aus;
  BasisFeld(roh.data(), roh.size(), aus);
  return aus;
}

const std::string kKopf = std::string(basis::kKopf) + "\n";

// Each field escaped so that it stays on its line and in its column, valid
// UTF-8 kept, every other byte as \xHH; and read back to the same entry.
TEST(Basis, FeldMaskiert) {
  const struct {
    std::string roh, feld;
  } faelle[] = {
      {"a > b", "a > b"},
      {"tab\there", "tab\\there"},
      {"\\x41", "\\\\x41"},
      {"cr\r lf\n", "cr\\r lf\\n"},
      {std::string("\x01\x1f\x7f", 3), "\\x01\\x1f\\x7f"},
      {"\xc3\xa4 \xe2\x82\xac \xf0\x9f\x98\x80", "\xc3\xa4 \xe2\x82\xac \xf0\x9f\x98\x80"},
      {"n\xff.txt", "n\\xff.txt"},
      {"\xc3(", "\\xc3("},                  // a lead byte without its continuation
      {"\xed\xa0\x80", "\\xed\\xa0\\x80"},  // a surrogate
      {"\xc0\xaf", "\\xc0\\xaf"},           // overlong
      {"\\#0123456789abcdef", "\\\\#0123456789abcdef"},
  };
  for (const auto& f : faelle) {
    EXPECT_EQ(Feld(f.roh), f.feld) << f.roh;
    // As the file name and as the excerpt of an entry, read back.
    const std::string zeile = f.feld + "\tzu\t<>\t" + f.feld;
    Basis b = Basis::Lesen(kKopf + zeile + "\n");
    EXPECT_TRUE(b.Nehmen(zeile)) << zeile;
  }
  // Another spelling of the same bytes is the same entry.
  Basis b = Basis::Lesen(kKopf + "\\x61.txt\tauf\t\\x3c>\t\\x41\\tB\r\n");
  EXPECT_TRUE(b.Nehmen("a.txt\tauf\t<>\tA\\tB"));
  EXPECT_FALSE(b.Nehmen("a.txt\tauf\t<>\tA\\tB"));
}

TEST(Basis, FehlerhafteZeilen) {
  const struct {
    std::string text;
    int zeile;  // 0: the file as a whole
    std::string grund;
  } faelle[] = {
      {"", 0, ""},  // no line: the file is empty
      {"# paarzeichen-basis 2\n", 1, "die erste Zeile ist nicht \"# paarzeichen-basis 1\""},
      {kKopf + "a.txt\tzu\t<>\ta >", 2, "die letzte Zeile endet nicht mit einem Zeilenende"},
      {kKopf + "a.txt\tzu\t<>\n", 2, "es sind nicht vier Felder, durch Tabulatoren getrennt"},
      {kKopf + "a.txt\tzu\t<>\ta\tb\n", 2, "es sind nicht vier Felder, durch Tabulatoren getrennt"},
      {kKopf + "\n", 2, "es sind nicht vier Felder, durch Tabulatoren getrennt"},
      {kKopf + "a.txt\tZu\t<>\ta\n", 2, "die Art ist nicht auf, zu, offen, falsch oder ungeschlossen"},
      {kKopf + "\tzu\t<>\ta\n", 2, "der Dateiname ist leer"},
      {kKopf + "a\tzu\t<\ta\n", 2, "das Paar ist nicht zwei Zeichen"},
      {kKopf + "a\tzu\t<>>\ta\n", 2, "das Paar ist nicht zwei Zeichen"},
      {kKopf + "a\tzu\t<\\xff\ta\n", 2, "das Paar ist nicht zwei Zeichen"},
      {kKopf + "a\tzu\t<>\ta\\q\n", 2, "eine unbekannte Maskierung mit \"\\\""},
      {kKopf + "a\tzu\t<>\ta\\x4\n", 2, "eine unbekannte Maskierung mit \"\\\""},
      {kKopf + "a\tzu\t<>\ta\\\n", 2, "eine unbekannte Maskierung mit \"\\\""},
      {kKopf + "a\tzu\t<>\ta\x01\n", 2, "ein Steuerzeichen, das nicht maskiert ist"},
      {kKopf + "a\toffen\t<>\ta\n", 2, "ein am Ende offenes Paar hat keinen Auszug"},
      {kKopf + "a\tzu\t<>\tx\\#0123456789abcdeg\n", 2, "der Hash des Auszugs ist keine Hexzahl"},
      {kKopf + "a\tzu\t<>\tok\nb\tzu\t<>\n", 3,
       "es sind nicht vier Felder, durch Tabulatoren getrennt"},
  };
  for (const auto& f : faelle) {
    try {
      Basis::Lesen(f.text);
      ADD_FAILURE() << "gelesen: " << f.text;
    } catch (const ELadefehler& e) {
      const std::string meldung =
          f.zeile ? "Zeile " + std::to_string(f.zeile) + " ist kein Eintrag der Basis: " + f.grund
                  : "Die Basis ist leer (ohne die Zeile \"# paarzeichen-basis 1\")";
      EXPECT_EQ(NachBytesVerlustfrei(e.Nachricht()), meldung) << f.text;
    }
  }
}

// A multiset: each entry takes one finding; the entries left are those
// no finding took, as often as they are left.
TEST(Basis, Multimenge) {
  Basis b = Basis::Lesen(kKopf + "a\tzu\t<>\tx >\na\tzu\t<>\tx >\na\toffen\t<>\t\n");
  EXPECT_TRUE(b.Nehmen("a\tzu\t<>\tx >"));
  EXPECT_FALSE(b.Nehmen("b\tzu\t<>\tx >"));   // another file
  EXPECT_FALSE(b.Nehmen("a\tauf\t<>\tx >"));  // another kind
  EXPECT_FALSE(b.Nehmen("a\tzu\t()\tx >"));   // other characters
  EXPECT_FALSE(b.Nehmen("a\tzu\t<>\tx  >"));  // another excerpt
  std::vector<std::string> uebrig = b.Uebrig();
  std::sort(uebrig.begin(), uebrig.end());
  EXPECT_EQ(uebrig, (std::vector<std::string>{"a\toffen\t<>\t", "a\tzu\t<>\tx >"}));
  EXPECT_TRUE(b.Nehmen("a\tzu\t<>\tx >"));
  EXPECT_FALSE(b.Nehmen("a\tzu\t<>\tx >"));
  EXPECT_EQ(b.Uebrig(), std::vector<std::string>{"a\toffen\t<>\t"});
}

// Sorted by bytes whatever the order of the findings, equal ones repeated:
// the same bytes for the same findings.
TEST(Basis, SortiertGeschrieben) {
  std::vector<std::string> e = {"b\tzu\t<>\tz", "a\tzu\t<>\ty",   "a\tauf\t<>\ty",
                                "a\tzu\t<>\ty", "A\toffen\t<>\t", "\xc3\xa4\tzu\t<>\tx"};
  const std::string erwartet = kKopf +
                               "A\toffen\t<>\t\n"
                               "a\tauf\t<>\ty\n"
                               "a\tzu\t<>\ty\n"
                               "a\tzu\t<>\ty\n"
                               "b\tzu\t<>\tz\n"
                               "\xc3\xa4\tzu\t<>\tx\n";
  std::sort(e.begin(), e.end());
  do {
    ASSERT_EQ(BasisText(e), erwartet);
  } while (std::next_permutation(e.begin(), e.end()));
  // What is written reads back to the same entries.
  Basis b = Basis::Lesen(erwartet);
  std::vector<std::string> uebrig = b.Uebrig();
  EXPECT_EQ(BasisText(uebrig), erwartet);
}

std::vector<std::string> Zeilenweise(const std::string& s) {
  std::vector<std::string> aus;
  for (size_t a = 0, e; (e = s.find('\n', a)) != std::string::npos; a = e + 1)
    aus.push_back(s.substr(a, e - a));
  return aus;
}

class Textsammler : public Befundsenke {
 public:
  void Anhaengen(const std::string& zeilen) override { text += zeilen; }
  std::string text;
};

// The records of the check of `bytes` (with a Basisdruck), in one go or in
// pieces of `stueck` bytes.
std::string Saetze(const Grenzen& g, const std::string& bytes, Listenformat format, size_t stueck) {
  Speichernachleser leser(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
  Textsammler ziel;
  const Systemcodepage cp = Systemcodepage::Utf8();
  Listensenke senke(format, u"t.txt", u'<', u'>', ziel, false, UeblicheSpalten(), true);
  const Utf8Logkodierer log;
  bool fertig = false;
  if (stueck) {
    Stueckpruefung stuecke(u'<', u'>', cp, log, senke, leser, g);
    fertig = stuecke.Pruefen(bytes.size(), 3, stueck, [](uint64_t) {});
  }
  if (!fertig) {
    Pruefer p(u'<', u'>', cp, log, senke, &leser, g);
    p.Uebernehmen(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
    p.Abschliessen();
  }
  return ziel.text;
}

// The lines of the format without a baseline.
std::string Ohne(const Grenzen& g, const std::string& bytes, Listenformat format) {
  Speichernachleser leser(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
  Textsammler ziel;
  Listensenke senke(format, u"t.txt", u'<', u'>', ziel, false);
  const Utf8Logkodierer log;
  Pruefer p(u'<', u'>', Systemcodepage::Utf8(), log, senke, &leser, g);
  p.Uebernehmen(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
  p.Abschliessen();
  return ziel.text;
}

// The records through the filter, handed over `teil` bytes at a time (the
// records cut anywhere), with an annotation line between two calls.
struct Gefiltert {
  std::string aus;
  std::vector<std::string> eintraege;
  uint64_t gemeldet;
};
Gefiltert Filtern(const std::string& saetze, Basis* basis, size_t teil, bool leise = false) {
  Textsammler ziel;
  Basisfilter filter(ziel, basis, true, leise);
  for (size_t i = 0; i < saetze.size(); i += teil) filter.Anhaengen(saetze.substr(i, teil));
  filter.Anhaengen("::error file=t.txt::Hinweis\n");
  return {ziel.text, filter.Gesammelt(), filter.Gemeldet()};
}

class BasisPruefung : public ::testing::TestWithParam<Grenzsatz> {};
INSTANTIATE_TEST_SUITE_P(, BasisPruefung, ::testing::ValuesIn(kGrenzsaetze), GrenzsatzName());

// Without entries every line goes on as without a baseline, however the
// records are cut; each finding gives its entry, the same in one go as in
// pieces (with the tiny limits, long excerpts read again in parts). With
// the entries of some, only the others go on.
TEST_P(BasisPruefung, FilterWieOhneBasis) {
  const Grenzen g = GetParam().g;
  std::string lang(3000, 'w');
  lang[1500] = ' ';
  const std::string text = "a > b\nx < y < z\n" + lang + " >> " + lang + "\n\t\xc3\xa4 >\t%\n" +
                           std::string(70000, 'y') + " >\na > b\n<";
  for (Listenformat format : {Listenformat::Gnu, Listenformat::Json, Listenformat::Github}) {
    const std::string ohne = Ohne(g, text, format);
    const std::string saetze = Saetze(g, text, format, 0);
    for (size_t stueck : {size_t{4096}, size_t{64 << 10}})
      EXPECT_EQ(Filtern(Saetze(g, text, format, stueck), nullptr, 1 << 20).eintraege,
                Filtern(saetze, nullptr, 1 << 20).eintraege);
    std::vector<std::string> eintraege;
    for (size_t teil : {size_t{1}, size_t{5}, size_t{7}, size_t{4096}, size_t{1} << 30}) {
      const Gefiltert f = Filtern(saetze, nullptr, teil);
      EXPECT_EQ(f.aus, ohne + "::error file=t.txt::Hinweis\n") << teil;
      EXPECT_EQ(f.gemeldet, 7u);
      if (eintraege.empty()) eintraege = f.eintraege;
      EXPECT_EQ(f.eintraege, eintraege);
    }
    ASSERT_EQ(eintraege.size(), 7u);
    EXPECT_EQ(eintraege[0], "t.txt\tzu\t<>\ta > b");
    EXPECT_EQ(eintraege[1], "t.txt\tauf\t<>\t< y < z");
    // A long excerpt: its first bytes and the hash of the whole.
    EXPECT_EQ(eintraege[2].size(), std::string("t.txt\tzu\t<>\t").size() + 1024 + 18)
        << eintraege[2];
    EXPECT_EQ(eintraege[2].compare(eintraege[2].size() - 18, 2, "\\#"), 0);
    EXPECT_EQ(eintraege[3], "t.txt\tzu\t<>\t\xc3\xa4 >\\t%");
    EXPECT_EQ(eintraege[5], "t.txt\tzu\t<>\ta > b");
    EXPECT_EQ(eintraege[6], "t.txt\toffen\t<>\t");

    // One entry of the two equal findings, and the open one: the second
    // "a > b" and every other line go on.
    Basis b = Basis::Lesen(kKopf + "t.txt\tzu\t<>\ta > b\nt.txt\toffen\t<>\t\n");
    const Gefiltert f = Filtern(saetze, &b, 3);
    const std::vector<std::string> z = Zeilenweise(ohne);
    std::string erwartet;
    for (size_t k = 1; k < 6; ++k) erwartet += z[k] + "\n";
    EXPECT_EQ(f.aus, erwartet + "::error file=t.txt::Hinweis\n");
    EXPECT_EQ(f.gemeldet, 5u);
    EXPECT_TRUE(b.Uebrig().empty());
    // Quiet: counted, nothing written, the annotation neither.
    Basis b2 = Basis::Lesen(kKopf + "t.txt\tzu\t<>\ta > b\n");
    const Gefiltert l = Filtern(saetze, &b2, 1 << 20, true);
    EXPECT_EQ(l.aus, "");
    EXPECT_EQ(l.gemeldet, 6u);
  }
  // A change in a long excerpt beyond its first bytes makes another entry.
  std::string anders = text;
  anders[text.find(" >> ") + 1400] = 'v';
  EXPECT_NE(Filtern(Saetze(g, anders, Listenformat::Gnu, 0), nullptr, 1 << 20).eintraege[2],
            Filtern(Saetze(g, text, Listenformat::Gnu, 0), nullptr, 1 << 20).eintraege[2]);
}

// A temporary file in memory that counts what it took; or one that fails.
class Speicherdatei : public plattform::Zwischendatei {
 public:
  Speicherdatei(uint64_t& geschrieben, bool kaputt) : FGeschrieben(geschrieben), FKaputt(kaputt) {}
  void Schreibe(const char* p, size_t n) override {
    if (FKaputt) throw ESpeicherfehler(u"Auf dem Gerät ist kein Speicherplatz mehr verfügbar");
    FText.append(p, n);
    FGeschrieben += n;
  }
  size_t LiesAbAnfang(char* ziel, size_t n, bool anfang) override {
    if (anfang) FLesen = 0;
    const size_t k = std::min(n, FText.size() - FLesen);
    std::memcpy(ziel, FText.data() + FLesen, k);
    FLesen += k;
    return k;
  }

 private:
  uint64_t& FGeschrieben;
  const bool FKaputt;
  std::string FText;
  size_t FLesen = 0;
};

// A finding whose line is longer than memory keeps for it waits in a file,
// and goes on byte for byte as without a baseline; a file that fails is an
// error of the filter.
TEST(Basisfilter, LangeZeileAusgelagert) {
  const std::string text = "x >" + std::string(3 << 20, 'y') + "\na >\n";
  const std::string ohne = Ohne(Grenzen(), text, Listenformat::Gnu);
  const std::string saetze = Saetze(Grenzen(), text, Listenformat::Gnu, 0);
  for (bool kaputt : {false, true}) {
    uint64_t geschrieben = 0;
    Textsammler ziel;
    Basisfilter filter(ziel, nullptr, false, false, [&] {
      return std::unique_ptr<plattform::Zwischendatei>(new Speicherdatei(geschrieben, kaputt));
    });
    for (size_t i = 0; i < saetze.size(); i += 64 << 10)
      filter.Anhaengen(saetze.substr(i, 64 << 10));
    EXPECT_EQ(filter.Gemeldet(), 2u);
    if (kaputt) {
      EXPECT_FALSE(filter.Fehler().empty());
      continue;
    }
    EXPECT_EQ(ziel.text.size(), ohne.size());
    EXPECT_TRUE(ziel.text == ohne);
    EXPECT_GE(geschrieben, uint64_t{2} << 20);
    EXPECT_TRUE(filter.Fehler().empty());
  }
}

}  // namespace
}  // namespace zk
