// The list form's lines against a plain model: random texts in every
// encoding, checked in one go and in pieces, must give for each finding the
// line, the display column and the byte the model counts, in file order, the
// message of the log line, and for a pair left open the place of the opening
// character that stayed open. The checks run with the program's limits and
// with tiny ones (/standard, /klein): then the places of long lines are
// found again in the file.
#include "Listenausgabe.h"

#include <gtest/gtest.h>

#include <atomic>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "../Lauf/Dateipruefung.h"
#include "../Pruefung/Pruefer.h"
#include "../Stuecke/Stueckpruefung.h"
#include "../ZkUtils/ZkFehler.h"
#include "../ZkUtils/ZkKodierung.h"
#include "Anzeigebreite.h"
#include "Basis.h"
#include "Referenz.h"
#include "Testhilfen.h"

namespace zk {
namespace {

using namespace std::string_literals;

// ---- the model ----

// The characters the random texts are made of, with the columns an editor
// shows each at (written down here, not taken from the program).
struct Baustein {
  // 0xFFFFFFFF: the invalid byte 0xFF, 0xFFFFFFFE: the sequence E2 82 cut
  // off (UTF-8 without a mark only)
  char32_t c;
  unsigned breite;
};
const Baustein kBausteine[] = {
    {U'a', 1}, {U' ', 1}, {U'\t', 0}, {U'<', 1}, {U'>', 1}, {U'"', 1}, {U'\n', 0},
    {U'\r', 0}, {U'ä', 1}, {U'中', 2}, {0x0301, 0}, {0x1D11E, 1}, {0x1F600, 2},
    {0x01, 2}, {U'«', 1}, {U'»', 1}, {0xFFFFFFFF, 4}, {0, 0},
    {0x200B, 6}, {0x0085, 4}, {0x1160, 1}, {0xFFFFFFFE, 8}};

enum class Kodierung { Utf8, Utf8Marke, Utf16LE, Utf16BE };

struct Zeichenstelle {
  char32_t c;
  uint64_t byte;
  unsigned breite;
};

void Kodieren(char32_t c, Kodierung k, std::string& aus) {
  if (c == 0xFFFFFFFF) {
    aus += '\xFF';
    return;
  }
  if (c == 0xFFFFFFFE) {
    aus += "\xE2\x82";
    return;
  }
  if (k == Kodierung::Utf8 || k == Kodierung::Utf8Marke) {
    referenz::Text t;
    referenz::Einheiten(c, t);
    aus += referenz::NachUtf8(t);
    return;
  }
  referenz::Text t;
  referenz::Einheiten(c, t);
  for (char16_t u : t) {
    const char hi = static_cast<char>(u >> 8), lo = static_cast<char>(u & 0xFF);
    if (k == Kodierung::Utf16LE)
      aus += lo, aus += hi;
    else
      aus += hi, aus += lo;
  }
}

struct Text_ {
  std::string bytes;
  std::vector<Zeichenstelle> zeichen;  // the text's characters in order
};

// `langeZeilen`: hardly a line end, so that lines are long and hold many
// findings (with the tiny limits of a long line, the ways of huge lines).
Text_ Zufallstext(std::mt19937& zufall, Kodierung k, size_t laenge, bool langeZeilen = false) {
  Text_ t;
  if (k == Kodierung::Utf8Marke) t.bytes = "\xEF\xBB\xBF";
  if (k == Kodierung::Utf16LE) t.bytes = "\xFF\xFE";
  if (k == Kodierung::Utf16BE) t.bytes = "\xFE\xFF";
  const size_t n = sizeof kBausteine / sizeof kBausteine[0];
  for (size_t i = 0; i < laenge; ++i) {
    const Baustein& b = kBausteine[zufall() % n];
    if (b.c >= 0xFFFFFFFE && k != Kodierung::Utf8) continue;
    if (b.c == 0 && zufall() % 8 != 0) continue;  // U+0000 now and then
    if (langeZeilen && (b.c == U'\n' || b.c == U'\r') && zufall() % 50 != 0) continue;
    t.zeichen.push_back(Zeichenstelle{b.c, t.bytes.size(), b.breite});
    Kodieren(b.c, k, t.bytes);
  }
  return t;
}

struct Erwartet {
  uint64_t zeile, spalte, versatz;
  std::string art;
  uint64_t einheit;  // the column in UTF-16 code units (SARIF)
};

// The columns of a byte of a file read as Latin-1: a control character
// (^A) 2, a C1 control (<85>) 4, any other 1.
unsigned Latin1Spalten(uint8_t b) { return b < 0x20 || b == 0x7F ? 2 : b >= 0x80 && b < 0xA0 ? 4 : 1; }

// The findings of the rules, with the place of each and of the opening
// character left open; tab stops every `tabweite` columns. `latin1`: the
// columns of each byte as Latin-1 (a UTF-8 text that is not valid UTF-8).
std::vector<Erwartet> Modell(const Text_& t, char32_t auf, char32_t zu, uint64_t tabweite = 8,
                             bool latin1 = false) {
  std::vector<Erwartet> funde;
  uint64_t zeile = 1, spalte = 1, einheit = 1;
  bool offen = false;
  Erwartet oeffner{};
  for (size_t i = 0; i < t.zeichen.size(); ++i) {
    const Zeichenstelle& z = t.zeichen[i];
    if (z.c == 0) break;
    if (z.c == U'\r' || z.c == U'\n') {
      if (z.c == U'\r' && i + 1 < t.zeichen.size() && t.zeichen[i + 1].c == U'\n') ++i;
      ++zeile;
      spalte = einheit = 1;
      continue;
    }
    if (z.c == auf || z.c == zu) {
      if (!offen && z.c == auf) {
        offen = true;
        oeffner = Erwartet{zeile, spalte, z.byte, "offen", einheit};
      } else if (offen && z.c == zu) {
        offen = false;
      } else {
        funde.push_back(Erwartet{zeile, spalte, z.byte, z.c == auf ? "auf" : "zu", einheit});
      }
    }
    if (z.c == U'\t') {
      spalte = ((spalte - 1) / tabweite + 1) * tabweite + 1;
    } else if (latin1) {
      const uint64_t ende = i + 1 < t.zeichen.size() ? t.zeichen[i + 1].byte : t.bytes.size();
      for (uint64_t b = z.byte; b < ende; ++b)
        spalte += Latin1Spalten(static_cast<uint8_t>(t.bytes[b]));
    } else {
      spalte += z.breite;
    }
    // an invalid byte or sequence is one U+FFFD
    einheit += z.c < 0xFFFFFFFE && z.c > 0xFFFF ? 2 : 1;
  }
  if (offen) funde.push_back(oeffner);
  return funde;
}

// ---- the program's side ----

class Textsammler : public Befundsenke {
 public:
  void Anhaengen(const std::string& zeilen) override { text += zeilen; }
  std::string text;
};

std::vector<std::string> Zeilen(const std::string& s) {
  std::vector<std::string> aus;
  size_t a = 0;
  for (size_t e; (e = s.find('\n', a)) != std::string::npos; a = e + 1) aus.push_back(s.substr(a, e - a));
  EXPECT_EQ(a, s.size()) << "the last line ends in LF";
  return aus;
}

// A number after "name": in a JSON line.
uint64_t JsonZahl(const std::string& zeile, const std::string& name) {
  const size_t p = zeile.find("\"" + name + "\":");
  EXPECT_NE(p, std::string::npos) << name;
  return p == std::string::npos ? 0 : std::stoull(zeile.substr(p + name.size() + 3));
}
std::string JsonKurz(const std::string& text) {
  std::string aus;
  JsonText(text.data(), text.size(), aus);
  return aus;
}
std::string JsonWort(const std::string& zeile, const std::string& name) {
  const size_t p = zeile.find("\"" + name + "\":\"");
  if (p == std::string::npos) return "";
  const size_t a = p + name.size() + 4;
  return zeile.substr(a, zeile.find('"', a) - a);
}

// The check of `bytes` with a Listensenke of `format`; in pieces of
// `stueck` bytes on three threads where `stueck` is not 0 (and the text
// can be checked in pieces), with the limits `g`.
// `tabweite`: the tab stops of its columns; UTF-8 that is not valid is read
// as Latin-1 (Dateispalten), unless `spalten` is given.
std::string Liste(const Grenzen& g, const std::string& bytes, char16_t auf, char16_t zu,
                  Listenformat format, size_t stueck, const Text& name = u"t.txt",
                  unsigned tabweite = kTabweite, const Spaltenregel* spalten = nullptr) {
  Speichernachleser leser(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
  Textsammler ziel;
  const Systemcodepage cp = Systemcodepage::Utf8();  // the check in pieces keeps it by reference
  Speichernachleser pruefleser(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
  const Dateispalten datei(tabweite, pruefleser, bytes.size(), 2);
  Listensenke senke(format, name, auf, zu, ziel, false, spalten ? *spalten : datei);
  const Utf8Logkodierer log;
  bool fertig = false;
  if (stueck) {
    Stueckpruefung stuecke(auf, zu, cp, log, senke, leser, g);
    fertig = stuecke.Pruefen(bytes.size(), 3, stueck, [](uint64_t) {});
  }
  if (!fertig) {
    Pruefer p(auf, zu, cp, log, senke, &leser, g);
    EXPECT_TRUE(p.Uebernehmen(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()) ||
                p.Textende());
    p.Abschliessen();
  }
  return ziel.text;
}

// The messages of the log lines of the same check (the place cut off).
std::vector<std::string> Meldungen(const Grenzen& g, const std::string& bytes, char16_t auf,
                                   char16_t zu) {
  Speichernachleser leser(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
  Sammler sammler;
  const Utf8Logkodierer log;
  Pruefer p(auf, zu, Systemcodepage::Utf8(), log, sammler, &leser, g);
  p.Uebernehmen(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
  p.Abschliessen();
  std::vector<std::string> aus;
  size_t a = 0;
  for (size_t e; (e = sammler.FBytes.find("\r\n", a)) != std::string::npos; a = e + 2) {
    std::string zeile = sammler.FBytes.substr(a, e - a);
    if (zeile.compare(0, 6, "Zeile ") == 0) zeile = zeile.substr(zeile.find(": ") + 2);
    aus.push_back(zeile);
  }
  return aus;
}

class Listenausgabe : public ::testing::TestWithParam<Grenzsatz> {};
INSTANTIATE_TEST_SUITE_P(, Listenausgabe, ::testing::ValuesIn(kGrenzsaetze), GrenzsatzName());

TEST_P(Listenausgabe, OrteUndMeldungenWieImModell) {
  std::mt19937 zufall(20261221);
  const struct {
    char32_t auf, zu;
  } paare[] = {{U'<', U'>'}, {U'"', U'"'}, {U'«', U'»'}};
  const Kodierung kodierungen[] = {Kodierung::Utf8, Kodierung::Utf8Marke, Kodierung::Utf16LE,
                                   Kodierung::Utf16BE};
  for (int runde = 0; runde < 300; ++runde) {
    const auto& paar = paare[runde % 3];
    const Kodierung k = kodierungen[(runde / 3) % 4];
    const bool lang = runde % 10 == 5;
    const Text_ t = Zufallstext(zufall, k, 1 + zufall() % (runde % 10 == 0 || lang ? 3000 : 120), lang);
    const char16_t auf = static_cast<char16_t>(paar.auf), zu = static_cast<char16_t>(paar.zu);
    SCOPED_TRACE(testing::PrintToString(t.bytes));
    // Tab stops of 8, 4, 3 and 1 in turn; a text with the byte 0xFF (UTF-8
    // without a mark only) is read as Latin-1.
    const unsigned tabweite = (runde / 12) % 4 == 0 ? 8 : (runde / 12) % 4 == 1 ? 4 : (runde / 12) % 4 == 2 ? 3 : 1;
    bool latin1 = false;  // the whole file counts, also what follows a U+0000
    for (const Zeichenstelle& z : t.zeichen) latin1 = latin1 || z.c >= 0xFFFFFFFE;
    const std::vector<Erwartet> modell = Modell(t, paar.auf, paar.zu, tabweite, latin1);
    const std::vector<std::string> meldungen = Meldungen(GetParam().g, t.bytes, auf, zu);
    ASSERT_EQ(meldungen.size(), modell.size());
    for (size_t stueck : {size_t{0}, size_t{16}}) {
      const std::vector<std::string> json = Zeilen(
          Liste(GetParam().g, t.bytes, auf, zu, Listenformat::Json, stueck, u"t.txt", tabweite));
      const std::vector<std::string> gnu = Zeilen(
          Liste(GetParam().g, t.bytes, auf, zu, Listenformat::Gnu, stueck, u"t.txt", tabweite));
      const std::vector<std::string> sarif = Zeilen(
          Liste(GetParam().g, t.bytes, auf, zu, Listenformat::Sarif, stueck, u"t.txt", tabweite));
      ASSERT_EQ(json.size(), modell.size());
      ASSERT_EQ(gnu.size(), modell.size());
      ASSERT_EQ(sarif.size(), modell.size());
      for (size_t i = 0; i < modell.size(); ++i) {
        const Erwartet& e = modell[i];
        EXPECT_EQ(JsonZahl(json[i], "zeile"), e.zeile) << json[i];
        EXPECT_EQ(JsonZahl(json[i], "spalte"), e.spalte) << json[i];
        EXPECT_EQ(JsonZahl(json[i], "versatz"), e.versatz) << json[i];
        EXPECT_EQ(JsonWort(json[i], "art"), e.art) << json[i];
        EXPECT_EQ(gnu[i], "t.txt:" + std::to_string(e.zeile) + ":" + std::to_string(e.spalte) +
                              ": " + meldungen[i]);
        EXPECT_EQ(JsonZahl(sarif[i], "startLine"), e.zeile) << sarif[i];
        EXPECT_EQ(JsonZahl(sarif[i], "startColumn"), e.einheit) << sarif[i];
        EXPECT_EQ(JsonWort(sarif[i], "ruleId"), e.art) << sarif[i];
      }
    }
  }
}

// Whether the file is read as Latin-1 is asked only where a display column
// meets a byte that is not ASCII before a finding on its line, and the
// answer counts from there on: a file of ASCII, or with its other bytes
// only after the findings of their lines, is not read twice.
class Gezaehlte : public Spaltenregel {
 public:
  explicit Gezaehlte(bool latin1) : FLatin1(latin1) {}
  bool Latin1() const override {
    ++gefragt;
    return FLatin1;
  }
  mutable std::atomic<int> gefragt{0};

 private:
  const bool FLatin1;
};

TEST_P(Listenausgabe, Latin1NurWennNoetig) {
  const struct {
    std::string text;
    char16_t auf, zu;
    bool gefragt;
    uint64_t utf8, latin1;  // the first finding's column either way
  } faelle[] = {
      {"a > b\n", u'<', u'>', false, 3, 3},
      {"a > b \xC3\xA4 \xFF\n\xC3\xA4\n", u'<', u'>', false, 3, 3},  // after the finding
      {"\t> \xC3\xA4\n", u'<', u'>', false, 9, 9},
      {"\xC3\xA4 >\n", u'<', u'>', true, 3, 4},
      {"\xE2\x82\xAC\t>\n", u'<', u'>', true, 9, 9},
      {"x\xE2\x80\x8B>\n", u'<', u'>', true, 8, 11},  // U+200B <200b>; E2 80 8B: â<80><8b>
      {"a \xC2\xBB\n", u'«', u'»', false, 3, 3},
      {"\xC3\x84 \xC2\xBB\n", u'«', u'»', true, 3, 7},  // Ä: C3 84, <84>
  };
  for (const auto& f : faelle)
    for (bool latin1 : {false, true}) {
      const Gezaehlte regel(latin1);
      const std::vector<std::string> z = Zeilen(Liste(GetParam().g, f.text, f.auf, f.zu,
                                                      Listenformat::Json, 0, u"t.txt", 8, &regel));
      ASSERT_FALSE(z.empty()) << f.text;
      EXPECT_EQ(JsonZahl(z[0], "spalte"), latin1 ? f.latin1 : f.utf8) << f.text;
      EXPECT_EQ(regel.gefragt > 0, f.gefragt) << f.text;
    }
}

// A long line: the places of findings far into it and of the opening
// character before them.
TEST_P(Listenausgabe, LangeZeile) {
  std::string text = std::string(300000, 'x') + "<" + std::string(200000, '\t') + "<y\n" +
                     std::string(70000, 'z') + "\r\n\r<";
  const std::string gnu = Liste(GetParam().g, text, u'<', u'>', Listenformat::Gnu, 0);
  uint64_t spalte = 300002;  // after the first "<"
  for (int i = 0; i < 200000; ++i) spalte = ((spalte - 1) / 8 + 1) * 8 + 1;
  EXPECT_EQ(gnu, "t.txt:1:" + std::to_string(spalte) + ": \"<\" statt \">\" gefunden: \"" +
                     std::string(300000, 'x') + "<" + std::string(200000, '\t') + "<y\"\n" +
                     "t.txt:4:1: \"<\" statt \">\" gefunden: \"<\"\n"
                     "t.txt:1:300001: \"<\" am Ende gefunden ohne abschließendes \">\"!\n");
  // SARIF counts a tab as one code unit, far into the line as well.
  const std::vector<std::string> sarif =
      Zeilen(Liste(GetParam().g, text, u'<', u'>', Listenformat::Sarif, 0));
  ASSERT_EQ(sarif.size(), 3u);
  const uint64_t spalten[][2] = {{1, 500002}, {4, 1}, {1, 300001}};
  for (size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(JsonZahl(sarif[i], "startLine"), spalten[i][0]);
    EXPECT_EQ(JsonZahl(sarif[i], "startColumn"), spalten[i][1]);
  }
}

TEST_P(Listenausgabe, Formate) {
  const std::string text = "a <b <c%d\n";
  const struct {
    Listenformat format;
    Text name;
    std::string zeile;
  } faelle[] = {
      {Listenformat::Gnu, u"d:ir/x,y.txt",
       "d:ir/x,y.txt:1:6: \"<\" statt \">\" gefunden: \"a <b <c%d\"\n"},
      {Listenformat::Github, u"d:ir/x,y%.txt",
       "::error file=d%3Air/x%2Cy%25.txt,line=1,col=6::\"<\" statt \">\" gefunden: \"a <b <c%25d\"\n"},
      {Listenformat::Json, u"a\"b\\c\tä" + Text(1, 0xDCFF) + u".txt",
       "{\"datei\":\"a\\\"b\\\\c\\tä\\udcff.txt\",\"zeile\":1,\"spalte\":6,\"versatz\":5,"
       "\"art\":\"auf\",\"gefunden\":\"<\",\"erwartet\":\">\",\"auszug\":\"a <b <c%d\"}\n"},
      {Listenformat::Sarif, u"d ir/ä%" + Text(1, 0xDCFF) + u".txt",
       ",{\"ruleId\":\"auf\",\"ruleIndex\":0,\"level\":\"error\",\"message\":{\"text\":"
       "\"\\\"<\\\" statt \\\">\\\" gefunden\"},\"locations\":[{\"physicalLocation\":{"
       "\"artifactLocation\":{\"uri\":\"d%20ir/%C3%A4%25%FF.txt\"},\"region\":{\"startLine\":1,"
       "\"startColumn\":6,\"endColumn\":7,\"snippet\":{\"text\":\"a <b <c%d\"}}}}]}\n"},
      {Listenformat::Checkstyle, u"a&b\"<'>" + Text(1, 0xDCFF) + u".txt",
       "<error line=\"1\" column=\"6\" severity=\"error\" source=\"paarzeichen.auf\" "
       "message=\"&quot;&lt;&quot; statt &quot;&gt;&quot; gefunden: &quot;a &lt;b &lt;c%d&quot;\"/>\n"},
  };
  for (const auto& f : faelle) {
    const std::string aus = Liste(GetParam().g, text, u'<', u'>', f.format, 0, f.name);
    EXPECT_EQ(aus.substr(0, aus.find('\n') + 1), f.zeile);
  }
  // The pair left open, and a closing character, in the two documents.
  EXPECT_EQ(Liste(GetParam().g, "\xF0\x9D\x84\x9E <\n", u'<', u'>', Listenformat::Sarif, 0),
            ",{\"ruleId\":\"offen\",\"ruleIndex\":2,\"level\":\"error\",\"message\":{\"text\":"
            "\"\\\"<\\\" am Ende gefunden ohne abschließendes \\\">\\\"!\"},\"locations\":[{"
            "\"physicalLocation\":{\"artifactLocation\":{\"uri\":\"t.txt\"},\"region\":{"
            "\"startLine\":1,\"startColumn\":4,\"endColumn\":5}}}]}\n");
  EXPECT_EQ(Liste(GetParam().g, "\t> <", u'<', u'>', Listenformat::Checkstyle, 0),
            "<error line=\"1\" column=\"9\" severity=\"error\" source=\"paarzeichen.zu\" "
            "message=\"&quot;&gt;&quot; statt &quot;&lt;&quot; gefunden: &quot;&gt; &lt;&quot;\"/>\n"
            "<error line=\"1\" column=\"11\" severity=\"error\" source=\"paarzeichen.offen\" "
            "message=\"&quot;&lt;&quot; am Ende gefunden ohne abschließendes &quot;&gt;&quot;!\"/>\n");
  // The end, and quotation marks as pair characters and in the excerpt.
  EXPECT_EQ(Liste(GetParam().g, "x \"a\" \"\n", u'"', u'"', Listenformat::Json, 0),
            "{\"datei\":\"t.txt\",\"zeile\":1,\"spalte\":7,\"versatz\":6,\"art\":\"offen\","
            "\"gefunden\":\"\\\"\",\"erwartet\":\"\\\"\",\"auszug\":null}\n");
  EXPECT_EQ(Liste(GetParam().g, "\"<\" >>\n", u'<', u'>', Listenformat::Json, 0),
            "{\"datei\":\"t.txt\",\"zeile\":1,\"spalte\":6,\"versatz\":5,\"art\":\"zu\","
            "\"gefunden\":\">\",\"erwartet\":\"<\",\"auszug\":\"\\\"<\\\" >>\"}\n");
}

// U+FFFD as one of the pair: an invalid sequence stands for it as well, so
// the pair left open is the one among the characters as the check decodes
// them, not among the bytes of U+FFFD.
TEST_P(Listenausgabe, ErsatzzeichenOffen) {
  const struct {
    std::string text;
    char16_t auf, zu;
    uint64_t spalte, versatz;
  } faelle[] = {
      // Not valid UTF-8: the columns are those of Latin-1, a byte each.
      {" \xC3", 0xFFFD, 0xFFFF, 2, 1},
      {"\xC3 a \xEF\xBF\xBF \xFF b", 0xFFFD, 0xFFFF, 9, 8},
      {"\xFF \xEF\xBF\xBD \xFF", 0xFFFD, 0xFFFD, 7, 6},
      {"< \xC3 <", u'<', 0xFFFD, 5, 4},
  };
  for (const auto& f : faelle) {
    const std::vector<std::string> z =
        Zeilen(Liste(GetParam().g, f.text, f.auf, f.zu, Listenformat::Json, 0));
    ASSERT_EQ(z.size(), 1u) << testing::PrintToString(f.text);
    EXPECT_EQ(JsonWort(z[0], "art"), "offen") << z[0];
    EXPECT_EQ(JsonZahl(z[0], "spalte"), f.spalte) << z[0];
    EXPECT_EQ(JsonZahl(z[0], "versatz"), f.versatz) << z[0];
  }
}

// The display column in a file that is not valid UTF-8: as vim and Emacs
// open it, Latin-1, one column a byte and four for a byte from 0x80 to 0x9F
// (<82>, \202), on the file's bytes and where UTF-8 is decoded (a pair
// beyond ASCII: its column is that of its first byte); a U+FFFD that is in
// a valid text is one column.
TEST_P(Listenausgabe, UngueltigeDateiAlsLatin1) {
  const struct {
    std::string text;
    char16_t auf, zu;
    uint64_t spalte, versatz;
  } faelle[] = {
      {"\xE2\x82>", u'<', u'>', 6, 2},          // â, a C1 byte
      {"\xF0\x9F\x98>", u'<', u'>', 10, 3},     // ð and two C1 bytes
      {"a\xE2\x82 \xC3>", u'<', u'>', 9, 5},    // a, â, C1, a blank, Ã
      {"a\xFF\xFE\t>", u'<', u'>', 9, 4},       // ÿ, þ, then a tab to 9
      {"\xE2\x82\xC2\xBB", u'\xAB', u'\xBB', 6, 2},  // decoded; » is its first byte
      {"\xF0\x9F\x98\xC2\xBB", u'\xAB', u'\xBB', 10, 3},
      {"\xEF\xBF\xBD\xC2\xBB", u'\xAB', u'\xBB', 2, 3},  // U+FFFD in a valid text
  };
  for (const auto& f : faelle) {
    for (size_t stueck : {size_t{0}, size_t{16}}) {
      const std::vector<std::string> z =
          Zeilen(Liste(GetParam().g, f.text, f.auf, f.zu, Listenformat::Json, stueck));
      ASSERT_EQ(z.size(), 1u) << testing::PrintToString(f.text);
      EXPECT_EQ(JsonZahl(z[0], "spalte"), f.spalte) << z[0];
      EXPECT_EQ(JsonZahl(z[0], "versatz"), f.versatz) << z[0];
    }
  }
}

// The escapes of the documents: URIs (SARIF) and XML 1.0 attribute values
// (checkstyle), each byte as its reader must see it.
TEST(Dokumente, Escapes) {
  const struct {
    Text name;
    std::string uri, xml;
  } namen[] = {
      {u"a.txt", "a.txt", "a.txt"},
      {u"./d ir/x%20y.txt", "./d%20ir/x%2520y.txt", "./d ir/x%20y.txt"},
      {u"/abs/ä b.txt", "file:///abs/%C3%A4%20b.txt", "/abs/ä b.txt"},
      {u"&<>\"'#?:@+=;,.txt", "%26%3C%3E%22%27%23%3F%3A%40%2B%3D%3B%2C.txt",
       "&amp;&lt;&gt;&quot;&apos;#?:@+=;,.txt"},
      {u"-_~.txt", "-_~.txt", "-_~.txt"},
      {u"n" + Text(1, 0xDCFF) + Text(1, 0xDC80) + u"e", "n%FF%80e", "n\xEF\xBF\xBD\xEF\xBF\xBD" "e"},
      {u"t\tz\nr\rs\x01\x1f\x7f", "t%09z%0Ar%0Ds%01%1F%7F", "t&#9;z&#10;r&#13;s\xE2\x90\x81\xE2\x90\x9F\x7F"},
      {u"\U0001D11E\uFFFF", "%F0%9D%84%9E%EF%BF%BF", "\xF0\x9D\x84\x9E\xEF\xBF\xBD"},
      {u"(Standardeingabe)", "%28Standardeingabe%29", "(Standardeingabe)"},
  };
  for (const auto& n : namen) {
    EXPECT_EQ(SarifUri(n.name), n.uri) << n.uri;
    EXPECT_EQ(XmlName(n.name), n.xml) << n.uri;
  }
  const struct {
    std::string text, xml;
  } texte[] = {
      {"a <b> & \"c\" 'd'", "a &lt;b&gt; &amp; &quot;c&quot; &apos;d&apos;"},
      {std::string("\x00\x08\x0b\x0c\x1b", 5), "\xE2\x90\x80\xE2\x90\x88\xE2\x90\x8B\xE2\x90\x8C\xE2\x90\x9B"},
      {"\xEF\xBF\xBE\xEF\xBF\xBF\xEF\xBF\xBD\xEF\xBF\xBC", "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBC"},
      {"\xC2\x85\xE2\x80\xA8\xF0\x9F\x98\x80", "\xC2\x85\xE2\x80\xA8\xF0\x9F\x98\x80"},  // allowed in XML 1.0
  };
  for (const auto& t : texte) {
    std::string aus;
    XmlText(t.text.data(), t.text.size(), aus);
    EXPECT_EQ(aus, t.xml) << testing::PrintToString(t.text);
  }
}

// The frame of each document: start, a file, a file that failed, end.
TEST(Dokumente, Rahmen) {
  EXPECT_EQ(NeuerDokumentdruck(Listenformat::Gnu, u'<', u'>'), nullptr);
  EXPECT_EQ(NeuerDokumentdruck(Listenformat::Json, u'<', u'>'), nullptr);
  const auto sarif = NeuerDokumentdruck(Listenformat::Sarif, u'"', u'>');
  const auto checkstyle = NeuerDokumentdruck(Listenformat::Checkstyle, u'<', u'>');
  std::string s, c;
  sarif->Anfang(s);
  EXPECT_EQ(s.rfind("{\"version\":\"2.1.0\",\"runs\":[{\"tool\":{\"driver\":", 0), 0u) << s;
  EXPECT_NE(s.find("\"shortDescription\":{\"text\":\"\\\"\\\"\\\" gefunden, während ein Paar"),
            std::string::npos) << s;
  const std::string kopfende = "]}},\"columnKind\":\"utf16CodeUnits\",\"results\":[\n";
  EXPECT_EQ(s.substr(s.size() - kopfende.size()), kopfende);
  EXPECT_EQ(sarif->Trenner(), ',');
  EXPECT_TRUE(sarif->FehlerAmEnde());
  s.clear();
  sarif->DateiAnfang(u"a", s);
  sarif->DateiEnde(s);
  EXPECT_EQ(s, "");
  std::string fehler;
  sarif->Fehler(u"f eh\"lt", u"Die Datei \"existiert\" nicht", fehler);
  sarif->Fehler(u"/o", u"Ist ein Ordner", fehler);
  EXPECT_EQ(fehler,
            ",{\"level\":\"error\",\"message\":{\"text\":\"Die Datei \\\"existiert\\\" nicht\"},"
            "\"locations\":[{\"physicalLocation\":{\"artifactLocation\":{\"uri\":\"f%20eh%22lt\"}}}]}\n"
            ",{\"level\":\"error\",\"message\":{\"text\":\"Ist ein Ordner\"},"
            "\"locations\":[{\"physicalLocation\":{\"artifactLocation\":{\"uri\":\"file:///o\"}}}]}\n");
  sarif->Ende(fehler, s);
  EXPECT_EQ(s, "],\"invocations\":[{\"executionSuccessful\":false,\"toolExecutionNotifications\":[\n" +
                   fehler.substr(1) + "]}]}]}\n");
  s.clear();
  sarif->Ende("", s);
  EXPECT_EQ(s, "],\"invocations\":[{\"executionSuccessful\":true}]}]}\n");

  checkstyle->Anfang(c);
  checkstyle->DateiAnfang(u"a&b" + Text(1, 0xDCFF), c);
  checkstyle->Fehler(u"a&b", u"Zugriff <verweigert>", c);
  checkstyle->DateiEnde(c);
  checkstyle->Ende("", c);
  EXPECT_EQ(c, "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<checkstyle version=\"4.3\">\n"
               "<file name=\"a&amp;b\xEF\xBF\xBD\">\n"
               "<error line=\"0\" severity=\"error\" source=\"paarzeichen.datei\" "
               "message=\"Zugriff &lt;verweigert&gt;\"/>\n</file>\n</checkstyle>\n");
  EXPECT_FALSE(checkstyle->FehlerAmEnde());
  EXPECT_EQ(checkstyle->Trenner(), '\0');
}

// A line cut off (its excerpt failed to be read again) is ended by the
// printer, so that the document stays whole; a whole one is left alone.
TEST(Listensenke, AbgeschnitteneZeile) {
  for (const Listenformat f : {Listenformat::Sarif, Listenformat::Checkstyle, Listenformat::Json}) {
    Textsammler ziel;
    Listensenke senke(f, u"t", u'<', u'>', ziel, false);
    std::string schluss;
    senke.Druck()->Schluss(schluss);
    senke.Anhaengen("x\n");
    senke.Abschliessen();
    EXPECT_EQ(ziel.text, "x\n");
    senke.Anhaengen("{\"a\":\"b");
    senke.Abschliessen();
    senke.Abschliessen();
    EXPECT_EQ(ziel.text, "x\n{\"a\":\"b" + schluss);
    EXPECT_EQ(schluss.back(), '\n');
  }
}

// Quiet: nothing written, and the sink never full (the whole text is
// checked); the places counted by the format's printer all the same.
TEST(Listensenke, Leise) {
  for (const std::string text : {"<<\n>>\n", "<a>\n", "a <\n"}) {
    Speichernachleser leser(reinterpret_cast<const uint8_t*>(text.data()), text.size());
    Textsammler ziel;
    Listensenke senke(Listenformat::Gnu, u"t", u'<', u'>', ziel, true);
    EXPECT_NE(senke.Druck(), nullptr);
    const Utf8Logkodierer log;
    Pruefer p(u'<', u'>', Systemcodepage::Utf8(), log, senke, &leser);
    p.Uebernehmen(reinterpret_cast<const uint8_t*>(text.data()), text.size());
    p.Abschliessen();
    EXPECT_FALSE(senke.Voll()) << text;
    EXPECT_EQ(ziel.text, "");
  }
}

// Where the first U+0000 ends the text: its line, display column, byte and
// the byte after it, the same in one go as in pieces (each piece's check
// meets it in its own lines or in those it reads on into), in every kind
// of text, with both sets of limits.
TEST_P(Listenausgabe, TextendeOrt) {
  const Grenzen g = GetParam().g;
  const std::string lang(200000, 'x');
  struct Fall {
    const char* name;
    std::string bytes;
    Nullort ort;  // bekannt, zeile, anzeige, versatz, danach
  } faelle[] = {
      {"keine", "a <b>\n", {}},
      {"erste Zeile", std::string("ok\0\n<<", 7), {true, 0, 3, 2, 3}},
      {"Tabulator, dann zweite Zeile", std::string("a\n\t\xc3\xa4\0x", 7), {true, 1, 10, 5, 6}},
      {"letztes Byte", std::string("a >\n\0", 5), {true, 1, 1, 4, 5}},
      {"UTF-16 LE", std::string("\xff\xfe" "a\0\n\0b\0\0\0<\0", 12), {true, 1, 2, 8, 10}},
      {"UTF-16 BE", std::string("\xfe\xff\0a\0\0\0<", 8), {true, 0, 2, 4, 6}},
      {"UTF-8 mit Marke", std::string("\xef\xbb\xbf<\0>", 6), {true, 0, 2, 4, 5}},
      {"ungültiges UTF-8 davor", std::string("\xfd\xfe\xff\n\xfex\0", 7), {true, 1, 6, 6, 7}},
      {"weit hinten", lang + "\n" + lang + "\n<" + std::string("\0", 1) + lang,
       {true, 2, 2, 2 * lang.size() + 3, 2 * lang.size() + 4}},
  };
  for (const Fall& f : faelle) {
    for (size_t stueck : {size_t{0}, size_t{64 << 10}, size_t{4096}}) {
      Speichernachleser leser(reinterpret_cast<const uint8_t*>(f.bytes.data()), f.bytes.size());
      Textsammler ziel;
      const Systemcodepage cp = Systemcodepage::Utf8();
      Listensenke senke(Listenformat::Gnu, u"t", u'<', u'>', ziel, false);
      const Utf8Logkodierer log;
      Nullort n;
      bool fertig = false;
      if (stueck) {
        Stueckpruefung stuecke(u'<', u'>', cp, log, senke, leser, g);
        fertig = stuecke.Pruefen(f.bytes.size(), 3, stueck, [](uint64_t) {});
        n = stuecke.Null();
      }
      if (!fertig) {
        Pruefer p(u'<', u'>', cp, log, senke, &leser, g);
        p.Uebernehmen(reinterpret_cast<const uint8_t*>(f.bytes.data()), f.bytes.size());
        p.Abschliessen();
        n = p.Null();
      }
      const std::string wo = std::string(f.name) + ", Stück " + std::to_string(stueck);
      EXPECT_EQ(n.bekannt, f.ort.bekannt) << wo;
      if (!f.ort.bekannt) continue;
      EXPECT_EQ(n.zeile, f.ort.zeile) << wo;
      EXPECT_EQ(n.anzeige, f.ort.anzeige) << wo;
      EXPECT_EQ(n.versatz, f.ort.versatz) << wo;
      EXPECT_EQ(n.danach, f.ort.danach) << wo;
    }
  }
}

// An excerpt read again from the file in pieces (the tiny limits): each
// piece escaped as the format wants, the same as the excerpt in memory.
TEST(Listensenke, AuszugInTeilen) {
  std::string w;
  for (int i = 0; i < 300; ++i) w += i % 7 == 0 ? "\"" : i % 11 == 0 ? "\\" : i % 13 == 0 ? "%" : "w";
  const std::string text = "a " + w + " <" + w + " <" + w + "\n>>" + w + "\n";
  const std::string auszug = w + " <" + w + " <" + w;
  const std::string zweite = std::to_string(6 + 2 * w.size());  // the column: its byte + 1
  std::string json, github;
  JsonText(auszug.data(), auszug.size(), json);
  GithubDaten(auszug.data(), auszug.size(), github);
  std::string github2;
  GithubDaten((">>" + w).data(), w.size() + 2, github2);
  for (const Grenzen& g : {Grenzen(), grenzen::kKlein}) {
    EXPECT_EQ(Liste(g, text, u'<', u'>', Listenformat::Json, 0),
              "{\"datei\":\"t.txt\",\"zeile\":1,\"spalte\":" + zweite + ",\"versatz\":" +
                  std::to_string(5 + 2 * w.size()) +
                  ",\"art\":\"auf\",\"gefunden\":\"<\",\"erwartet\":\">\",\"auszug\":\"" + json +
                  "\"}\n{\"datei\":\"t.txt\",\"zeile\":2,\"spalte\":2,\"versatz\":" +
                  std::to_string(text.find(">>") + 1) +
                  ",\"art\":\"zu\",\"gefunden\":\">\",\"erwartet\":\"<\",\"auszug\":\"" +
                  JsonKurz(">>" + w) + "\"}\n");
    EXPECT_EQ(Liste(g, text, u'<', u'>', Listenformat::Github, 0),
              "::error file=t.txt,line=1,col=" + zweite + "::\"<\" statt \">\" gefunden: \"" +
                  github + "\"\n::error file=t.txt,line=2,col=2::\">\" statt \"<\" gefunden: \"" +
                  github2 + "\"\n");
  }
}

// The widths as measured in Debian's vim 9.0 (virtcol after an "x") and, where
// it differs, what Emacs 28 gives instead (current-column).
// A thread's printer set to one file after another, as the list form
// keeps it: each file's lines are those of a printer made for that file
// alone, whatever was set before (a longer name, one the format escapes,
// other display columns), in every format, also around a baseline.
TEST(Dateidruck, NacheinanderGesetzt) {
  const std::string text = "a\t<b <c%d\n>x>\n\xC3\xA4\t<";
  const Spaltenregel vier(4);
  const struct {
    Text name;
    const Spaltenregel* spalten;
  } dateien[] = {
      {u"ein recht langer Name, mit: Komma und % darin, über 48 Bytes.txt", &vier},
      {u"t", &UeblicheSpalten()},
      {u"/abs/\u00e4 \"b\"&<c>.txt", &vier},
      {u"x" + Text(1, 0xDCFF) + u",y:z", &UeblicheSpalten()},
      {u"t", &vier},
  };
  auto pruefe = [&](Befundsenke& senke) {
    Speichernachleser leser(reinterpret_cast<const uint8_t*>(text.data()), text.size());
    const Utf8Logkodierer log;
    Pruefer p(u'<', u'>', Systemcodepage::Utf8(), log, senke, &leser);
    p.Uebernehmen(reinterpret_cast<const uint8_t*>(text.data()), text.size());
    p.Abschliessen();
  };
  for (const Listenformat format : {Listenformat::Gnu, Listenformat::Github, Listenformat::Json,
                                    Listenformat::Sarif, Listenformat::Checkstyle}) {
    for (const bool basis : {false, true}) {
      const auto form = NeuerListendruck(format, u'<', u'>');
      Dateidruck druck(*form);
      Basisdruck umBasis(druck, u'<', u'>');
      std::string vorige;
      for (const auto& d : dateien) {
        druck.Datei(d.name, *d.spalten);
        umBasis.Datei(d.name);
        Textsammler gesetzt, eigen;
        Listensenke senke(basis ? static_cast<const Befunddruck&>(umBasis) : druck, gesetzt,
                          false, basis);
        pruefe(senke);
        Listensenke neu(format, d.name, u'<', u'>', eigen, false, *d.spalten, basis);
        pruefe(neu);
        const std::string wo = NachUtf8(d.name) + ", Format " +
                               std::to_string(static_cast<int>(format)) + (basis ? ", Basis" : "");
        EXPECT_EQ(gesetzt.text, eigen.text) << wo;
        // Three findings: lines, or with a baseline records each ended by
        // its record E.
        const std::string ende = basis ? std::string("\x01" "E\0\0\0\0", 6) : "\n";
        size_t funde = 0;
        for (size_t a = 0; (a = gesetzt.text.find(ende, a)) != std::string::npos; a += ende.size())
          ++funde;
        EXPECT_EQ(funde, 3u) << wo;
        if (format == Listenformat::Gnu && !basis) {
          // This file's name and display columns: the tab to column 5 or 9.
          const std::string ort =
              NachBytesVerlustfrei(d.name) + (d.spalten == &vier ? ":1:8:" : ":1:12:");
          EXPECT_EQ(gesetzt.text.compare(0, ort.size(), ort), 0) << wo << ": " << gesetzt.text;
        }
        // The file's own lines: the one before left nothing of its name.
        if (format != Listenformat::Checkstyle) {
          EXPECT_NE(gesetzt.text, vorige) << wo;
        }
        vorige = gesetzt.text;
      }
    }
  }
}

TEST(Anzeigebreite, Zeichen) {
  const struct {
    char32_t c;
    unsigned breite;
  } faelle[] = {
      {U'a', 1},     {U'~', 1},     {0x01, 2},     {0x1B, 2},     {0x7F, 2},
      {0x80, 4},     {0x85, 4},     {0x9F, 4},     // C1 controls: <80>, Emacs \200
      {0xA0, 1},     {U'ä', 1},     {0x00AD, 1},   {0x0300, 0},   {0x0301, 0},
      {0x20DD, 0},   {0xFE0F, 0},   {0xE0100, 0},  // combining, enclosing, variation selectors
      {0x302A, 0},   // Emacs: 2
      {0x0903, 1},   // spacing mark
      {0x200B, 6},   {0x200D, 6},   {0x200E, 6},   {0x202E, 6},   {0x2060, 6},
      {0x2064, 6},   {0xFEFF, 6},   {0xFFF9, 6},   {0xFFFB, 6},   {0x070F, 6},
      {0x180E, 6},   {0xFFFE, 6},   {0xFFFF, 6},   // shown as <200b>; Emacs: 0 (FFFE, FFFF: 1)
      {0x0600, 1},   {0x06DD, 1},   {0x110BD, 1},  {0xE0001, 1},  {0xE007F, 1},
      {0x13430, 1},  // other format characters; Emacs: 0 (13430: 1)
      {0x1100, 2},   {0x115F, 2},   {0x1160, 1},   {0x11A8, 1},   {0x11FF, 1},
      {0xD7B0, 1},   {0xA960, 2},   {0xAC00, 2},   // Hangul jamo; Emacs: 0 for 1160 to 11FF, D7B0
      {U'中', 2},    {0xFF21, 2},   {0x3000, 2},   {0xA000, 2},   {0x1D11E, 1},
      {0x1F600, 2},  {0x1F1E6, 2},  {0x23ED, 2},   {0x20000, 2},  {0x10FFFD, 1},
      {0x0E31, 0},   {0x0E32, 1},   {0xE000, 1},   {0xFFFD, 1},
  };
  for (const auto& f : faelle) EXPECT_EQ(Anzeigebreite(f.c), f.breite) << std::hex << f.c;
}

// Tab stops every N columns (--tabstop), from any column.
TEST(Anzeigebreite, Tabulator) {
  const struct {
    uint64_t spalte;
    unsigned tabweite;
    uint64_t danach;
  } faelle[] = {{0, 8, 8},  {7, 8, 8},  {8, 8, 16},  {0, 4, 4},    {3, 4, 4},
                {4, 4, 8},  {5, 3, 6},  {0, 1, 1},   {9, 1, 10},   {0, 1000, 1000},
                {999, 1000, 1000},      {1000, 1000, 2000}};
  for (const auto& f : faelle)
    EXPECT_EQ(NachZeichen(f.spalte, U'\t', f.tabweite), f.danach) << f.spalte << " " << f.tabweite;
  EXPECT_EQ(NachZeichen(5, U'a', 4), 6u);
  EXPECT_EQ(NachZeichen(5, 0x200B, 4), 11u);
}

TEST(Textart, ErsteUngueltigeFolge) {
  const struct {
    std::string bytes;
    uint64_t stelle;
  } faelle[] = {
      {"\xEF\xBB\xBF" "abc", 6},                 // none: the end
      {"\xEF\xBB\xBF" "ab\xFF", 5},
      {"\xEF\xBB\xBF" "\xC3\xA4\xE2\x82", 5},    // cut off at the end
      {"\xEF\xBB\xBF" "a\xED\xA0\x80", 4},       // a surrogate
      {"\xEF\xBB\xBF" + std::string(70000, 'a') + "\xE2\x82\xAC\xC0", 70006},  // across pieces
  };
  for (const auto& f : faelle) {
    Speichernachleser leser(reinterpret_cast<const uint8_t*>(f.bytes.data()), f.bytes.size());
    EXPECT_EQ(ErsteUngueltigeFolge(leser), f.stelle);
  }
}

}  // namespace
}  // namespace zk
