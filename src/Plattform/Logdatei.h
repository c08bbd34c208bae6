// The platform's writing of the log: written over, or a new log put in its place.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "../ZkUtils/ZkFehler.h"
#include "../ZkUtils/ZkSprache.h"
#include "../ZkUtils/ZkText.h"

namespace zk {
namespace plattform {

// A file created or truncated and held exclusively while written.
class Schreibdatei {
 public:
  virtual ~Schreibdatei() = default;
  // Throws ESpeicherfehler.
  virtual void Schreibe(const char* daten, size_t n) = 0;
  virtual void Schliessen() = 0;
};
// Throws ESpeicherfehler when the file cannot be created.
std::unique_ptr<Schreibdatei> ErzeugeZumSchreiben(const Text& name);

// A temporary file, removed when closed; for findings that do not fit in
// memory. Every failure throws ESpeicherfehler: what it holds is the log.
class Zwischendatei {
 public:
  virtual ~Zwischendatei() = default;
  virtual void Schreibe(const char* daten, size_t n) = 0;
  // Writes the bytes of `block` and leaves it empty; an implementation may
  // take the text itself and hand back another (of some capacity).
  virtual void Uebergeben(std::string& block) {
    Schreibe(block.data(), block.size());
    block.clear();
  }
  // Reads everything written, from the start, in pieces.
  virtual size_t LiesAbAnfang(char* ziel, size_t n, bool anfang) = 0;
  // Writes the n bytes p at byte `versatz`, and reads up to n bytes from
  // byte `versatz` on (fewer only at the end): for blocks put away and taken
  // back (Zwischenablage). Throw ESpeicherfehler; where a kind of file has
  // no places, it throws so at once.
  virtual void SchreibeBei(uint64_t versatz, const char* p, size_t n) {
    (void)versatz, (void)p, (void)n;
    throw ESpeicherfehler(Ue("Die Zwischendatei hat keine Stellen"));
  }
  virtual size_t LiesBei(uint64_t versatz, char* ziel, size_t n) {
    (void)versatz, (void)ziel, (void)n;
    throw ESpeicherfehler(Ue("Die Zwischendatei hat keine Stellen"));
  }
  // Appends everything written to `ziel` without passing it through the
  // program, where the system can; false (and nothing written) where not.
  virtual bool KopiereNach(Schreibdatei& ziel) {
    (void)ziel;
    return false;
  }
  // Makes this file the file `name`, replacing an earlier one, where that
  // needs no copy and leaves nothing of the earlier file's kind changed
  // (owner, group, permissions, links, a lock another process holds); false,
  // and nothing changed, where not. The caller then writes `name` itself.
  virtual bool Einsetzen(const Text& name) {
    (void)name;
    return false;
  }
};
std::unique_ptr<Zwischendatei> ErzeugeZwischendatei();
// A temporary file for the findings of the log `logname`, where the system
// allows in the log's own folder, so that it can become the log by
// Einsetzen; otherwise the same as ErzeugeZwischendatei. New logs that
// earlier runs, ended by a kill, left beside the log are removed first.
std::unique_ptr<Zwischendatei> ErzeugeLogentwurf(const Text& logname);

// True when `name` is the file that standard output or standard error
// writes to (by any path: /dev/stdout, /proc/self/fd/1, another link):
// the log must not be written over it. Windows: false.
bool IstAusgabedatei(const Text& name);

}  // namespace plattform
}  // namespace zk
