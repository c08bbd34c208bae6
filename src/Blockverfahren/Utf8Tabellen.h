// The strict UTF-8 check 16 or 32 bytes at a time after the table method,
// for the methods with a byte shuffle (AVX2, NEON): three lookups by the
// nibbles of a byte and its predecessor name every fault of a pair of bytes;
// the bytes two and three back tell where two continuation bytes in a row
// are right. Each method holds a table in a register and looks up a byte's
// entry by a nibble.
#pragma once

#include <cstdint>

namespace zk {
namespace utf8tabellen {

enum : uint8_t {
  kZuKurz = 1 << 0,         // lead byte or ASCII followed by a lead byte or ASCII
  kZuLang = 1 << 1,         // ASCII followed by a continuation byte
  kUeberlang3 = 1 << 2,     // E0 80..9F
  kZuGross = 1 << 3,        // F4 90..BF, F5..FF 90..BF
  kSurrogat = 1 << 4,       // ED A0..BF
  kUeberlang2 = 1 << 5,     // C0, C1
  kZuGross1000 = 1 << 6,    // F5..FF 80..8F
  kUeberlang4 = 1 << 6,     // F0 80..8F
  kZweiFolge = 1 << 7,      // two continuation bytes
  kImmer = kZuKurz | kZuLang | kZweiFolge,
  kGross = kImmer | kZuGross | kZuGross1000,
  kFolge = kZuLang | kUeberlang2 | kZweiFolge,
};

// By the high nibble of the byte before.
constexpr uint8_t kHoch1[16] = {
    kZuLang, kZuLang, kZuLang, kZuLang, kZuLang, kZuLang, kZuLang, kZuLang,   // 0_______
    kZweiFolge, kZweiFolge, kZweiFolge, kZweiFolge,                           // 10______
    kZuKurz | kUeberlang2,                                                    // 1100____
    kZuKurz,                                                                  // 1101____
    kZuKurz | kUeberlang3 | kSurrogat,                                        // 1110____
    kZuKurz | kZuGross | kZuGross1000 | kUeberlang4};                         // 1111____

// By the low nibble of the byte before.
constexpr uint8_t kTief1[16] = {
    kImmer | kUeberlang3 | kUeberlang2 | kUeberlang4,  // ____0000
    kImmer | kUeberlang2,                              // ____0001
    kImmer, kImmer,                                    // ____001_
    kImmer | kZuGross,                                 // ____0100
    kGross, kGross, kGross,                            // ____0101, ____011_
    kGross, kGross, kGross, kGross, kGross,            // ____1000 to ____1100
    kGross | kSurrogat,                                // ____1101
    kGross, kGross};

// By the high nibble of the byte itself.
constexpr uint8_t kHoch2[16] = {
    kZuKurz, kZuKurz, kZuKurz, kZuKurz, kZuKurz, kZuKurz, kZuKurz, kZuKurz,  // 0_______
    kFolge | kUeberlang3 | kZuGross1000 | kUeberlang4,                       // 1000____
    kFolge | kUeberlang3 | kZuGross,                                         // 1001____
    kFolge | kSurrogat | kZuGross, kFolge | kSurrogat | kZuGross,            // 101_____
    kZuKurz, kZuKurz, kZuKurz, kZuKurz};                                     // 11______

// A byte of a sequence's third or fourth place exceeds these, by saturating
// subtraction, two back an E_ or F_ and three back an F_.
constexpr uint8_t kE0 = 0xE0 - 0x80, kF0 = 0xF0 - 0x80;

// The last three bytes of a block of 64: leads whose sequence goes on beyond
// it exceed these (a fault where the input ends there or goes on in ASCII).
constexpr uint8_t kGrenze3[3] = {0xEF, 0xDF, 0xBF};

}  // namespace utf8tabellen
}  // namespace zk
