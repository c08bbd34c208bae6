/*
 * Checks how a command line is assigned to the list form and how its options, files and usage
 * errors are read. Each test holds a table or a short list of arguments, which A turns into the
 * program's text type before the functions see them. The two steps are tested apart: IstListenform
 * only picks the form, while ListenaufrufLesen is called directly and yields either filled fields
 * or a message. No file is opened, so the names in the tables need not exist.
 */
#include "Aufruf.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zk {
namespace {

// Bytes that are no UTF-8 survive the conversion, so a row can hold "\xFF" as a real command line
// could.
std::vector<Text> A(std::initializer_list<const char*> argumente) {
  std::vector<Text> aus;
  for (const char* a : argumente) aus.push_back(AusBytesVerlustfrei(a));
  return aus;
}

TEST(Aufruf, WelcheForm) {
  // Help and version switches alone do not choose the list form, and case counts: -q does, -Q does
  // not. In "-qfjson" the option q takes no value, so f is read from the same argument with json
  // as its value.
  const struct {
    std::vector<Text> argumente;
    bool liste;
  } faelle[] = {
      {A({"a.txt"}), false},
      {A({"a.txt", "(", ")"}), false},
      {A({"-?"}), false},
      {A({"-h"}), false},
      {A({"--version"}), false},
      {A({"-x", "a.txt"}), false},       // an unknown switch: the interactive form says so
      {A({"--", "-f", "a.txt"}), false},  // after "--" only files
      {A({"-f", "gnu", "a.txt"}), true},
      {A({"a.txt", "-q"}), true},
      {A({"-pab", "a.txt"}), true},
      {A({"--paar=()", "a.txt"}), true},
      {A({"--format", "json", "a"}), true},
      {A({"--quiet", "a"}), true},
      {A({"-qfjson", "a"}), true},
      {A({"-Q", "a"}), false},
  };
  for (const auto& f : faelle)
    EXPECT_EQ(IstListenform(f.argumente), f.liste) << NachUtf8(f.argumente[0]);
}

TEST(Aufruf, OptionenUndDateien) {
  // A short option takes the rest of its argument as its value, or the next argument when nothing
  // is left: "-qp[]" sets leise, then auf to [ and zu to ]. A repeated option overrides the
  // earlier one, so gnu followed by json gives Json. The "--" itself does not appear among the
  // files.
  const struct {
    std::vector<Text> argumente;
    Listenformat format;
    char16_t auf, zu;
    bool leise;
    std::vector<Text> dateien;
  } faelle[] = {
      {A({"-f", "gnu", "a", "b"}), Listenformat::Gnu, u'<', u'>', false, A({"a", "b"})},
      {A({"-fjson", "a"}), Listenformat::Json, u'<', u'>', false, A({"a"})},
      {A({"--format=github", "a"}), Listenformat::Github, u'<', u'>', false, A({"a"})},
      {A({"--format", "json", "a"}), Listenformat::Json, u'<', u'>', false, A({"a"})},
      {A({"-p", "()", "a"}), Listenformat::Gnu, u'(', u')', false, A({"a"})},
      {A({"-p()", "a"}), Listenformat::Gnu, u'(', u')', false, A({"a"})},
      {A({"--paar=«»", "a"}), Listenformat::Gnu, u'«', u'»', false, A({"a"})},
      {A({"--paar", "\"\"", "a"}), Listenformat::Gnu, u'"', u'"', false, A({"a"})},
      {A({"-qp[]", "a"}), Listenformat::Gnu, u'[', u']', true, A({"a"})},
      {A({"-q", "-", "./-", " b ", "c"}), Listenformat::Gnu, u'<', u'>', true,
       A({"-", "./-", " b ", "c"})},  // as given, "-" too
      {A({"a", "-q", "b"}), Listenformat::Gnu, u'<', u'>', true, A({"a", "b"})},
      {A({"-q", "--", "-f", "--paar=x"}), Listenformat::Gnu, u'<', u'>', true,
       A({"-f", "--paar=x"})},
      {A({"-f", "gnu", "-f", "json", "a"}), Listenformat::Json, u'<', u'>', false, A({"a"})},
  };
  for (const auto& f : faelle) {
    const Listenaufruf l = ListenaufrufLesen(f.argumente);
    // The trace names the first two arguments, so a row here needs at least two.
    SCOPED_TRACE(NachUtf8(f.argumente[0]) + " " + NachUtf8(f.argumente[1]));
    EXPECT_EQ(l.fehler, u"");
    EXPECT_EQ(l.format, f.format);
    EXPECT_EQ(l.auf, f.auf);
    EXPECT_EQ(l.zu, f.zu);
    EXPECT_EQ(l.leise, f.leise);
    EXPECT_EQ(l.dateien, f.dateien);
  }
}

TEST(Aufruf, Fehler) {
  // The pair is counted in characters, not bytes: "<" with a four-byte emoji passes as two and
  // fails only because the emoji lies beyond U+FFFF. Reading reports the leftmost error, so
  // swapping two bad options swaps the message.
  const struct {
    std::vector<Text> argumente;
    const char* fehler;
  } faelle[] = {
      {A({"-q"}), "Es wurde keine Datei angegeben"},
      {A({"-f", "xml", "a"}), "Das Format \"xml\" gibt es nicht (gnu, json, github)"},
      {A({"-f"}), "Die Option \"-f\" braucht einen Wert"},
      {A({"a", "--paar"}), "Die Option \"--paar\" braucht einen Wert"},
      {A({"-q", "-x", "a"}), "Die Option \"-x\" gibt es nicht"},
      {A({"-q", "--leise", "a"}), "Die Option \"--leise\" gibt es nicht"},
      {A({"-p", "<", "a"}), "Das Paar \"<\" besteht nicht aus genau zwei Zeichen"},
      {A({"-p", "<>>", "a"}), "Das Paar \"<>>\" besteht nicht aus genau zwei Zeichen"},
      {A({"-p", "", "a"}), "Das Paar \"\" besteht nicht aus genau zwei Zeichen"},
      {A({"-p", "< ", "a"}),
       "Das Zeichen \" \" kann nicht geprüft werden: Leer- und Steuerzeichen (bis U+0020) sind "
       "keine Paarzeichen"},
      {A({"-p", "\t>", "a"}),
       "Das Zeichen \"\t\" kann nicht geprüft werden: Leer- und Steuerzeichen (bis U+0020) sind "
       "keine Paarzeichen"},
      {A({"-p", "<\xF0\x9F\x98\x80", "a"}),
       "Das Zeichen \"\xF0\x9F\x98\x80\" kann nicht geprüft werden: es liegt außerhalb der "
       "Basisebene von Unicode (über U+FFFF)"},
      {A({"-p", "\xFF>", "a"}),
       "Das Zeichen \"\xFF\" kann nicht geprüft werden: es ist kein gültiges UTF-8"},
      // Two errors: the first is the one reported.
      {A({"-x", "--leise", "a"}), "Die Option \"-x\" gibt es nicht"},
      {A({"--leise", "-x", "a"}), "Die Option \"--leise\" gibt es nicht"},
      {A({"-f", "xml", "-x", "a"}), "Das Format \"xml\" gibt es nicht (gnu, json, github)"},
      {A({"-x", "-f", "xml", "a"}), "Die Option \"-x\" gibt es nicht"},
  };
  for (const auto& f : faelle) {
    const Listenaufruf l = ListenaufrufLesen(f.argumente);
    // Converted back to bytes, because one expected message contains the invalid byte 0xFF itself.
    EXPECT_EQ(NachBytesVerlustfrei(l.fehler), f.fehler);
  }
}

TEST(Aufruf, HilfeUndVersionOhneDatei) {
  for (const char* a : {"-?", "-h", "-H", "--help"}) {
    // No file is given, yet no error is expected: asking for help lifts the need for one, whereas
    // "-q" alone is an error in the table above.
    const Listenaufruf l = ListenaufrufLesen(A({"-q", a}));
    EXPECT_TRUE(l.hilfe) << a;
    EXPECT_EQ(l.fehler, u"") << a;
  }
  const Listenaufruf v = ListenaufrufLesen(A({"-q", "--version"}));
  EXPECT_TRUE(v.version);
  EXPECT_EQ(v.fehler, u"");
}

}  // namespace
}  // namespace zk
