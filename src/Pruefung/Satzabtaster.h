// The scan for several pairs at once (Paarsatz): each pair by the rule of
// the usual check on its own, or all of them nested, with one stack. It
// shares the line buffer, the byte map and the excerpts with the scan of one
// pair (Zeilenabtaster.h) and hands its findings as values to the same
// printer. A character left open is a finding at its own place, which the
// scan keeps until it is certain; its columns are counted while its line is
// still in memory.
#pragma once

#include <memory>

#include "../Ausgabe/Paarsatz.h"
#include "Grenzen.h"
#include "Logzeilen.h"
#include "Textart.h"
#include "Zeilenabtaster.h"

namespace zk {

// A scan for the pairs `zeichen`; `aus` must have a printer (the formats of
// the list form).
std::unique_ptr<Einheitenabtaster<uint8_t>> NeuerSatzabtaster(const Satzzeichen<uint8_t>& zeichen,
                                                              Logzeilen& aus, const Grenzen& g);
std::unique_ptr<Einheitenabtaster<char16_t>> NeuerSatzabtaster(
    const Satzzeichen<char16_t>& zeichen, Logzeilen& aus, const Grenzen& g);

}  // namespace zk
