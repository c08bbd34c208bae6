// Where the text of a stream ends, as its bytes come: at its first U+0000,
// in the encoding its first bytes tell (the byte-order mark of UTF-16 LE or
// BE: a unit of two zero bytes at an even place; otherwise a zero byte).
// What follows is not part of the text, so a copy of the stream stops there.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace zk {

class Stromende {
 public:
  // How many of the next n bytes belong to the text, the U+0000 that ends
  // it included; n while it goes on. Once it ended, 0.
  size_t Bis(const uint8_t* p, size_t n) {
    if (FEnde) return 0;
    size_t i = 0;
    // Until the kind is known, only the first two bytes are looked at.
    while (FGesehen < 2 && i < n) {
      FAnfang[FGesehen++] = p[i];
      if (p[i++] == 0) return Ende(i);  // no mark has a zero byte
    }
    if (FGesehen < 2) return i;
    if (!Utf16Marke()) {
      const void* null = i < n ? std::memchr(p + i, 0, n - i) : nullptr;
      return null ? Ende(static_cast<size_t>(static_cast<const uint8_t*>(null) - p) + 1) : n;
    }
    // UTF-16: units from the stream's byte 2 on, each two bytes.
    for (; i < n; ++i) {
      const bool zweites = (FGesehen & 1) != 0;
      ++FGesehen;
      if (!zweites) {
        FErstesNull = p[i] == 0;
      } else if (FErstesNull && p[i] == 0) {
        return Ende(i + 1);
      }
    }
    return n;
  }
  bool Geendet() const { return FEnde; }

 private:
  bool Utf16Marke() const {
    return (FAnfang[0] == 0xFF && FAnfang[1] == 0xFE) || (FAnfang[0] == 0xFE && FAnfang[1] == 0xFF);
  }
  size_t Ende(size_t bis) {
    FEnde = true;
    return bis;
  }

  uint8_t FAnfang[2] = {0, 0};
  uint64_t FGesehen = 0;  // bytes of the stream looked at
  bool FErstesNull = false;  // UTF-16: the first byte of the unit begun is 0
  bool FEnde = false;
};

}  // namespace zk
