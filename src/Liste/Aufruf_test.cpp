#include "Aufruf.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace zk {
namespace {

// Converted without loss, so a row can hold bytes that are no UTF-8, such as "\xFF", and they can
// be compared again as bytes. The strings end at their first zero byte, as real arguments do.
std::vector<Text> A(std::initializer_list<const char*> argumente) {
  std::vector<Text> aus;
  for (const char* a : argumente) aus.push_back(AusBytesVerlustfrei(a));
  return aus;
}

// Which options alone call the list form. A long name counts only when whole or followed by "=":
// "--paar=()" does, "--paarweise" and "--labels" do not. Short options may be joined, as in
// "-qfjson", and an option after a file counts as well.
TEST(Aufruf, WelcheForm) {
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
      {A({"--tabstop=4", "a.txt"}), true},
      {A({"--tabstop", "4", "a.txt"}), true},
      {A({"a.txt", "-q"}), true},
      {A({"-pab", "a.txt"}), true},
      {A({"--paar=()", "a.txt"}), true},
      {A({"--format", "json", "a"}), true},
      {A({"--quiet", "a"}), true},
      {A({"-qfjson", "a"}), true},
      {A({"-Q", "a"}), false},
      {A({"--help"}), true},  // the whole help is the list form's
      {A({"a.txt", "--help"}), true},
      {A({"--", "--help"}), false},
      {A({"--label=x", "-"}), true},
      {A({"--label", "x", "-"}), true},
      {A({"--labels", "-"}), false},
      {A({"--baseline=b", "a.txt"}), true},
      {A({"--write-baseline", "b", "a.txt"}), true},
      {A({"--baselines=b", "a.txt"}), false},
      {A({"-n", "a.txt"}), true},
      {A({"--verschachtelt", "a.txt"}), true},
      {A({"--paare=()[]", "a.txt"}), true},
      {A({"--paare", "()[]", "a.txt"}), true},
      {A({"--paarweise", "a.txt"}), false},
  };
  // The lookup finds nothing here, so no operand can call the list form and a true result can come
  // only from an option.
  for (const auto& f : faelle)
    EXPECT_EQ(IstListenform(f.argumente, [](const Text&) { return false; }), f.liste)
        << NachUtf8(f.argumente[0]);
}

// Several files without an option: an operand after the first that is
// longer than one character and names something that exists. The names
// that exist here include one-character ones, which stay pair characters.
TEST(Aufruf, MehrereDateienOhneOption) {
  // Names are kept as bytes and with their blanks: "b.txt" and " b.txt" are two entries, so a
  // lookup that trimmed the name first would show. "(" and "  " exist on purpose: existing must
  // not be enough for a name that is one character or blank.
  const std::set<std::string> da = {"a.txt", "b.txt", "ordner", "(", ")", "\xC2\xAB", "\xC2\xBB",
                                    "\xC2\xAB\xC2\xBB", "\xF0\x9D\x84\x9E", "\xFF", "-b.txt",
                                    " b.txt", " (", "  "};
  const struct {
    std::vector<Text> argumente;
    bool liste;
  } faelle[] = {
      {A({"a.txt"}), false},
      {A({"a.txt", "b.txt"}), true},
      {A({"fehlt.txt", "b.txt"}), true},  // the first need not exist
      {A({"a.txt", "fehlt.txt"}), false},
      {A({"a.txt", "ordner"}), true},
      {A({"a.txt", "((", "))"}), false},  // the interactive form takes "(" and ")"
      {A({"a.txt", "(", ")"}), false},    // one character, though a file of that name exists
      {A({"a.txt", "\xC2\xAB", "\xC2\xBB"}), false},
      {A({"a.txt", "\xF0\x9D\x84\x9E"}), false},  // one character of two code units
      {A({"a.txt", "\xFF"}), false},                // one byte that is no UTF-8
      {A({"a.txt", "\xC2\xAB\xC2\xBB"}), true},  // two characters
      {A({"a.txt", "<", ">", "fehlt"}), false},      // a fourth operand naming nothing
      {A({"a.txt", "<", ">", "b.txt"}), true},
      {A({"a.txt", "-"}), false},
      {A({"-", "b.txt"}), true},
      {A({"--", "-a.txt", "-b.txt"}), true},
      {A({"-a.txt", "b.txt"}), false},  // a switch, no operand: b.txt is the first
      {A({"  ", "a.txt"}), false},      // blank: dropped by the interactive form
      {A({"a.txt", "  ", "b.txt"}), true},
      {A({"a.txt", " b.txt"}), true},  // looked up as given
      {A({"a.txt", " ("}), false},     // one character, trimmed
      {A({"a.txt", " fehlt"}), false},
  };
  // The rows show what counts as the first operand. In "  ", "a.txt" the blank one is dropped, so
  // a.txt is the first and cannot decide; were the blank counted, a.txt would be the second,
  // exist, and give true.
  for (const auto& f : faelle) {
    // The names asked for, in order, since the result alone would not tell whether the lookup was
    // called needlessly.
    std::vector<std::string> gefragt;
    const bool liste = IstListenform(f.argumente, [&](const Text& name) {
      gefragt.push_back(NachBytesVerlustfrei(name));
      return da.count(gefragt.back()) > 0;
    });
    // Brackets around each argument keep blank ones and leading spaces visible in a failure
    // message.
    std::string aufruf;
    for (const Text& a : f.argumente) aufruf += " [" + NachBytesVerlustfrei(a) + "]";
    EXPECT_EQ(liste, f.liste) << aufruf;
    // Only an operand that could decide is looked up: never the first, nor
    // one of one character.
    for (const std::string& name : gefragt) {
      // Compared by value, which works because no row repeats its first argument further on. A new
      // row that did so would fail here even with a correct lookup.
      EXPECT_NE(name, NachBytesVerlustfrei(f.argumente[0])) << aufruf;
      // The length is that of the trimmed text in characters, though the lookup gets the name
      // untrimmed. " (" trims to one character and must not be asked for; "\xF0\x9D\x84\x9E" is
      // two code units but also one character; "\xC2\xAB\xC2\xBB" is two and may be.
      EXPECT_GT(Zeichenweise(Trimmen(AusBytesVerlustfrei(name))).size(), 1u) << aufruf;
    }
  }
}

