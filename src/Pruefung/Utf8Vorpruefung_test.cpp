// The strict UTF-8 check of a whole file before its check: in blocks of
// 1 MiB on several threads, each sequence checked whole by the block it
// starts in; against the check byte by byte.
#include "Utf8Vorpruefung.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "../ZkUtils/ZkUtf8.h"
#include "Testhilfen.h"

namespace zk {
namespace {

constexpr size_t kMarke = 3;
constexpr size_t kBlock = 1 << 20;

// The check byte by byte of the file after the mark.
bool Erwartet(const std::string& datei) {
  return IstUtf8Skalar(reinterpret_cast<const uint8_t*>(datei.data()) + kMarke,
                       datei.size() - kMarke);
}

// A file of the mark, ASCII up to byte `wo`, `mitte` there, then ASCII to
// `groesse` bytes (and `ende` after them).
std::string Datei(size_t wo, const std::string& mitte, size_t groesse,
                  const std::string& ende = "") {
  std::string d = "\xef\xbb\xbf";
  d.resize(wo, 'a');
  d += mitte;
  if (d.size() < groesse) d.resize(groesse, 'b');
  return d + ende;
}

// Sequences placed across the boundaries of the first blocks, for every
// place of their bytes around it.
TEST(Utf8Vorpruefung, FolgenUeberDerGrenzeDerBloecke) {
  using namespace std::string_literals;
  const std::string folgen[] = {
      "\xc3\xa4",              // valid, 2 bytes
      "\xe2\x82\xac",          // valid, 3 bytes
      "\xf0\x9f\x98\x80",      // valid, 4 bytes
      "\xc3",                  // cut off
      "\xe2\x82",              // cut off
      "\xf0\x9f\x98",          // cut off
      "\xc3\xa4\xa4",          // one continuation byte too many
      "\xf0\x9f\x98\x80\x80",  // and after a 4-byte sequence
      "\x80\x80\x80\x80",      // four stray continuation bytes
      "\xed\xa0\x80",          // a surrogate
      "\xc0\xaf",              // overlong
      "\xc3\0\xa4"s,           // cut off by a zero
      "\0\xff"s,               // invalid after the zero that ends the text
      "\xff"s,
  };
  for (const std::string& folge : folgen) {
    for (const size_t grenze : {kMarke + kBlock, kMarke + 2 * kBlock}) {
      for (size_t vor = 0; vor <= folge.size() + 1; ++vor) {
        const std::string d = Datei(grenze - vor, folge, kMarke + 2 * kBlock + 10);
        Speichernachleser leser(reinterpret_cast<const uint8_t*>(d.data()), d.size());
        for (const unsigned faeden : {1u, 4u}) {
          EXPECT_EQ(GueltigesUtf8(leser, kMarke, d.size(), faeden), Erwartet(d))
              << "Folge der Länge " << folge.size() << ", " << vor << " Bytes vor Byte "
              << grenze << ", " << faeden << " Fäden";
        }
        // Of a known size, nothing beyond it is read.
        EXPECT_FALSE(leser.ausserhalb);
        // Of unknown size: read to its end (where a read comes back short)
        // on one thread.
        EXPECT_EQ(GueltigesUtf8(leser, kMarke, 0, 4), Erwartet(d))
            << "unbekannte Größe, Folge der Länge " << folge.size() << ", " << vor;
      }
    }
  }
}

// Any block decides, the last one too, and what follows a zero byte (a
// U+0000 ends the text, but the file is decoded whole).
TEST(Utf8Vorpruefung, JederBlockZaehlt) {
  const size_t groesse = kMarke + 5 * kBlock + 17;
  const struct {
    size_t null, falsch;  // places of a zero byte and of an invalid byte
  } faelle[] = {
      {kMarke + 4 * kBlock + 5, kMarke + 4 * kBlock + 6},
      {kMarke + 1 * kBlock + 5, kMarke + 4 * kBlock},
      {kMarke + 4 * kBlock + 5, kMarke + 1 * kBlock},
      {kMarke, kMarke + 1},
      {kMarke, groesse - 1},
      {groesse - 1, kMarke},
  };
  for (const auto& f : faelle) {
    std::string d = Datei(0, "", groesse);
    d[f.null] = '\0';
    d[f.falsch] = '\xff';
    ASSERT_FALSE(Erwartet(d));
    Speichernachleser leser(reinterpret_cast<const uint8_t*>(d.data()), d.size());
    for (const unsigned faeden : {1u, 3u, 16u})
      EXPECT_FALSE(GueltigesUtf8(leser, kMarke, d.size(), faeden))
          << "Null bei " << f.null << ", ungültig bei " << f.falsch << ", " << faeden;
    EXPECT_FALSE(GueltigesUtf8(leser, kMarke, 0, 1));
    d[f.falsch] = 'c';
    Speichernachleser heil(reinterpret_cast<const uint8_t*>(d.data()), d.size());
    EXPECT_TRUE(GueltigesUtf8(heil, kMarke, d.size(), 16));
  }
}

TEST(Utf8Vorpruefung, KurzeTexte) {
  using namespace std::string_literals;
  const std::string texte[] = {"", "a", "\xc3\xa4", "\xc3", "\x80", "<\xe2\x82\xac>", "\0\xff"s,
                               "\xff\0"s};
  for (const std::string& t : texte) {
    const std::string d = "\xef\xbb\xbf" + t;
    Speichernachleser leser(reinterpret_cast<const uint8_t*>(d.data()), d.size());
    EXPECT_EQ(GueltigesUtf8(leser, kMarke, d.size(), 4), Erwartet(d)) << t;
    EXPECT_EQ(GueltigesUtf8(leser, kMarke, 0, 4), Erwartet(d)) << t;
  }
}

// A failing read on a thread of the check reaches its caller.
TEST(Utf8Vorpruefung, EinLesefehlerKommtBeimAufruferAn) {
  class Fehlleser : public Nachleser {
   public:
    size_t LiesAb(uint64_t versatz, uint8_t* ziel, size_t n) override {
      if (versatz >= 2 * kBlock) throw std::runtime_error("kaputt");
      std::memset(ziel, 'a', n);
      return n;
    }
  } leser;
  EXPECT_THROW(GueltigesUtf8(leser, kMarke, 6 * kBlock, 4), std::runtime_error);
  EXPECT_THROW(GueltigesUtf8(leser, kMarke, 6 * kBlock, 1), std::runtime_error);
}

}  // namespace
}  // namespace zk
