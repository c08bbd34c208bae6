// Trimming, path pieces, formatting and the conversions between texts and
// bytes.
#include "ZkText.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace zk {
namespace {

std::string U8(const Text& t) { return NachUtf8(t); }

std::string Hex(const std::string& s) {
  static const char* z = "0123456789ABCDEF";
  std::string h;
  // The bytes are taken as unsigned because a negative char would index before the start of z.
  for (unsigned char c : s) {
    h += z[c >> 4];
    h += z[c & 15];
    h += ' ';
  }
  return h;
}

TEST(ZkText, TrimmenEntferntAllesBisLeerzeichenAnBeidenEnden) {
  // The row with control characters passes its length, 13, because it starts with a zero unit that
  // would otherwise end the text. U+0120 has 0x20 as its low byte and must stay, which shows that
  // whole units are compared.
  const struct {
    Text ein, aus;
  } faelle[] = {
      {u"", u""},
      {u"   ", u""},
      {u"x", u"x"},
      {u"  a b  ", u"a b"},
      {Text(u"\0\x01\t\r\n\x1f a\tb \x20\x1f", 13), u"a\tb"},
      {u"\x7f" u"a" u"\x7f", u"\x7f" u"a" u"\x7f"},  // DEL is above U+0020
      {u"\u00a0a\u00a0", u"\u00a0a\u00a0"},        // so is the no-break space
      {u"\u0120a", u"\u0120a"},
  };
  for (const auto& f : faelle) {
    // Written as hex bytes, control characters stay visible in a failure message.
    SCOPED_TRACE(Hex(NachBytesVerlustfrei(f.ein)));
    EXPECT_EQ(Trimmen(f.ein), f.aus);
  }
}

TEST(ZkText, DateinameUndEndung) {
  const Text win = u"\\:", posix = u"/";
  // `log` is the path expected after changing the extension to ".log". In "/home/u/.versteckt" dot
  // and name both start at 8, so the dot counts as the start of an extension and the whole name is
  // replaced.
  const struct {
    Text pfad, trenner, name, log;
  } faelle[] = {
      {u"prog.exe", win, u"prog.exe", u"prog.log"},
      {u"x.tar.exe", win, u"x.tar.exe", u"x.tar.log"},
      {u"C:\\Programme\\Paarzeichen.exe", win, u"Paarzeichen.exe", u"C:\\Programme\\Paarzeichen.log"},
      {u"C:Paarzeichen.exe", win, u"Paarzeichen.exe", u"C:Paarzeichen.log"},
      {u"C:\\Ordner.neu\\prog", win, u"prog", u"C:\\Ordner.neu\\prog.log"},
      {u"prog", win, u"prog", u"prog.log"},
      {u"C:\\a\\", win, u"", u"C:\\a\\.log"},
      {u"a/b.exe", win, u"a/b.exe", u"a/b.log"},  // "/" is no separator there
      {u"/usr/local/bin/paarzeichen", posix, u"paarzeichen", u"/usr/local/bin/paarzeichen.log"},
      {u"/opt/werk.zeug/paarzeichen", posix, u"paarzeichen", u"/opt/werk.zeug/paarzeichen.log"},
      {u"/opt/p.tar.bin", posix, u"p.tar.bin", u"/opt/p.tar.log"},
      {u"/home/u/.versteckt", posix, u".versteckt", u"/home/u/.log"},
      {u"a\\b.exe", posix, u"a\\b.exe", u"a\\b.log"},  // "\" is no separator here
      {u"", posix, u"", u".log"},
  };
  for (const auto& f : faelle) {
    SCOPED_TRACE(U8(f.pfad) + " mit \"" + U8(f.trenner) + "\"");
    EXPECT_EQ(U8(DateinameVonPfad(f.pfad, f.trenner)), U8(f.name));
    EXPECT_EQ(U8(AendereEndung(f.pfad, u".log", f.trenner)), U8(f.log));
  }
}

TEST(ZkText, FormatiereFuelltPlatzhalterDerReiheNach) {
  EXPECT_EQ(Formatiere(u"Prüfe \"%s\" und \"%s\":", {u"<", u">"}), u"Prüfe \"<\" und \">\":");
  EXPECT_EQ(Formatiere(u"%s%s", {u"a", u"b"}), u"ab");
  // A surplus value is ignored.
  EXPECT_EQ(Formatiere(u"ohne", {u"x"}), u"ohne");
  // A placeholder without a value stays; values are inserted unchanged, a
  // "%s" inside a value is not filled again.
  EXPECT_EQ(Formatiere(u"%s und %s", {u"eins"}), u"eins und %s");
  EXPECT_EQ(Formatiere(u"%s und %s", {u"%s", u"x"}), u"%s und x");
  // Only "%" directly followed by "s" is a placeholder; "% ", "%d" and a "%" at the very end are
  // copied.
  EXPECT_EQ(Formatiere(u"100% %d %s%", {u"v"}), u"100% %d v%");
  EXPECT_EQ(Formatiere(u"[%s]", {u""}), u"[]");
  // The result has 100002 units, far more than the 68 reserved for this format, so the text has to
  // grow while it is filled.
  const Text lang(100000, u'z');
  EXPECT_EQ(Formatiere(u"<%s>", {lang}), u"<" + lang + u">");
}

TEST(ZkText, NachUtf8) {
  EXPECT_EQ(NachUtf8(u"a\u00e4\u20ac"), "a\xC3\xA4\xE2\x82\xAC");
  EXPECT_EQ(NachUtf8(u"\U0001F600"), "\xF0\x9F\x98\x80");
  // Both sides pass a length, since the zero in the middle would otherwise cut the literal short.
  EXPECT_EQ(NachUtf8(Text(u"a\0b", 3)), std::string("a\0b", 3));
  // Lone surrogates, also a pair in the wrong order, become U+FFFD.
  const std::string ersatz = "\xEF\xBF\xBD";
  EXPECT_EQ(NachUtf8(Text(1, 0xD800)), ersatz);
  EXPECT_EQ(NachUtf8(Text(1, 0xDC00)), ersatz);
  // The high surrogate is the last unit, so there is no following unit to pair it with.
  EXPECT_EQ(NachUtf8(Text{u'x', 0xD83D}), "x" + ersatz);
  EXPECT_EQ(NachUtf8(Text{0xDE00, 0xD83D}), ersatz + ersatz);
  // The "y" after the high surrogate must not be swallowed as its second half.
  EXPECT_EQ(NachUtf8(Text{0xD83D, u'y', 0xDE00}), ersatz + "y" + ersatz);
}

TEST(ZkText, BytesVerlustfreiHinUndZurueck) {
  // Valid UTF-8 becomes its characters; every byte outside a valid sequence
  // is kept.
  EXPECT_EQ(AusBytesVerlustfrei("a\xC3\xA4"), u"a\u00e4");
  EXPECT_EQ(AusBytesVerlustfrei("\xF0\x9F\x98\x80"), u"\U0001F600");
  EXPECT_EQ(AusBytesVerlustfrei("\xFF"), Text(1, 0xDCFF));
  EXPECT_EQ(AusBytesVerlustfrei("\xC0\xAF"), (Text{0xDCC0, 0xDCAF}));  // overlong "/"
  // Would be U+D800. After ED is refused, A0 and 80 are tried on their own and cannot start a
  // sequence, so three units result.
  EXPECT_EQ(AusBytesVerlustfrei("\xED\xA0\x80"), (Text{0xDCED, 0xDCA0, 0xDC80}));
  // Would be 0x110000, the first value above the Unicode range.
  EXPECT_EQ(AusBytesVerlustfrei("\xF4\x90\x80\x80"), (Text{0xDCF4, 0xDC90, 0xDC80, 0xDC80}));
  // E2 announces three bytes but only two are left.
  EXPECT_EQ(AusBytesVerlustfrei("a\xE2\x82"), (Text{u'a', 0xDCE2, 0xDC82}));

  // Only the round trip is checked here. ED B2 80 would decode to U+DC80, the very unit that
  // stands for the raw byte 80, so accepting it would return one byte instead of three. EF BF BD
  // is a genuine U+FFFD and must come back as such.
  const std::string faelle[] = {
      "", "plain", "Gr\xFC\xDF" "e.txt", "\x80", "\xC3", "\xC3\xA4\xC3", "\xE0\x80\x80",
      "\xF0\x9F\x98", "\xF0\x9F\x98\x80\xFF", "\xED\xB2\x80", "\xEF\xBF\xBD", "a\xF5\xF8\xFE",
  };
  for (const std::string& b : faelle) {
    SCOPED_TRACE(Hex(b));
    EXPECT_EQ(NachBytesVerlustfrei(AusBytesVerlustfrei(b)), b);
  }
  // Every byte string of random bytes, short sequences biased towards the
  // bytes that start and continue sequences.
  uint32_t zufall = 1;
  for (int runde = 0; runde < 20000; ++runde) {
    std::string b;
    // Lengths run from 1 to 9, enough for two four-byte sequences and a stray byte.
    size_t laenge = 1 + runde % 9;
    for (size_t i = 0; i < laenge; ++i) {
      // The unsigned arithmetic wraps modulo 2^32, and the fixed start value gives the same
      // strings in each run.
      zufall = zufall * 1664525u + 1013904223u;
      // The top byte is used because the low bits of such a generator repeat after short periods.
      // The first round gives r = 60, which picks wahl[60 % 12] = 0x41.
      unsigned r = zufall >> 24;
      static const unsigned char wahl[] = {0x41, 0x80, 0x9F, 0xA0, 0xBF, 0xC2,
                                           0xDF, 0xE0, 0xED, 0xEF, 0xF0, 0xF4};
      // Values from 128 up are used directly, so bytes missing from the table, such as FF, occur
      // too.
      b += static_cast<char>(r < 128 ? wahl[r % sizeof wahl] : r);
    }
    std::string zurueck = NachBytesVerlustfrei(AusBytesVerlustfrei(b));
    // Stops at the first mismatch; the hex form shows the failing bytes.
    ASSERT_EQ(Hex(zurueck), Hex(b));
  }
}

TEST(ZkText, TAusQuelltext) {
  // Relies on the compiler storing narrow literals as UTF-8. A single byte DF for "ß" would come
  // back as the lone unit DCDF.
  EXPECT_EQ(T("abschließendes"), u"abschließendes");
  EXPECT_EQ(T(""), u"");
}

}  // namespace
}  // namespace zk