// Calls without an error. A short option that takes a value uses the rest of its argument, else
// the next one: "-qp[]" is -q, then -p with "[]". Options and files may be mixed, and of two
// formats the last counts.
TEST(Aufruf, OptionenUndDateien) {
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
      {A({"-f", "sarif", "a"}), Listenformat::Sarif, u'<', u'>', false, A({"a"})},
      {A({"--format=checkstyle", "a"}), Listenformat::Checkstyle, u'<', u'>', false, A({"a"})},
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
    // Reads two arguments, so a row of this table needs at least two.
    SCOPED_TRACE(NachUtf8(f.argumente[0]) + " " + NachUtf8(f.argumente[1]));
    EXPECT_EQ(l.fehler, u"");
    EXPECT_EQ(l.format, f.format);
    EXPECT_EQ(l.auf, f.auf);
    EXPECT_EQ(l.zu, f.zu);
    EXPECT_EQ(l.leise, f.leise);
    EXPECT_EQ(l.dateien, f.dateien);
  }
}

// The exact message of a wrong call, where the first error in argument order is the one reported.
// "--paare=()[" is an odd number of characters and fails as a whole; "--paare=()[ " splits into
// two pairs and fails on the blank. A character counts as used twice whatever its role: "(" opens
// "()" and closes "[(".
TEST(Aufruf, Fehler) {
  const struct {
    std::vector<Text> argumente;
    const char* fehler;
  } faelle[] = {
      {A({"-q"}), "Es wurde keine Datei angegeben"},
      {A({"-f", "xml", "a"}), "Das Format \"xml\" gibt es nicht (gnu, json, github, sarif, checkstyle)"},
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
      {A({"-f", "xml", "-x", "a"}), "Das Format \"xml\" gibt es nicht (gnu, json, github, sarif, checkstyle)"},
      {A({"-x", "-f", "xml", "a"}), "Die Option \"-x\" gibt es nicht"},
      // Several pairs: a character in one pair only, at most eight.
      {A({"-p", "()", "-p", "()", "a"}), "Das Zeichen \"(\" steht in zwei Paaren (\"()\" und \"()\")"},
      {A({"-p", "()", "-p", "[(", "a"}), "Das Zeichen \"(\" steht in zwei Paaren (\"()\" und \"[(\")"},
      {A({"-p", "()", "--paare=[]{)", "a"}), "Das Zeichen \")\" steht in zwei Paaren (\"()\" und \"{)\")"},
      {A({"--paare=()[", "a"}), "Die Paare \"()[\" sind nicht je zwei Zeichen (--paare)"},
      {A({"--paare=", "a"}), "Die Paare \"\" sind nicht je zwei Zeichen (--paare)"},
      {A({"--paare=()[ ", "a"}),
       "Das Zeichen \" \" kann nicht geprüft werden: Leer- und Steuerzeichen (bis U+0020) sind "
       "keine Paarzeichen"},
      {A({"--paare=()[]{}<>\xC2\xAB\xC2\xBB\"\"''ab", "-p", "cd", "a"}), "Mehr als 8 Paare (-p, --paare)"},
      {A({"-p", "()", "-p", "[", "a"}), "Das Paar \"[\" besteht nicht aus genau zwei Zeichen"},
  };
  for (const auto& f : faelle) {
    const Listenaufruf l = ListenaufrufLesen(f.argumente);
    // Compared as bytes, because a message quotes the argument as given, including a byte that is
    // no UTF-8.
    EXPECT_EQ(NachBytesVerlustfrei(l.fehler), f.fehler);
  }
}

