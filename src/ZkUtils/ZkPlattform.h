// The operating system as the program sees it: its own path and arguments,
// files, the beep, the error mode, upper-casing, the code page, the launch
// of a document and the log's place. One implementation per platform
// (ZkPlattform_posix.cpp, ZkPlattform_win32.cpp).
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "ZkText.h"

namespace zk {

class Logkodierer;
struct Systemcodepage;

namespace plattform {

// The characters that end a directory in a path ("/" or "\" and ":").
const Text& Pfadtrenner();

// The full path of the running program's file.
Text Programmpfad();

#ifdef _WIN32
// The process's command line as the system keeps it, the program's name
// first; ZkParameter splits it (ZerlegeKommandozeile).
Text Kommandozeile();
#else
// The process arguments without the program's name.
std::vector<Text> Argumente();
#endif

// True for an existing file that is not a directory (links followed).
bool DateiExistiert(const Text& name);

// Clears read-only, hidden, system and archive; failures are ignored.
void AttributeNormal(const Text& name);

// The system's default beep.
void Signalton();
// Readies the beep that is sure to come, so that Signalton rings it at once:
// on Windows user32 is loaded on a thread of its own; elsewhere nothing
// needs readying. Any thread may call it, as often as it likes.
void SignaltonVorbereiten();

// Sets the error mode that keeps the system from asking the user about
// critical errors; returns the previous mode. FehlermodusSetzen(alt) restores.
uint32_t FehlermodusAus();
void FehlermodusSetzen(uint32_t modus);

// Upper-casing of one code unit, by the system's rules.
char16_t Grossbuchstabe(char16_t c);

// How files without a byte-order mark are read and how the log is written.
const Systemcodepage& Codepage();
const Logkodierer& LogKodierung();

// The processors this process may run on (at least one).
unsigned Prozessoren();

// Hands a document to the desktop shell; returns the shell's result.
intptr_t StarteDokument(void* fenster, const Text& datei, const Text& parameter,
                        const Text& verzeichnis, const Text& operation, int anzeige);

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

#ifndef _WIN32
// The list form's files: a regular file opened as by OeffneZumLesen;
// standard input (`standardeingabe`), a pipe, a terminal or another stream
// read to its end into an unlinked temporary file first, which is then
// checked and read again. Throws ELadefehler with the reason.
std::unique_ptr<Lesedatei> OeffneListendatei(const Text& name, bool standardeingabe);
// Writes all bytes to standard output. A reader that went away ends the
// process by SIGPIPE, quietly, as pipelines expect; another failure throws
// EInOutError.
void Standardausgabe(const char* p, size_t n);
// Writes all bytes to standard error; failures are ignored.
void Standardfehler(const std::string& text);
// Makes `inhalt` the content of the file `name` at once: written to a new
// file in its folder, which is then renamed over it, so that there is never
// a half-written one; the mode of a file it replaces, else 0666 less the
// umask. Throws ESpeicherfehler with the reason; the earlier file stays.
void Ersetzen(const Text& name, const std::string& inhalt);
// How many files the process may have open at once (RLIMIT_NOFILE).
unsigned DateienHoechstens();
// True when `name`, as given, names an entry of the file system: a file, a
// folder, anything else, a link even to nothing (lstat). Whether several
// operands are files (IstListenform).
bool Vorhanden(const Text& name);
#endif

}  // namespace plattform
}  // namespace zk

namespace zk {
namespace plattform {
// Runs first in the process: takes the arguments (where the platform hands
// them to main) and sets what the process needs of the system.
void ProzessStart(int argc, char** argv);
// Reports a failure that escaped every guard on the standard error stream.
void MeldeFehler(const Text& text);
}  // namespace plattform
}  // namespace zk

namespace zk {
namespace plattform {
// Where the log goes. `anzulegen`: the folder the program makes, with its
// missing parents, when it writes the log; empty when the log's folder must
// exist already.
struct Logort {
  Text datei;
  Text anzulegen;
};
// Windows: beside the program. POSIX: $PAARZEICHEN_LOG (made absolute),
// else the user's state folder ($XDG_STATE_HOME or ~/.local/state) with
// "paarzeichen/paarzeichen.log".
Logort LogortBestimmen();
// Makes the folder and its missing parents, each new one for the user only.
// Throws ESpeicherfehler.
void OrdnerAnlegen(const Text& ordner);
}  // namespace plattform
}  // namespace zk
