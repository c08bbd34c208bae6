// The check of a large file in pieces, on several threads, with the same
// log as the check in one go (Pruefer).
//
// After any pair character the state is set by that character alone, so
// the pieces are looked at independently: each tells its line starts, its
// first one and what its pair characters do to the state (Stueckbild). In
// file order these give every piece the line number and the state at its
// first line start. From there a Pruefer checks the piece's lines and goes
// on reading, beyond the piece, up to the next line start: every line is
// checked whole by one Pruefer, so columns and excerpts are those of the
// check in one go. The log lines of the pieces reach the sink in file order;
// a piece whose lines are not yet due keeps them up to a limit, then waits.
// The parts: the pieces handed out (Stueckfenster.h), the order pass
// (Einordnung.h), the ordered commit (Ausgabereihe.h), reading on beyond
// a piece (Vorhalt.h); here the threads that take, read, picture and check
// the pieces.
//
// The pieces are read by `Nachleser::LiesAb`, which must allow calls from
// several threads at once.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>

#include "../Ausgabe/Befundsenke.h"
#include "../Blockverfahren/Stueckbild.h"
#include "../Plattform/Betriebsmittel.h"
#include "../Pruefung/Grenzen.h"
#include "../ZkUtils/ZkKodierung.h"

namespace zk {

// The picture of the n units u of a piece whose unit 0 stands at byte `ab`,
// `breite` bytes each; `vorher`: the unit before the piece, or -1 at the
// start of the text. A line start is the place after an LF, or after a CR
// not followed by LF.
template <class E>
Stueckbild Bilden(const E* u, size_t n, int32_t vorher, uint64_t ab, unsigned breite, E auf,
                  E zu);

// The number of threads for a file of `groesse` bytes where the process may
// use `prozessoren` processors: one per 2 MiB of the file, at most one per
// processor and kHoechstens; fewer than two means the check in one go.
unsigned Faedenzahl(uint64_t groesse, unsigned prozessoren);

// The threads, of `faeden`, that the limits of the process's memory leave
// room for: each takes its stack and buffers and, on long lines, a share of
// what is read on; the first megabytes are what the program and the check
// in one go take (the address space with the libraries' code).
unsigned FaedenImSpeicher(unsigned faeden, const plattform::Speichergrenzen& speicher);

class Stueckpruefung {
 public:
  static constexpr unsigned kHoechstens = 16;
  // The pieces (bytes); also the Happen fed to the Pruefer of each.
  static constexpr size_t kStueck = 64 << 10;

  // `g`: the limits of the pieces' checks (their Happen at most kStueck);
  // `speicher`: those of the process's memory, as the program read them
  // (plattform::SpeichergrenzenLesen).
  Stueckpruefung(char16_t auf, char16_t zu, const Systemcodepage& cp, const Logkodierer& log,
                 Befundsenke& senke, Nachleser& leser, const Grenzen& g = Grenzen(),
                 const plattform::Speichergrenzen& speicher = plattform::Speichergrenzen());

  // Checks the file of `groesse` bytes (its size at opening) on `faeden`
  // threads in pieces of `stueck` bytes. `gelesen` is called on the calling
  // thread from time to time with the bytes read since its last call.
  // False, and nothing done, when the text cannot be checked in pieces, or
  // no thread can start or get its buffers, or the limits of the memory
  // leave room for fewer than two (FaedenImSpeicher): then the check in one
  // go must do it.
  // Where threads or memory run short later, fewer threads go on; only
  // where none can, std::bad_alloc. Throws ELadefehler as the Pruefer, also
  // when the file changed while it was read (Nachleser::LiesAb at its end
  // tells, as plattform::Lesedatei does).
  bool Pruefen(uint64_t groesse, unsigned faeden, size_t stueck,
               const std::function<void(uint64_t)>& gelesen);

  // After Pruefen, as the Pruefer's.
  bool Fehlerhaft() const { return FBefunde > 0; }
  uint64_t Befunde() const { return FBefunde; }
  // Where a U+0000 ended the text (Pruefer::Null).
  const Nullort& Null() const { return FNull; }

 private:
  const char16_t FAuf, FZu;
  const Systemcodepage& FCp;
  const Logkodierer& FLog;
  Befundsenke& FSenke;
  Nachleser& FLeser;
  const Grenzen FGrenzen;
  const plattform::Speichergrenzen FSpeicher;
  uint64_t FBefunde = 0;
  Nullort FNull;
};

}  // namespace zk