// The pairs of a call in the order given, from -p, --paar and --paare
// mixed, and whether nested; one pair not nested is the usual check.
TEST(Aufruf, MehrerePaare) {
  const struct {
    std::vector<Text> argumente;
    // The expected pairs run together, two code units a pair, so the first two are also the
    // expected `auf` and `zu`.
    const char16_t* paare;
    bool verschachtelt;
  } faelle[] = {
      {A({"-q", "a"}), u"<>", false},
      {A({"-p", "()", "a"}), u"()", false},
      {A({"-p", "()", "-p", "[]", "--paar={}", "a"}), u"()[]{}", false},
      {A({"--paare=()[]{}", "-n", "a"}), u"()[]{}", true},
      {A({"-np", "()", "a"}), u"()", true},
      {A({"-p", "\"\"", "--paare", "()\xC2\xAB\xC2\xBB", "--verschachtelt", "a"}), u"\"\"()\u00AB\u00BB", true},
      {A({"--paare=()[]{}<>\xC2\xAB\xC2\xBB\"\"''ab", "a"}), u"()[]{}<>\u00AB\u00BB\"\"''ab", false},
  };
  for (const auto& f : faelle) {
    const Listenaufruf l = ListenaufrufLesen(f.argumente);
    // Stops the whole test at the first row with an error, as the pairs checked below mean
    // something only for a call that was read.
    ASSERT_EQ(NachUtf8(l.fehler), "") << NachUtf8(f.argumente[0]);
    Text paare;
    for (const Paar& p : l.satz) paare += Text{p.auf, p.zu};
    EXPECT_EQ(paare, f.paare) << NachUtf8(f.argumente[0]);
    EXPECT_EQ(l.satz.verschachtelt, f.verschachtelt) << NachUtf8(f.argumente[0]);
    // One pair given with -n is not simple: "-np ()" expects false although the text has two
    // units. Listenlauf::Pruefen chooses by this between the thread's shared printer and one made
    // for the file's pairs.
    EXPECT_EQ(l.satz.Einfach(), Text(f.paare).size() == 2 && !f.verschachtelt);
    EXPECT_EQ(l.auf, f.paare[0]);
    EXPECT_EQ(l.zu, f.paare[1]);
  }
}

// --tabstop takes a whole number from 1 to 1000 in decimal digits, nothing
// else; the last one given counts.
TEST(Aufruf, Tabstopp) {
  const struct {
    std::vector<Text> argumente;
    unsigned tabstopp;  // 0: a usage error
  } faelle[] = {
      {A({"a"}), 8},
      {A({"--tabstop=4", "a"}), 4},
      {A({"--tabstop", "2", "a"}), 2},
      {A({"--tabstop=1", "a"}), 1},
      {A({"--tabstop=1000", "a"}), 1000},
      {A({"--tabstop=0004", "a"}), 4},
      {A({"--tabstop=3", "--tabstop=5", "a"}), 5},
      {A({"--tabstop=0", "a"}), 0},
      {A({"--tabstop=1001", "a"}), 0},
      {A({"--tabstop=99999999999999999999", "a"}), 0},
      {A({"--tabstop=", "a"}), 0},
      {A({"--tabstop=-4", "a"}), 0},
      {A({"--tabstop=+4", "a"}), 0},
      {A({"--tabstop=4a", "a"}), 0},
      {A({"--tabstop= 4", "a"}), 0},
      {A({"--tabstop=4.0", "a"}), 0},
      {A({"--tabstop=Ù¤", "a"}), 0},  // an Arabic-Indic four
  };
  // 0 can mark an error because it is itself outside the range. The value of twenty nines is
  // beyond 64 bits and must be refused, not wrapped round into a number that fits.
  for (const auto& f : faelle) {
    const Listenaufruf l = ListenaufrufLesen(f.argumente);
    SCOPED_TRACE(NachUtf8(f.argumente[0]));
    if (f.tabstopp == 0) {
      // 10 is the length of "--tabstop=", so what remains is the value the message quotes. An
      // error row must therefore have its value after "=" in the first argument.
      EXPECT_EQ(NachBytesVerlustfrei(l.fehler),
                "Die Tabulatorweite \"" + NachBytesVerlustfrei(f.argumente[0].substr(10)) +
                    "\" ist keine ganze Zahl von 1 bis 1000 (--tabstop)");
    } else {
      EXPECT_EQ(l.fehler, u"");
      EXPECT_EQ(l.tabstopp, f.tabstopp);
    }
  }
  // Apart from the table, since without a value the message names the option instead of quoting a
  // number.
  EXPECT_EQ(NachBytesVerlustfrei(ListenaufrufLesen(A({"a", "--tabstop"})).fehler),
            "Die Option \"--tabstop\" braucht einen Wert");
}

