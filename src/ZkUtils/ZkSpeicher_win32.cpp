// The program's operator new and delete on Windows: blocks of the sizes a
// check in pieces makes and frees for every piece are kept and used again
// (Blockvorrat) instead of going back to the heap at once. Each block
// carries its size in a head before it.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <mutex>
#include <new>

#include "ZkSperre.h"
#include "ZkVorrat.h"

namespace {

// The head keeps the heap's alignment of what follows it.
struct Kopf {
  size_t groesse;
};
constexpr size_t kKopf = alignof(std::max_align_t);
static_assert(kKopf >= sizeof(Kopf), "the head holds the size");

zk::Sperre sperre;
zk::Blockvorrat vorrat;

void* Neu(size_t n) {
  if (n >= zk::Blockvorrat::kAb && n <= zk::Blockvorrat::kBis) {
    size_t groesse = 0;
    void* p;
    {
      std::lock_guard<zk::Sperre> l(sperre);
      p = vorrat.Nehmen(n, groesse);
    }
    if (p) return static_cast<char*>(p) + kKopf;
  }
  if (n > SIZE_MAX - kKopf) return nullptr;
  void* p = std::malloc(n + kKopf);
  if (!p) return nullptr;
  static_cast<Kopf*>(p)->groesse = n;
  return static_cast<char*>(p) + kKopf;
}

void Frei(void* q) {
  if (!q) return;
  void* p = static_cast<char*>(q) - kKopf;
  const size_t groesse = static_cast<Kopf*>(p)->groesse;
  if (groesse >= zk::Blockvorrat::kAb && groesse <= zk::Blockvorrat::kBis) {
    std::lock_guard<zk::Sperre> l(sperre);
    if (vorrat.Ablegen(p, groesse)) return;
  }
  std::free(p);
}

void* NeuOderWerfen(size_t n) {
  for (;;) {
    if (void* p = Neu(n)) return p;
    std::new_handler h = std::get_new_handler();
    if (!h) throw std::bad_alloc();
    h();
  }
}

void* NeuOhneWerfen(size_t n) noexcept {
  try {
    return NeuOderWerfen(n);
  } catch (...) {
    return nullptr;
  }
}

}  // namespace

void* operator new(size_t n) { return NeuOderWerfen(n); }
void* operator new[](size_t n) { return NeuOderWerfen(n); }
void* operator new(size_t n, const std::nothrow_t&) noexcept { return NeuOhneWerfen(n); }
void* operator new[](size_t n, const std::nothrow_t&) noexcept { return NeuOhneWerfen(n); }
void operator delete(void* p) noexcept { Frei(p); }
void operator delete[](void* p) noexcept { Frei(p); }
void operator delete(void* p, size_t) noexcept { Frei(p); }
void operator delete[](void* p, size_t) noexcept { Frei(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { Frei(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { Frei(p); }
