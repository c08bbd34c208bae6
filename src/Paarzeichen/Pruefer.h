// The check of one file: the byte-order mark and the decoding here; the
// lines and the open/closed scan in Zeilenabtaster, the log lines of the
// findings in Logzeilen.
//
// The file is fed in pieces; only the current line is kept, so memory does
// not grow with the file. Findings leave as encoded log lines through a
// Befundsenke as soon as their excerpt is known.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "../ZkUtils/ZkKodierung.h"

namespace zk {

class Abtaster;
class Logzeilen;

class Befundsenke {
 public:
  virtual ~Befundsenke() = default;
  // One or more complete log lines, encoded, each ending in CR LF; only a
  // line longer than a portion of them (64 KiB), with an excerpt read
  // again from the file, comes in parts.
  virtual void Anhaengen(const std::string& zeilen) = 0;
  // True once the sink keeps nothing more (its file failed): later lines
  // need not be made. Asked after each portion.
  virtual bool Voll() const { return false; }
  // True for a sink that reads the lines for the places of the findings
  // (the list form): then the column of each is followed by "@" and the
  // byte of the finding's character in the file, where the check knows it.
  // The log never has it.
  virtual bool MitStelle() const { return false; }
};

// The file under check read again: for an excerpt longer than memory holds.
class Nachleser {
 public:
  virtual ~Nachleser() = default;
  // Up to n bytes of the file from byte `versatz` on; fewer only at its end.
  virtual size_t LiesAb(uint64_t versatz, uint8_t* ziel, size_t n) = 0;
};

// How the text of the file was recognised.
enum class Quelle { Utf8Tolerant, Utf8Streng, Einzelbyte, Utf16LE, Utf16BE };

// The kind of a file's text, told by its first bytes.
struct Textart {
  Quelle quelle = Quelle::Utf8Tolerant;
  size_t marke = 0;  // the bytes of the byte-order mark
  // The scan runs on the file's bytes themselves, for these two bytes;
  // otherwise on decoded UTF-16.
  bool byteweise = false;
  uint8_t auf = 0, zu = 0;
};
// Throws the ELadefehler of a text that cannot be decoded.
[[noreturn]] void UngueltigeZeichen();

// From the first n bytes of the file (at least three where there are).
Textart ErkenneTextart(const uint8_t* p, size_t n, char16_t auf, char16_t zu,
                       const Systemcodepage& cp);

class Pruefer {
 public:
  // `nachleser`, when given, reads the file again: then a long line is not
  // held in memory beyond kKappe bytes.
  // `stueck`: the pieces fed at most (Puffer), kStueck unless smaller; a
  // long line is kept to a size that goes with it.
  Pruefer(char16_t auf, char16_t zu, const Systemcodepage& cp, const Logkodierer& log,
          Befundsenke& senke, Nachleser* nachleser = nullptr, size_t stueck = kStueck);
  ~Pruefer();
  Pruefer(const Pruefer&) = delete;
  Pruefer& operator=(const Pruefer&) = delete;

  // Room for the next bytes of the file (at least one byte).
  uint8_t* Puffer(size_t& platz);
  // n bytes were written into the room given by Puffer. Throws ELadefehler
  // when the file cannot be decoded.
  void Verarbeite(size_t n);
  // The next n bytes of the file from the caller's memory: decoded from
  // there where the text is decoded, else copied into the room of Puffer.
  // False once the text ended (Textende): the rest is not taken.
  bool Uebernehmen(const uint8_t* p, size_t n);
  // As Uebernehmen, with the kVorortRand bytes after p[n) readable: where
  // the scan takes the file's bytes or UTF-16 units as they are and is at a
  // line start, it scans them where they stand instead of copying them.
  bool UebernehmenVorort(const uint8_t* p, size_t n);
  static constexpr size_t kVorortRand = 128;
  // The end of the file. Throws ELadefehler when the file cannot be decoded.
  void Abschliessen();

  // Before the first byte: what is fed is a part of a file of the kind
  // `art` that begins at byte `versatz`, a line start, with line `zeile`
  // (0-based) and a pair open there when `offen`. The end of the part is
  // not the end of the text: Abschliessen writes no end message, and
  // Offen() tells the state there.
  void Teilstueck(const Textart& art, uint64_t versatz, uint64_t zeile, bool offen);
  bool Offen() const;

  // True when the check recorded at least one finding (after Abschliessen).
  bool Fehlerhaft() const;
  // Log lines written, the end message included once Abschliessen ran.
  uint64_t Befunde() const;
  Quelle Erkannt() const { return FQuelle; }
  // True once a U+0000 ended the text: the rest of the file can change
  // nothing and need not be read. Never for UTF-8 with its mark, where an
  // invalid byte after the U+0000 still fails the load.
  bool Textende() const;

  // The size of the pieces the caller should read at most. The fuzz build
  // makes it small, so that short inputs reach the buffer management.
#ifndef PAARZEICHEN_STUECK
#define PAARZEICHEN_STUECK (1 << 20)
#endif
  static constexpr size_t kStueck = PAARZEICHEN_STUECK;
  // A line with more findings waiting for their excerpts than kViele is
  // followed as it is scanned, every kTeil units; the tests make them small.
#ifndef PAARZEICHEN_VIELE
#define PAARZEICHEN_VIELE (16 << 10)
#endif
  static constexpr size_t kViele = PAARZEICHEN_VIELE;
#ifndef PAARZEICHEN_TEIL
#define PAARZEICHEN_TEIL (64 << 10)
#endif
  static constexpr size_t kTeil = PAARZEICHEN_TEIL;
  // The bytes of a long line kept at most when the file can be read again.
#ifndef PAARZEICHEN_KAPPE
#define PAARZEICHEN_KAPPE (8 << 20)
#endif
  static constexpr size_t kKappe = PAARZEICHEN_KAPPE;
  // The findings of a long line waiting for their excerpts one by one at
  // most; beyond, those with the same excerpt are found again in the file.
#ifndef PAARZEICHEN_WARTEN
#define PAARZEICHEN_WARTEN (64 << 10)
#endif
  static constexpr size_t kWarten = PAARZEICHEN_WARTEN;

 private:
  void ModusFestlegen();
  void Einrichten(const Textart& art, uint64_t marke);
  void BytesHinzu(size_t n);
  void Dekodieren(const uint8_t* p, size_t n);
  void Weitergeben();

  char16_t FAuf, FZu;
  const Systemcodepage FCp;  // a copy: the caller may pass a temporary
  Quelle FQuelle = Quelle::Utf8Tolerant;
  bool FMarkeOffen = true;  // the byte-order mark is not yet known
  bool FByteweise = false;  // the scan runs on the file's bytes themselves
  uint64_t FGesamt = 0;    // bytes received
  bool FAbgeschlossen = false;
  bool FTeil = false;  // a part of the file (Teilstueck)
  const size_t FStueck;
  std::unique_ptr<Logzeilen> FAus;  // the log lines of the findings
  std::vector<uint8_t> FRoh;  // raw bytes (also the line buffer when byteweise)
  size_t FRohEnde = 0;
  int FUngerade = -1;  // an odd byte of UTF-16 waiting for its partner
  Utf8Dekodierer FUtf8{false};
  std::unique_ptr<Abtaster> FAbtaster;
  Nachleser* const FNachleser;
};

}  // namespace zk
