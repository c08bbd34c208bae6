// The columns a character takes where an editor shows it, for the column of
// a finding in the list form: what vim (its virtual column) and Emacs (its
// screen columns) count by default.
#pragma once

#include <cstdint>

namespace zk {

// Tab stops every kTabweite columns.
constexpr uint64_t kTabweite = 8;

// The columns of the code point c other than a tab: 0 for combining marks
// and format characters, 2 for the wide and full-width characters of East
// Asian scripts (and the emoji shown as such), 2 for a control character
// (shown as ^X), 4 for a C1 control (shown as <80> or \200), 1 otherwise.
// From the Unicode character database, version 14.
unsigned Anzeigebreite(char32_t c);

// The display column (0-based) after the code point c when it begins at
// column `spalte`: a tab goes on to the next tab stop.
inline uint64_t NachZeichen(uint64_t spalte, char32_t c) {
  if (c == 0x09) return (spalte / kTabweite + 1) * kTabweite;
  return spalte + Anzeigebreite(c);
}

}  // namespace zk
