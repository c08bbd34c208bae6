// The strict UTF-8 check of a whole text with the UTF-8 mark, before its
// check: such a text that holds an invalid sequence cannot be loaded, so
// none of its findings may be handed on before it is known to be valid.
// The file is read in blocks on several threads, each block checked by the
// block method's UTF-8 check. The whole file counts, also what follows a
// U+0000 that ends its text, as when the text is decoded.
#pragma once

#include <cstddef>
#include <cstdint>

#include "../Ausgabe/Befundsenke.h"

namespace zk {

// True when the block of `eigen` bytes at p is well-formed UTF-8; p holds n >= eigen bytes, the
// block's and up to three that follow it in the file. A sequence is checked
// whole by the block in which it starts: the continuation bytes at the
// block's start (at most three; none at the start of the text, `anfang`)
// are the block's before it, those right after its end are its own.
bool Utf8Block(const uint8_t* p, size_t n, size_t eigen, bool anfang);

// True when the file from byte `anfang` (after the mark) on is well-formed
// UTF-8. `groesse`: the file's size,
// 0 when unknown (then it is read on one thread to its end). `faeden`: the
// threads the check may take. Throws as `leser` does.
bool GueltigesUtf8(Nachleser& leser, uint64_t anfang, uint64_t groesse, unsigned faeden);

}  // namespace zk
