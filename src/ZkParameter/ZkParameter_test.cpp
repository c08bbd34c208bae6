// The split of the process arguments into plain arguments and switches, with
// "/" anywhere in an argument and by the rule for shells that split
// themselves.
#include "ZkParameter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../Plattform/Zeichensatz.h"

namespace zk {
namespace {

// Both sides of a comparison go through this, so a failed EXPECT_EQ prints them as UTF-8 strings.
std::vector<std::string> U8(const std::vector<Text>& v) {
  std::vector<std::string> aus;
  for (const Text& t : v) aus.push_back(NachUtf8(t));
  return aus;
}

std::vector<Text> Dateien(const TParamClass& p) {
  std::vector<Text> v;
  // Indexes run from 1 up to and including the count. Index 0 yields an empty text, so a loop from
  // 0 to count - 1 would add an empty entry and lose the last one.
  for (int32_t i = 1; i <= p.DateienCount(); ++i) v.push_back(p.Dateien(i));
  return v;
}

std::vector<Text> Parameter(const TParamClass& p) {
  std::vector<Text> v;
  for (int32_t i = 1; i <= p.ParameterCount(); ++i) v.push_back(p.Parameter(i));
  return v;
}

// Every entry is non-empty and has nothing up to U+0020 at either end.
void EintraegeSauber(const TParamClass& p) {
  // Dateien and Parameter are the two helpers above, so both lists pass through the same checks.
  for (const auto& liste : {Dateien(p), Parameter(p)})
    for (const Text& t : liste) {
      // ASSERT rather than EXPECT, because front() and back() on an empty text are undefined. It
      // leaves only this function; the calling test goes on.
      ASSERT_FALSE(t.empty());
      // Only the two ends are checked: a tab inside an entry, as in "/\tx", is allowed.
      EXPECT_GT(t.front(), 0x20) << NachUtf8(t);
      EXPECT_GT(t.back(), 0x20) << NachUtf8(t);
    }
}

// The set holds "/" alone, so "-" stays ordinary text in the tests that use this helper.
TParamClass Schraegstrich(const std::vector<Text>& argumente, bool gross = true) {
  return TParamClass(Zeichenmenge("/"), gross, argumente, plattform::Grossbuchstabe);
}

struct Zerlegung {
  Text argument;
  std::vector<Text> dateien, parameter;
};

// One argument each, "/" as the switch character, the character after it
// upper-cased.
const Zerlegung kEinzeln[] = {
    {u"a/b/c", {u"a"}, {u"/B", u"/C"}},
    {u"/h", {}, {u"/H"}},
    {u"/help", {}, {u"/Help"}},
    {u"file.txt/x", {u"file.txt"}, {u"/X"}},
    {u"C:/Texte/a.txt", {u"C:"}, {u"/Texte", u"/A.txt"}},
    {u" /x ", {}, {u"/X"}},
    {u"   ", {}, {}},
    {u"/a /b", {}, {u"/A", u"/B"}},
    {u"/a b", {}, {u"/A b"}},
    {u"//", {}, {u"/", u"/"}},
    {u"x/", {u"x"}, {u"/"}},
    {u"/ä", {}, {u"/Ä"}},
    {u"/ß", {}, {u"/ß"}},
    {u"/?", {}, {u"/?"}},
    {u"/", {}, {u"/"}},
    {u"/ ", {}, {u"/"}},
    {u"/\tx", {}, {u"/\tx"}},  // the unit after "/" is a tab: it has no upper case
    {u"Text.txt", {u"Text.txt"}, {}},
    {u"\t a b \r\n", {u"a b"}, {}},
    {u"/hilfe", {}, {u"/Hilfe"}},
    {u"/ÿ", {}, {u"/\u0178"}},
    {u"a\u012fb", {u"a\u012fb"}, {}},  // only "/" itself starts a switch
};

TEST(TParamClass, EinArgumentJeZeile) {
  for (const auto& z : kEinzeln) {
    SCOPED_TRACE(NachUtf8(z.argument));
    // A fresh object for each row, so nothing carries over. "C:/Texte/a.txt" is cut before both
    // slashes: "C:" becomes the plain argument, "/Texte" and "/A.txt" the switches.
    TParamClass p = Schraegstrich({z.argument});
    EXPECT_EQ(U8(Dateien(p)), U8(z.dateien));
    EXPECT_EQ(U8(Parameter(p)), U8(z.parameter));
    EintraegeSauber(p);
  }
}

TEST(TParamClass, OhneGrossschreibung) {
  TParamClass p = Schraegstrich({u"/help", u"a/x/ä"}, false);
  // The flag changes only the case: "a/x/ä" is still cut into "a", "/x" and "/ä".
  EXPECT_EQ(U8(Parameter(p)), U8({u"/help", u"/x", u"/ä"}));
  EXPECT_EQ(U8(Dateien(p)), U8({u"a"}));
}

TEST(TParamClass, ReihenfolgeUeberAlleArgumente) {
  TParamClass p = Schraegstrich({u"b.txt", u"/x", u"a.txt"});
  // The two lists are numbered separately: "a.txt" is the third argument but the second plain one.
  EXPECT_EQ(U8(Dateien(p)), U8({u"b.txt", u"a.txt"}));
  EXPECT_EQ(U8(Parameter(p)), U8({u"/X"}));
  EXPECT_EQ(NachUtf8(p.Dateien(1)), "b.txt");

  // A switch never continues into the next argument, and a plain argument
  // never joins the next one.
  TParamClass q = Schraegstrich({u"/a", u"b", u"c/d", u"  ", u"", u"e", u"/f g"});
  // "c/d" feeds both lists, while the blank and the empty argument leave no entry in either.
  EXPECT_EQ(U8(Dateien(q)), U8({u"b", u"c", u"e"}));
  EXPECT_EQ(U8(Parameter(q)), U8({u"/A", u"/D", u"/F g"}));
  EintraegeSauber(q);
}

TEST(TParamClass, IndexAusserhalbGibtLeerenText) {
  TParamClass p = Schraegstrich({u"a", u"b", u"/x"});
  // The indexes below are chosen for these counts: 3 is the first one past two plain arguments, 2
  // the first past one switch.
  ASSERT_EQ(p.DateienCount(), 2);
  ASSERT_EQ(p.ParameterCount(), 1);
  // The smallest int32_t is written as a subtraction because 2147483648 does not fit an int, and a
  // braced list in a range-for needs elements of one type. At this value, taking 1 off the index
  // before checking its range would overflow.
  for (int32_t i : {0, -1, -2147483647 - 1, 3, 2147483647}) {
    SCOPED_TRACE(i);
    EXPECT_EQ(p.Dateien(i), u"");
  }
  for (int32_t i : {0, -1, 2, 2147483647}) {
    SCOPED_TRACE(i);
    EXPECT_EQ(p.Parameter(i), u"");
  }
  // The count itself is the last valid index.
  EXPECT_EQ(p.Dateien(2), u"b");
  EXPECT_EQ(p.Parameter(1), u"/X");

  TParamClass leer = Schraegstrich({});
  EXPECT_EQ(leer.DateienCount(), 0);
  EXPECT_EQ(leer.ParameterCount(), 0);
  EXPECT_EQ(leer.Dateien(1), u"");
  EXPECT_EQ(leer.Parameter(1), u"");
}

TEST(TParamClass, LeereMengeMachtJedesArgumentZumEintrag) {
  // With no switch character nothing is cut or upper-cased, so even "/a/b" and "-c" stay plain.
  // Trimming still applies, and the two blank arguments drop out: five arguments give three
  // entries.
  TParamClass p(TCharSet(), true, {u"/a/b", u"  x y ", u"", u" \t ", u"-c"},
                plattform::Grossbuchstabe);
  EXPECT_EQ(U8(Dateien(p)), U8({u"/a/b", u"x y", u"-c"}));
  EXPECT_EQ(p.ParameterCount(), 0);
  EintraegeSauber(p);
}

TEST(TParamClass, MehrereSchalterzeichen) {
  TParamClass p(Zeichenmenge("/-"), true, {u"a-b/c", u"-x"}, plattform::Grossbuchstabe);
  EXPECT_EQ(U8(Dateien(p)), U8({u"a"}));
  // Each switch keeps the character that started it, so "-B" and "/C" from the same argument
  // remain distinct.
  EXPECT_EQ(U8(Parameter(p)), U8({u"-B", u"/C", u"-X"}));
}

// ---- the rule for shells that split the arguments themselves ----

struct PosixFall {
  const char* name;
  std::vector<Text> argumente;
  std::vector<Text> dateien, parameter;
};

// Only the unit after the leading "-" is upper-cased: "-hilfe" gives "-Hilfe", but in "--help"
// that unit is the second "-", which has no upper case. The first "--" disappears; a later one is
// a plain argument like any other.
const PosixFall kPosix[] = {
    {"Hilfe klein", {u"-h"}, {}, {u"-H"}},
    {"Hilfe lang", {u"--help"}, {}, {u"--help"}},
    {"Fragezeichen", {u"-?"}, {}, {u"-?"}},
    {"langer Schalter", {u"-hilfe"}, {}, {u"-Hilfe"}},
    {"Umlaut", {u"-ä"}, {}, {u"-Ä"}},
    {"nie geteilt", {u"-a/b-c d"}, {}, {u"-A/b-c d"}},
    {"Pfad mit Strich", {u"sub dir/my-file.txt"}, {u"sub dir/my-file.txt"}, {}},
    {"Strich allein", {u"-"}, {u"-"}, {}},
    {"Strich getrimmt", {u"  -  "}, {u"-"}, {}},
    {"getrimmter Schalter", {u"  -x\t"}, {}, {u"-X"}},
    {"Ende der Schalter", {u"--", u"-datei.txt", u"--"}, {u"-datei.txt", u"--"}, {}},
    {"Schalter vor dem Ende", {u"-x", u"--", u"-y"}, {u"-y"}, {u"-X"}},
    {"Ende der Schalter getrimmt", {u" -- ", u"-y"}, {u"-y"}, {}},
    {"leer und Leerzeichen fallen weg", {u"", u"a", u"   ", u"\t", u"b"}, {u"a", u"b"}, {}},
    {"Reihenfolge", {u"a.txt", u"-v", u"(", u"-W", u")"}, {u"a.txt", u"(", u")"}, {u"-V", u"-W"}},
    {"Schraegstrich ist kein Schalter", {u"/h", u"C:/Texte/a.txt"}, {u"/h", u"C:/Texte/a.txt"}, {}},
    {"Strich innen", {u"a-b"}, {u"a-b"}, {}},
    // Bytes of a name that is not UTF-8 stay as they are, also after "-".
    {"Bytes ausserhalb von UTF-8", {Text{u'-', 0xDCE4, u'x'}, Text{u'a', 0xDCFF}},
     {Text{u'a', 0xDCFF}}, {Text{u'-', 0xDCE4, u'x'}}},
};

TEST(TParamClass, NachPosixRegel) {
  for (const auto& f : kPosix) {
    SCOPED_TRACE(f.name);
    TParamClass p = TParamClass::NachPosixRegel(true, f.argumente, plattform::Grossbuchstabe);
    EXPECT_EQ(U8(Dateien(p)), U8(f.dateien));
    EXPECT_EQ(U8(Parameter(p)), U8(f.parameter));
    EintraegeSauber(p);
  }
  // Without upper-casing the switch comes back as it was passed.
  TParamClass ohne = TParamClass::NachPosixRegel(false, {u"-help"}, plattform::Grossbuchstabe);
  EXPECT_EQ(U8(Parameter(ohne)), U8({u"-help"}));
}

}  // namespace
}  // namespace zk
