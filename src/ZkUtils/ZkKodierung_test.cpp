// The log encoding, the code page 1252 and UTF-8 decoding by maximal
// subparts, whole and in pieces.
#include "ZkKodierung.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace zk {
namespace {

std::string Hex(const Text& t) {
  static const char* z = "0123456789ABCDEF";
  std::string h;
  for (char16_t c : t) {
    for (int s = 12; s >= 0; s -= 4) h += z[(c >> s) & 15];
    h += ' ';
  }
  return h;
}

TEST(Utf8Logkodierer, MarkeUndErsatzFuerEinzelneSurrogate) {
  Utf8Logkodierer k;
  EXPECT_EQ(k.Vorspann(), "\xEF\xBB\xBF");
  std::string aus = "vorher:";
  const Text t = Text(u"abschließendes «x» ") + Text{0xD800, u'a', 0xDFFF} + u"\U0001F600";
  k.Anhaengen(t.data(), t.size(), aus);
  EXPECT_EQ(aus, "vorher:abschlie\xC3\x9F" "endes \xC2\xABx\xC2\xBB "
                 "\xEF\xBF\xBD" "a\xEF\xBF\xBD\xF0\x9F\x98\x80");
  // ASCII encodes to itself.
  std::string ascii;
  Text alle;
  for (char16_t c = 0; c < 0x80; ++c) alle += c;
  k.Anhaengen(alle.data(), alle.size(), ascii);
  ASSERT_EQ(ascii.size(), 128u);
  for (size_t i = 0; i < 128; ++i) EXPECT_EQ(static_cast<size_t>(static_cast<unsigned char>(ascii[i])), i);
}

TEST(Tabelle1252, Zuordnung) {
  const auto& t = Tabelle1252();
  for (int b = 0; b < 0x80; ++b) EXPECT_EQ(t[b], b);
  for (int b = 0xA0; b < 0x100; ++b) EXPECT_EQ(t[b], b);
  EXPECT_EQ(t[0x80], 0x20AC);
  EXPECT_EQ(t[0x8A], 0x0160);
  EXPECT_EQ(t[0x9F], 0x0178);
  EXPECT_EQ(t[0xE4], u'ä');
  for (int b : {0x81, 0x8D, 0x8F, 0x90, 0x9D}) EXPECT_EQ(t[b], b);
}

// Decodes `bytes` in pieces of `stueck` bytes (0: whole).
bool Dekodiere(const std::string& bytes, bool streng, size_t stueck, Text& aus) {
  Utf8Dekodierer d(streng);
  auto an = [&](char16_t c) { aus += c; };
  const auto* p = reinterpret_cast<const uint8_t*>(bytes.data());
  size_t n = bytes.size();
  if (stueck == 0) stueck = n ? n : 1;
  for (size_t i = 0; i < n; i += stueck)
    if (!d.Dekodiere(p + i, std::min(stueck, n - i), an)) return false;
  return d.Abschliessen(an);
}

struct Folge {
  std::string bytes;
  Text text;    // tolerant decoding
  bool gueltig;  // strict decoding succeeds
};

const char16_t E = 0xFFFD;

const Folge kFolgen[] = {
    {"", u"", true},
    {"a\xC3\xA4\xE2\x82\xAC\xF0\x9F\x98\x80", u"a\u00e4\u20ac\U0001F600", true},
    {"\xEF\xBF\xBF\xF4\x8F\xBF\xBF", u"\uffff\U0010FFFF", true},
    {std::string("\x00\xC3\xA4", 3), Text(u"\0\u00e4", 2), true},
    // The example of the rule of maximal subparts.
    {"\x61\xF1\x80\x80\xE1\x80\xC2\x62\x80\x63\x80\xBF\x64",
     Text{u'a', E, E, E, u'b', E, u'c', E, E, u'd'}, false},
    // Overlong forms: the lead byte alone is a subpart.
    {"\xC0\xAF", Text{E, E}, false},
    {"\xC1\xBF", Text{E, E}, false},
    {"\xE0\x80\xAF", Text{E, E, E}, false},
    {"\xE0\x9F\xBF", Text{E, E, E}, false},
    {"\xF0\x8F\xBF\xBF", Text{E, E, E, E}, false},
    // Surrogates.
    {"\xED\xA0\x80", Text{E, E, E}, false},
    {"\xED\xBF\xBF", Text{E, E, E}, false},
    {"\xED\x9F\xBF", u"\ud7ff", true},
    // Above U+10FFFF and bytes that never occur.
    {"\xF4\x90\x80\x80", Text{E, E, E, E}, false},
    {"\xF5\x80\x80\x80", Text{E, E, E, E}, false},
    {"\xFE\xFF", Text{E, E}, false},
    // Cut-off sequences: the valid beginning is one subpart.
    {"\xE2\x82", Text{E}, false},
    {"\xF0\x9F\x98", Text{E}, false},
    {"\xF0\x9F\x98<", Text{E, u'<'}, false},
    {"\xE0\x80<", Text{E, E, u'<'}, false},
    {"\xE2\x82\xC3\xA4", Text{E, u'\u00e4'}, false},
    {"a\xC3", Text{u'a', E}, false},
    {"\x80\x80", Text{E, E}, false},
};

TEST(Utf8Dekodierer, MaximaleTeileGanzUndInStuecken) {
  for (const auto& f : kFolgen) {
    for (size_t stueck : {0, 1, 2, 3, 5}) {
      SCOPED_TRACE(Hex(AusBytesVerlustfrei(f.bytes)) + " in Stuecken von " + std::to_string(stueck));
      Text tolerant;
      ASSERT_TRUE(Dekodiere(f.bytes, false, stueck, tolerant));
      EXPECT_EQ(Hex(tolerant), Hex(f.text));
      Text streng;
      EXPECT_EQ(Dekodiere(f.bytes, true, stueck, streng), f.gueltig);
      if (f.gueltig) {
        EXPECT_EQ(Hex(streng), Hex(f.text));
      }
    }
    // The unit count agrees with the decoding before an ASCII byte.
    std::string mitEnde = f.bytes + "x";
    EXPECT_EQ(Utf8Einheiten(reinterpret_cast<const uint8_t*>(mitEnde.data()), f.bytes.size()),
              f.text.size())
        << Hex(AusBytesVerlustfrei(f.bytes));
    Text ganz;
    Utf8NachUtf16(reinterpret_cast<const uint8_t*>(f.bytes.data()), f.bytes.size(), ganz);
    EXPECT_EQ(Hex(ganz), Hex(f.text));
  }
}

// The bytes each unit stands for: together all the bytes, in pieces as
// whole, and any range between the boundaries they give (but the one
// inside a surrogate pair) decodes on its own to the same units.
TEST(Utf8Dekodierer, BytesJeEinheitGrenzenWiederDekodierbar) {
  for (const auto& f : kFolgen) {
    const auto* p = reinterpret_cast<const uint8_t*>(f.bytes.data());
    for (size_t stueck : {0, 1, 2, 3, 5}) {
      SCOPED_TRACE(Hex(AusBytesVerlustfrei(f.bytes)) + " in Stuecken von " + std::to_string(stueck));
      Utf8Dekodierer d(false);
      Text text;
      std::vector<size_t> grenze{0};  // the byte where each unit begins, and the end
      auto an = [&](char16_t c, unsigned bytes) {
        text += c;
        grenze.push_back(grenze.back() + bytes);
      };
      const size_t n = f.bytes.size(), s = stueck ? stueck : std::max<size_t>(n, 1);
      for (size_t i = 0; i < n; i += s) d.Dekodiere(p + i, std::min(s, n - i), an);
      d.Abschliessen(an);
      ASSERT_EQ(Hex(text), Hex(f.text));
      ASSERT_EQ(grenze.back(), n);
      auto zweite = [&](size_t k) { return k < text.size() && (text[k] & 0xFC00) == 0xDC00; };
      for (size_t i = 0; i <= text.size(); ++i) {
        for (size_t j = i; j <= text.size(); ++j) {
          if (zweite(i) || zweite(j)) continue;
          Text teil;
          Utf8NachUtf16(p + grenze[i], grenze[j] - grenze[i], teil);
          EXPECT_EQ(Hex(teil), Hex(f.text.substr(i, j - i))) << "Einheiten " << i << " bis " << j;
        }
      }
    }
  }
}

// Two bytes as a UTF-16 unit in either byte order, the high bit of each
// byte kept (no sign from a char).
TEST(Utf16Einheit, BeideReihenfolgen) {
  const struct {
    uint8_t a, b;
    char16_t le, be;
  } faelle[] = {{0x3C, 0x00, 0x003C, 0x3C00}, {0x00, 0x3C, 0x3C00, 0x003C},
                {0xFF, 0xFE, 0xFEFF, 0xFFFE}, {0x3D, 0xD8, 0xD83D, 0x3DD8},
                {0x80, 0x80, 0x8080, 0x8080}};
  for (const auto& f : faelle) {
    const uint8_t p[2] = {f.a, f.b};
    EXPECT_EQ(Utf16Einheit(p, true), f.le);
    EXPECT_EQ(Utf16Einheit(p, false), f.be);
  }
}

}  // namespace
}  // namespace zk
