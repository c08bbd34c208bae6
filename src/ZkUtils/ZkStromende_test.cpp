// Where a stream's text ends: at its first U+0000 in the encoding its mark
// tells, however the stream's bytes come in.
#include "ZkStromende.h"

#include <gtest/gtest.h>

#include <string>

namespace zk {
namespace {

// The bytes of the text in `strom` when it comes in parts of `teil` bytes,
// and whether its end was seen.
size_t Textlaenge(const std::string& strom, size_t teil, bool& geendet) {
  Stromende ende;
  size_t text = 0;
  for (size_t i = 0; i < strom.size(); i += teil) {
    const size_t n = std::min(teil, strom.size() - i);
    const size_t k = ende.Bis(reinterpret_cast<const uint8_t*>(strom.data()) + i, n);
    EXPECT_LE(k, n);
    text += k;
    if (k < n) {
      EXPECT_TRUE(ende.Geendet());
      // Once ended, nothing more belongs to it.
      EXPECT_EQ(ende.Bis(reinterpret_cast<const uint8_t*>(strom.data()), 1), 0u);
      break;
    }
  }
  geendet = ende.Geendet();
  return text;
}

TEST(Stromende, DerTextEndetNachSeinerErstenNullInSeinerKodierung) {
  using namespace std::string_literals;
  const struct {
    std::string strom;
    size_t text;  // its bytes, the U+0000 included
    bool geendet;
  } faelle[] = {
      {"", 0, false},
      {"a > b\n", 6, false},
      {"a > b\n\0rest"s, 7, true},
      {"\0abc"s, 1, true},
      {"a\0"s, 2, true},
      {"\xef\xbb\xbf<\0>"s, 5, true},            // UTF-8 mark: bytes
      {"\xff\x00\x00"s, 2, true},                // no mark: FF then a zero byte
      {"\xfe\x00"s, 2, true},
      // UTF-16 LE: a unit of two zero bytes at an even place
      {"\xff\xfe<\x00\x00\x01\x00\x00>\x00"s, 8, true},
      {"\xff\xfe<\x00\x00\x01\x00\x00"s, 8, true},
      {"\xff\xfe\x00\x01\x01\x00"s, 6, false},   // zeros, but not one unit
      {"\xff\xfe\x00\x00"s, 4, true},
      // UTF-16 BE
      {"\xfe\xff\x00<\x01\x00\x00\x00\x00>"s, 8, true},
      {"\xfe\xff\x00<\x00\x01"s, 6, false},
      {"\xfe\xff\x00"s, 3, false},               // a unit cut off: no end
  };
  for (const auto& f : faelle) {
    for (size_t teil = 1; teil <= f.strom.size() + 1; ++teil) {
      bool geendet = false;
      EXPECT_EQ(Textlaenge(f.strom, teil, geendet), f.text)
          << "Fall " << (&f - faelle) << ", Teile von " << teil;
      EXPECT_EQ(geendet, f.geendet) << "Fall " << (&f - faelle) << ", Teile von " << teil;
    }
  }
}

}  // namespace
}  // namespace zk
