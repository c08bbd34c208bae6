// The platform's files: paths, whether a name exists, the file under check opened for reading.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

#include "../ZkUtils/ZkText.h"

namespace zk {
namespace plattform {

// The characters that end a directory in a path ("/" or "\" and ":").
const Text& Pfadtrenner();

// True for an existing file that is not a directory (links followed).
bool DateiExistiert(const Text& name);

// Clears read-only, hidden, system and archive; failures are ignored.
void AttributeNormal(const Text& name);

// The file under check, opened for reading while writers are refused.
// A read that reaches the end (fewer bytes than asked) compares the open
// file with what it was when opened: another size or another modification
// time throw ELadefehler "Die Datei wurde während des Lesens verändert"; so
// does Lies at the end when it read other than Groesse() bytes (where that
// is known). What leaves the content alone (new permissions, a link made
// or removed, another file renamed over its name) is no change: the open
// file stays the one that was opened.
class Lesedatei {
 public:
  virtual ~Lesedatei() = default;
  // Reads up to n bytes; 0 at the end. Throws ELadefehler.
  virtual size_t Lies(uint8_t* ziel, size_t n) = 0;
  // Reads up to n bytes from byte `versatz` on, without moving the place
  // Lies reads from; fewer only at the end. Throws ELadefehler.
  virtual size_t LiesAb(uint64_t versatz, uint8_t* ziel, size_t n) = 0;
  // The size at opening; 0 when unknown or not to be trusted (the system's
  // own files, procfs or sysfs, report sizes their content does not have):
  // then the file is read to its end, whatever that gives.
  virtual uint64_t Groesse() const = 0;
  // Throws the ELadefehler of a changed file when the open file no longer
  // has the size and modification time it had then (as every read that
  // reaches the end does): for a check that stops before the end.
  virtual void Unveraendert() const {}
  // True for a stream caught up to the U+0000 that ended its text when more
  // bytes followed it (they were not read on).
  virtual bool Abgeschnitten() const { return false; }
};
// Throws ELadefehler when the file cannot be opened.
std::unique_ptr<Lesedatei> OeffneZumLesen(const Text& name);

#ifndef _WIN32
// The list form's files: a regular file opened as by OeffneZumLesen;
// standard input (`standardeingabe`), a pipe, a terminal or another stream
// read to its end into an unlinked temporary file first, which is then
// checked and read again. Throws ELadefehler with the reason.
std::unique_ptr<Lesedatei> OeffneListendatei(const Text& name, bool standardeingabe);
// True when `name`, as given, names an entry of the file system: a file, a
// folder, anything else, a link even to nothing (lstat). Whether several
// operands are files (IstListenform).
bool Vorhanden(const Text& name);
// Makes `inhalt` the content of the file `name` at once: written to a new
// file in its folder, which is then renamed over it, so that there is never
// a half-written one; the mode of a file it replaces, else 0666 less the
// umask. Throws ESpeicherfehler with the reason; the earlier file stays.
void Ersetzen(const Text& name, const std::string& inhalt);
#endif

}  // namespace plattform
}  // namespace zk
