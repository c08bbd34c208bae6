/*
 * Keeps a byte sum for every 64th unit, so a lookup adds at most 63 widths; when the buffer moves
 * on, the sums are rebuilt from the first kept unit's byte.
 */
#include "Bytestellen.h"

#include <algorithm>
#include <cstring>

namespace zk {

void Bytestellen::Groesse(size_t groesse) {
  if (FBreiten.size() >= groesse) return;
  FBreiten.resize(groesse);
  FMerkbytes.resize(groesse / 64 + 1);
}

void Bytestellen::Hinzu(size_t von, size_t bis) {
  uint64_t b = FEndeByte;
  size_t i = von;
  for (; i < bis && i % 64 != 0; ++i) b += FBreiten[i] & kBytes;
  for (; i < bis; i += 64) {
    FMerkbytes[i / 64] = b;
    const size_t n = std::min<size_t>(64, bis - i);
    unsigned summe = 0;
    for (size_t j = 0; j < n; ++j) summe += FBreiten[i + j] & kBytes;
    b += summe;
  }
  // The loop marks only blocks it enters, yet Byte(bis) reads the next mark: after [0, 128) that
  // is entry 2.
  if (bis % 64 == 0) FMerkbytes[bis / 64] = b;
  FEndeByte = b;
}

uint64_t Bytestellen::Byte(uint64_t stelle, uint64_t basis) const {
  if (stelle >= basis) return Byte(static_cast<size_t>(stelle - basis));
  const auto it = std::lower_bound(FAlt.begin(), FAlt.end(), std::make_pair(stelle, uint64_t{0}));
  return it != FAlt.end() ? it->second : FEndeByte;
}

void Bytestellen::Nachruecken(size_t schnitt, size_t ende) {
  std::sort(FNeuAlt.begin(), FNeuAlt.end());
  FNeuAlt.erase(std::unique(FNeuAlt.begin(), FNeuAlt.end()), FNeuAlt.end());
  FAlt.swap(FNeuAlt);
  const uint64_t endeByte = FEndeByte;
  // Taken before the move, while widths and marks still fit the old indices; Hinzu counts on from
  // it.
  FEndeByte = Byte(schnitt);
  std::memmove(FBreiten.data(), FBreiten.data() + schnitt, ende - schnitt);
  Hinzu(0, ende - schnitt);
  FEndeByte = endeByte;
}

}  // namespace zk
