// The pairs one check looks for: one pair (the usual check, by its own fast
// scan), or several, each checked on its own or all nested in one another.
// A plain value, made once for a run from its options.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace zk {

struct Paar {
  char16_t auf = u'<', zu = u'>';
};

struct Paarsatz {
  static constexpr size_t kHoechstens = 8;
  std::array<Paar, kHoechstens> paare{};
  size_t anzahl = 1;
  // One stack over all pairs: an opening character opens its pair inside
  // the innermost open one, a closing character must close that one.
  bool verschachtelt = false;

  Paarsatz() = default;
  Paarsatz(char16_t auf, char16_t zu) { paare[0] = Paar{auf, zu}; }

  // The usual check of one pair, not nested.
  bool Einfach() const { return anzahl == 1 && !verschachtelt; }
  const Paar& operator[](size_t i) const { return paare[i]; }
  const Paar* begin() const { return paare.data(); }
  const Paar* end() const { return paare.data() + anzahl; }
};

// What a finding of a check of several pairs or of nested pairs is (Befund,
// Offenort); the usual check says it by `aufZeichen` alone.
enum class Fundart : uint8_t {
  Ueblich,        // by aufZeichen: an opening one while its pair was open, or a closing one while none was
  Falsch,         // nested: a closing character of another pair than the innermost open one
  Ungeschlossen,  // nested: an opening character left open inside a pair closed after it
};

}  // namespace zk
