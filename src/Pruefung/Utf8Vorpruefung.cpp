#include "Utf8Vorpruefung.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <exception>
#include <mutex>
#include <vector>

#include "../Blockverfahren/Blockverfahren.h"
#include "../ZkUtils/ZkFaden.h"

namespace zk {

namespace {

bool IstFolgebyte(uint8_t b) { return (b & 0xC0) == 0x80; }

// A block: 1 MiB, read with the three bytes after it.
constexpr size_t kBlock = 1 << 20;
constexpr size_t kDanach = 3;

}  // namespace

bool Utf8Block(const uint8_t* p, size_t n, size_t eigen, bool anfang) {
  size_t von = 0;
  if (!anfang)
    while (von < kDanach && von < eigen && IstFolgebyte(p[von])) ++von;
  size_t bis = eigen;
  while (bis < n && bis - eigen < kDanach && IstFolgebyte(p[bis])) ++bis;
  return IstUtf8(p + von, bis - von);
}

bool GueltigesUtf8(Nachleser& leser, uint64_t anfang, uint64_t groesse, unsigned faeden) {
  // A small file takes a buffer of its size.
  std::vector<uint8_t> puffer(
      groesse <= anfang ? kBlock + kDanach : std::min<uint64_t>(kBlock, groesse - anfang) + kDanach);
  if (groesse <= anfang) {
    // Of unknown size: read on to its end, a block at a time, the bytes
    // beyond a block kept for the next.
    uint64_t ab = anfang;
    size_t da = 0;  // bytes at the start of the buffer, from `ab` on
    for (bool erster = true;; erster = false) {
      const size_t k = leser.LiesAb(ab + da, puffer.data() + da, puffer.size() - da);
      const size_t n = da + k;
      const bool ende = da + k < puffer.size();
      const size_t eigen = ende ? n : kBlock;
      if (!Utf8Block(puffer.data(), n, eigen, erster)) return false;
      if (ende) return true;
      da = n - eigen;
      std::memmove(puffer.data(), puffer.data() + eigen, da);
      ab += eigen;
    }
  }
  const uint64_t bloecke = (groesse - anfang + kBlock - 1) / kBlock;
  // Once a block failed, no more are read.
  std::atomic<uint64_t> naechster{0};
  std::atomic<bool> gueltig{true};
  std::exception_ptr fehler;
  std::mutex fehlerSperre;
  auto arbeiten = [&](std::vector<uint8_t>& eigenPuffer) {
    try {
      for (;;) {
        const uint64_t i = naechster.fetch_add(1, std::memory_order_relaxed);
        if (i >= bloecke || !gueltig.load(std::memory_order_relaxed)) return;
        const uint64_t ab = anfang + i * kBlock;
        const size_t eigen = static_cast<size_t>(std::min<uint64_t>(kBlock, groesse - ab));
        const size_t n = leser.LiesAb(ab, eigenPuffer.data(), std::min<uint64_t>(
                                                                 eigen + kDanach, groesse - ab));
        if (!Utf8Block(eigenPuffer.data(), n, std::min(eigen, n), i == 0))
          gueltig.store(false, std::memory_order_relaxed);
      }
    } catch (...) {
      std::lock_guard<std::mutex> l(fehlerSperre);
      if (!fehler) fehler = std::current_exception();
      naechster.store(bloecke);
    }
  };
  std::vector<std::vector<uint8_t>> puffer2;
  std::vector<Faden> helfer;
  const unsigned mehr =
      static_cast<unsigned>(std::min<uint64_t>(bloecke, std::max(faeden, 1u)) - 1);
  try {
    puffer2.reserve(mehr);
    helfer.reserve(mehr);
    for (unsigned k = 0; k < mehr; ++k) {
      puffer2.emplace_back(kBlock + kDanach);
      helfer.emplace_back([&, k] { arbeiten(puffer2[k]); });
    }
  } catch (...) {
    // Fewer threads, or none: the calling one checks what they leave.
  }
  arbeiten(puffer);
  for (Faden& f : helfer) f.join();
  if (fehler) std::rethrow_exception(fehler);
  return gueltig.load();
}

}  // namespace zk
