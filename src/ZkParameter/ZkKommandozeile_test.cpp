// The split of a Windows command line into the process arguments.
#include "ZkKommandozeile.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zk {
namespace {

std::vector<std::string> U8(const std::vector<Text>& v) {
  std::vector<std::string> aus;
  for (const Text& t : v) aus.push_back(NachUtf8(t));
  return aus;
}

struct Zeile {
  Text nachProgramm;  // the command line after the program's name
  std::vector<Text> argumente;
};

const Zeile kZeilen[] = {
    {u"Text.txt ( )", {u"Text.txt", u"(", u")"}},
    {u"\"Mein Text.txt\" /h", {u"Mein Text.txt", u"/h"}},
    {u"a\"b c\"d", {u"ab cd"}},
    {u"\"\" x", {u"x"}},
    {u"\" /x \"", {u" /x "}},
    {u"\"   \"", {u"   "}},
    {u"x \"", {u"x"}},
    {u"a\\\"b c", {u"a\\b c"}},
    // Every unit from U+0001 to U+0020 separates, in runs.
    {u"a\tb\r\nc\x01\x1f" u"d   e", {u"a", u"b", u"c", u"d", u"e"}},
    {u"\"a\tb\"", {u"a\tb"}},
    // Empty quoted pairs where an argument would begin are no arguments.
    {u"\"\" \"\" a \"\"  \"\"", {u"a"}},
    {u"\"\"x", {u"x"}},
    {u"a \"\"\"", {u"a"}},
    // A quoted stretch runs to the end of the line when it is not closed.
    {u"\"offen bis zum Ende", {u"offen bis zum Ende"}},
    {u"a\"b", {u"ab"}},
    // Quotation marks inside an argument only group.
    {u"\"a\"\"b\"", {u"ab"}},
    {u"x\"\" y", {u"x", u"y"}},
    {u"\\\\server\\share\\a.txt", {u"\\\\server\\share\\a.txt"}},
    {u"", {}},
    {u"   ", {}},
};

TEST(ZerlegeKommandozeile, Beispiele) {
  for (const Text& programm : {Text(u"Paarzeichen.exe"), Text(u"\"C:\\Mein Ordner\\Paarzeichen.exe\""),
                               Text(u"C:\\P\"rog ramm\"\\Paarzeichen.exe")}) {
    for (const auto& z : kZeilen) {
      SCOPED_TRACE(NachUtf8(programm) + " " + NachUtf8(z.nachProgramm));
      EXPECT_EQ(U8(ZerlegeKommandozeile(programm + u" " + z.nachProgramm)), U8(z.argumente));
    }
  }
}

TEST(ZerlegeKommandozeile, ProgrammnameAllein) {
  EXPECT_TRUE(ZerlegeKommandozeile(u"").empty());
  EXPECT_TRUE(ZerlegeKommandozeile(u"Paarzeichen.exe").empty());
  EXPECT_TRUE(ZerlegeKommandozeile(u"\"Paarzeichen.exe").empty());
  // A separator right after the program's quoted name is not needed.
  EXPECT_EQ(U8(ZerlegeKommandozeile(u"\"Paar zeichen.exe\" a")), U8({u"a"}));
}

}  // namespace
}  // namespace zk
