// Where the check's lines go (Befundsenke), the printers other than the
// log's that make them (Befunddruck) and how the check reads the file again
// (Nachleser): the interfaces between the check and the rest of the
// program, below every part of the check.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "Anzeigebreite.h"
#include "Befund.h"

namespace zk {

// How the display columns of one file are counted for a printer of the
// list form: its tab stops, and whether the file is read as Latin-1.
class Spaltenregel {
 public:
  explicit Spaltenregel(unsigned tabweite_ = kTabweite) : tabweite(tabweite_) {}
  virtual ~Spaltenregel() = default;
  const unsigned tabweite;
  // True when the file, read as UTF-8 (no mark or the UTF-8 mark), is not
  // valid UTF-8 as a whole: vim and Emacs then open it as Latin-1, one
  // character per byte. Asked only when a display column meets a byte that
  // is not ASCII, from any thread of the check; the answer stays.
  virtual bool Latin1() const { return false; }
};
// Tab stops every kTabweite columns, and UTF-8 taken as valid.
inline const Spaltenregel& UeblicheSpalten() {
  static const Spaltenregel kUeblich;
  return kUeblich;
}

// A printer of the findings other than the log's: the lines of a format of
// the list form. Logzeilen writes the log's own lines itself (its fast
// path); with a Befunddruck it writes each finding's line by these parts,
// around the excerpt it trims, encodes (UTF-8) and reads again as for the
// log. Called on the threads of the pieces at once: it keeps no state.
class Befunddruck {
 public:
  virtual ~Befunddruck() = default;
  // The line of finding b up to its excerpt (b has its byte and its display
  // column).
  virtual void Kopf(const Befund& b, std::string& aus) const = 0;
  // n bytes of the excerpt, UTF-8 (the log's encoding); an excerpt comes in
  // parts when it is read again.
  virtual void Auszug(const char* p, size_t n, std::string& aus) const = 0;
  // The rest of the line after the excerpt.
  virtual void Schluss(std::string& aus) const = 0;
  // The line of the opening character still open at the end of the text.
  virtual void Offen(const Offenort& ort, std::string& aus) const = 0;
  // The usual line at once: finding b with its excerpt p[0, n), short
  // ASCII, written whole at q, which has room for Raum() + n bytes; returns
  // its length, or 0 where the excerpt needs the parts (it has a byte the
  // format escapes).
  virtual size_t Ganz(const Befund& b, const char* p, size_t n, char* q) const {
    (void)b, (void)p, (void)n, (void)q;
    return 0;
  }
  virtual size_t Raum() const { return 0; }
  // How the display columns are counted.
  virtual const Spaltenregel& Spalten() const { return UeblicheSpalten(); }
};

// Where a check keeps what does not fit in its memory (the places of the
// opening characters open in a check of nested pairs): blocks of bytes put
// away and taken back, the last first, and read again from the first.
class Ablage {
 public:
  virtual ~Ablage() = default;
  // Throw ESpeicherfehler where the bytes cannot be kept or had back.
  virtual void Ablegen(const std::string& block) = 0;
  // The last block put away and not taken back (there must be one).
  virtual void Zuruecknehmen(std::string& block) = 0;
  // The k-th block of those put away and not taken back, from the first.
  virtual void Lesen(size_t k, std::string& block) = 0;
  virtual size_t Bloecke() const = 0;
};

class Befundsenke {
 public:
  virtual ~Befundsenke() = default;
  // One or more complete lines, encoded; only a line longer than a portion
  // of them (64 KiB), with an excerpt read again from the file, comes in
  // parts.
  virtual void Anhaengen(const std::string& zeilen) = 0;
  // True once the sink keeps nothing more (its file failed): later lines
  // need not be made. Asked after each portion.
  virtual bool Voll() const { return false; }
  // True for a sink that hands its lines on as they come (the list form's):
  // a text that cannot be loaded must then be known as such before its
  // first finding. A sink that keeps them to the end (the log's) need not.
  virtual bool Sofort() const { return false; }
  // The printer of the lines this sink takes; null: the log's. Chosen once
  // for a check (Logzeilen asks when it is made).
  virtual const Befunddruck* Druck() const { return nullptr; }
  // A store for what does not fit in memory; null: none (all in memory).
  virtual std::unique_ptr<Ablage> NeueAblage() const { return nullptr; }
};

// The file under check read again: for an excerpt longer than memory holds.
class Nachleser {
 public:
  virtual ~Nachleser() = default;
  // Up to n bytes of the file from byte `versatz` on; fewer only at its end.
  virtual size_t LiesAb(uint64_t versatz, uint8_t* ziel, size_t n) = 0;
};

}  // namespace zk
