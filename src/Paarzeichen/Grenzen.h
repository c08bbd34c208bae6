// The limits of the check: how much it takes at a time, how a long line is
// followed and how much of it is kept. Set at build time; the tests and the
// fuzz build make them small (PAARZEICHEN_...), so that short inputs reach
// the buffer management and the long-line paths.
#pragma once

#include <cstddef>

namespace zk {
namespace grenzen {

// The bytes fed to a Pruefer at a time at most (a Happen): the size of the
// pieces its caller should read.
#ifndef PAARZEICHEN_STUECK
#define PAARZEICHEN_STUECK (1 << 20)
#endif
constexpr size_t kHappen = PAARZEICHEN_STUECK;
// A line with more findings waiting for their excerpts than kViele is
// followed as it is scanned, every kSchritt units.
#ifndef PAARZEICHEN_VIELE
#define PAARZEICHEN_VIELE (16 << 10)
#endif
constexpr size_t kViele = PAARZEICHEN_VIELE;
#ifndef PAARZEICHEN_TEIL
#define PAARZEICHEN_TEIL (64 << 10)
#endif
constexpr size_t kSchritt = PAARZEICHEN_TEIL;
// The bytes of a long line kept at most when the file can be read again.
#ifndef PAARZEICHEN_KAPPE
#define PAARZEICHEN_KAPPE (8 << 20)
#endif
constexpr size_t kKappe = PAARZEICHEN_KAPPE;
// The findings of a long line waiting for their excerpts one by one at
// most; beyond, those with the same excerpt are found again in the file.
#ifndef PAARZEICHEN_WARTEN
#define PAARZEICHEN_WARTEN (64 << 10)
#endif
constexpr size_t kWarten = PAARZEICHEN_WARTEN;
// The bytes after those given to Pruefer::UebernehmenVorort that must be
// readable: the scan in place reads up to this far beyond its units.
constexpr size_t kVorortRand = 128;

}  // namespace grenzen
}  // namespace zk
