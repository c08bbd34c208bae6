// A finding as a value: what the scan hands to the formatter of its log line
// (Logzeilen). Plain data, made on the stack for each finding and passed by
// reference.
#pragma once

#include <cstdint>

namespace zk {

struct Befund {
  static constexpr uint64_t kKeinVersatz = ~uint64_t{0};
  uint64_t zeile;   // 0-based
  uint64_t spalte;  // 1-based, in UTF-16 code units
  // The byte of the finding's character in the file, where the scan knows
  // it and the sink wants it (Befundsenke::MitStelle); else kKeinVersatz.
  uint64_t versatz;
  // The excerpt, not yet trimmed: the units [von, bis) of the units handed
  // over with the finding, or with `nachlesen` the bytes [von, bis) of the
  // file, read again.
  uint64_t von, bis;
  // An opening character while a pair was open (else a closing one while
  // none was).
  bool aufZeichen;
  bool nachlesen;
  bool ascii;  // the excerpt in memory is known to be ASCII
};

}  // namespace zk