TEST(Aufruf, NameDerStandardeingabe) {
  EXPECT_EQ(ListenaufrufLesen(A({"-q", "-"})).eingabename, u"(Standardeingabe)");
  const struct {
    std::vector<Text> argumente;
    const char* name;
  } faelle[] = {
      {A({"--label=a b.txt", "-"}), "a b.txt"},
      {A({"--label", "-x", "-"}), "-x"},  // the value, whatever it looks like
      {A({"--label=x", "--label=n\xFF", "-", "c"}), "n\xFF"},
  };
  for (const auto& f : faelle) {
    const Listenaufruf l = ListenaufrufLesen(f.argumente);
    EXPECT_EQ(l.fehler, u"") << f.name;
    EXPECT_EQ(NachBytesVerlustfrei(l.eingabename), f.name);
  }
  // An empty name is refused, not taken as a return to the default one.
  EXPECT_EQ(ListenaufrufLesen(A({"--label=", "-"})).fehler,
            u"Der Name der Standardeingabe (--label) ist leer");
  EXPECT_EQ(ListenaufrufLesen(A({"-", "--label"})).fehler,
            u"Die Option \"--label\" braucht einen Wert");
}

// The baseline's files: the value after "=" or the next argument, whatever
// it looks like; the last one given counts; an empty one is an error.
TEST(Aufruf, Basis) {
  // "-c" follows --write-baseline and is taken as its value. It must then be missing from the
  // files, which leaves x.txt alone.
  const Listenaufruf l =
      ListenaufrufLesen(A({"--baseline=a b", "--write-baseline", "-c", "x.txt"}));
  EXPECT_EQ(l.fehler, u"");
  EXPECT_EQ(l.basis, u"a b");
  EXPECT_EQ(l.basisSchreiben, u"-c");
  EXPECT_EQ(l.dateien, std::vector<Text>{u"x.txt"});
  EXPECT_EQ(ListenaufrufLesen(A({"--baseline=a", "--baseline=b", "x"})).basis, u"b");
  // Empty stands for "not given", and Listenform reads a baseline only when the name is not empty.
  // That is why the empty value below has to be an error: it would otherwise pass as no baseline
  // at all.
  EXPECT_EQ(ListenaufrufLesen(A({"x"})).basis, u"");
  EXPECT_EQ(ListenaufrufLesen(A({"--baseline=", "x"})).fehler,
            u"Der Dateiname von \"--baseline\" ist leer");
  EXPECT_EQ(ListenaufrufLesen(A({"x", "--write-baseline"})).fehler,
            u"Die Option \"--write-baseline\" braucht einen Wert");
}

// Help and version need no file, although "-q" alone is an error.
TEST(Aufruf, HilfeUndVersionOhneDatei) {
  for (const char* a : {"-?", "-h", "-H", "--help"}) {
    const Listenaufruf l = ListenaufrufLesen(A({"-q", a}));
    EXPECT_TRUE(l.hilfe) << a;
    // Listenform looks at `fehler` before `hilfe` and `version`. An error set here would end the
    // call with status 2 and the usage line instead of the help.
    EXPECT_EQ(l.fehler, u"") << a;
  }
  const Listenaufruf v = ListenaufrufLesen(A({"-q", "--version"}));
  EXPECT_TRUE(v.version);
  EXPECT_EQ(v.fehler, u"");
}

}  // namespace
}  // namespace zk
