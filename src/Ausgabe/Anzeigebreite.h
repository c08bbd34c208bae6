// The columns a character takes where an editor shows it, for the column of
// a finding in the list form: what vim (its virtual column, default
// settings) shows. Emacs (its screen columns) counts the same but for the
// characters vim shows as their code (<200b>) or gives a width Emacs does
// not; there the list form follows vim (README, "Spalten").
#pragma once

#include <cstdint>

namespace zk {

// Tab stops every kTabweite columns unless --tabstop says otherwise, which
// takes 1 to kTabweiteHoechstens (Emacs takes a tab-width up to 1000; vim
// takes more).
constexpr unsigned kTabweite = 8;
constexpr unsigned kTabweiteHoechstens = 1000;

// The columns of the code point c other than a tab, as vim shows it: 2 for
// a control character (^X), 4 for a C1 control (<80>), 0 for a character
// vim composes with the one before, 2 for a wide one, 6 for one vim shows
// as its code (<200b>), 1 otherwise. Measured in vim by
// scripts/anzeigebreiten.sh. A byte of a file read as Latin-1 is the code
// point of its value.
unsigned Anzeigebreite(char32_t c);

// The display column (0-based) after the code point c when it begins at
// column `spalte`: a tab goes on to the next tab stop.
inline uint64_t NachZeichen(uint64_t spalte, char32_t c, unsigned tabweite) {
  if (c == 0x09) return (spalte / tabweite + 1) * tabweite;
  return spalte + Anzeigebreite(c);
}

}  // namespace zk
