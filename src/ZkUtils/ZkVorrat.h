// Freed blocks of memory kept and given out again for a request of about
// their size.
//
// The check in pieces makes and frees the same buffers for every piece. A
// heap that hands such blocks back to the system at once (Windows' under
// Wine does) makes every piece touch fresh pages: a page fault each, and
// for the pages given back a flush of the address caches of every core the
// process runs on. Kept here, the blocks are used again.
//
// Plain data, zero when static: usable before any constructor has run. Not
// safe for threads by itself: the caller locks.
#pragma once

#include <cstddef>

namespace zk {

struct Blockvorrat {
  static constexpr size_t kAb = 8u << 10;      // smaller blocks are not kept
  static constexpr size_t kBis = 1u << 20;     // nor larger ones
  static constexpr size_t kZusammen = 8u << 20;  // the bytes kept at most
  static constexpr unsigned kFaecher = 64;       // the blocks kept at most

  // A kept block of at least n and at most 2n bytes, taken out of the
  // store; its size in `groesse`. Null when there is none.
  void* Nehmen(size_t n, size_t& groesse);
  // Keeps the block p of `groesse` bytes; false when it is not kept (too
  // small or large, or the store full): then the caller frees it.
  bool Ablegen(void* p, size_t groesse);

  void* block[kFaecher];
  size_t groessen[kFaecher];
  unsigned anzahl;
  size_t bytes;
};

}  // namespace zk
