// The printer of the findings: the line scanner hands each finding over as a
// value (Befund) with the units its excerpt is in. The log's line
//   Zeile <z>, Spalte <s>: "<gefunden>" statt "<erwartet>" gefunden: "<Auszug>"
// is written here, in place into a buffer, which goes on to the Befundsenke
// in portions; not virtual: the usual line is a few copies of fixed size.
// Where the sink has a printer of its own (Befundsenke::Druck, the formats
// of the list form), that one writes each line around the excerpt, which is
// trimmed, encoded and read again here as for the log; the scan then counts
// the places it wants (Orte).
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "../Ausgabe/Befund.h"
#include "../Ausgabe/Befundsenke.h"
#include "../Ausgabe/Meldungen.h"
#include "../ZkUtils/ZkKodierung.h"

namespace zk {

class Logzeilen {
 public:
  // What comes before a finding with an excerpt: a check of several pairs
  // has findings without one (an opening character left open) that must go
  // out before the finding that made them certain, which may still wait
  // for its excerpt. Vor(n) is called before the n-th finding with an
  // excerpt (from 0) is written.
  class Vorlauf {
   public:
    virtual ~Vorlauf() = default;
    virtual void Vor(uint64_t n) = 0;
  };

  // Log lines go on in portions of about this size, also in the middle of a
  // piece, so that many long excerpts do not gather in memory.
  static constexpr size_t kPortion = 64 << 10;
  // The longest excerpt written by the usual way.
  static constexpr size_t kKurz = 256;
  // The bytes after an excerpt that its copy may read (they must be there).
  static constexpr size_t kNachlesen = 32;

  Logzeilen(char16_t auf, char16_t zu, const Logkodierer& log, Befundsenke& senke);

  // How an excerpt that is not ASCII is decoded: UTF-8, single bytes by
  // `tabelle`, or else UTF-16 units.
  void Quelle(bool utf8, const std::array<char16_t, 256>* tabelle) {
    FUtf8 = utf8;
    FTabelle = tabelle;
  }
  bool Utf8() const { return FUtf8; }
  const std::array<char16_t, 256>* Tabelle() const { return FTabelle; }

  // How the bytes of the file read again by `leser` give the units of an
  // excerpt: decoded as set by Quelle, or as UTF-16. `kappe`: the bytes of
  // a long line kept at most (Grenzen), a sixteenth of which, up to 64 KiB,
  // is read at a time.
  enum class Nachart { Bytes, Utf16LE, Utf16BE };
  void Nachlesen(Nachleser* leser, Nachart art, size_t kappe) {
    FLeser = leser;
    FNachart = art;
    FLeseschritt = std::max<size_t>(2, (kappe / 16 < (64 << 10) ? kappe / 16 : 64 << 10) & ~size_t{1});
  }
  // n units of the scan from byte `von` of the file on, read again: bytes,
  // or UTF-16 units decoded as the file's.
  void EinheitenNachlesen(uint64_t von, uint8_t* ziel, size_t n);
  void EinheitenNachlesen(uint64_t von, char16_t* ziel, size_t n);
  // The n bytes of the file from byte `von` on, read again and decoded as
  // UTF-8 by `d`, into `ziel`. A sequence cut off at their end waits in `d`
  // for the next bytes, unless `ende`.
  // With `breiten`, the bytes of each unit beside it (Bytestellen: with
  // kUngueltig for an invalid sequence).
  void Utf8Nachlesen(uint64_t von, size_t n, Utf8Dekodierer& d, bool ende,
                     std::vector<char16_t>& ziel, std::vector<uint8_t>* breiten = nullptr);
  // The sink keeps nothing more: findings need only be counted.
  bool Voll() const { return FVoll; }
  // The printer wants each finding's byte and display column, and the place
  // of the opening character open at the end.
  bool Orte() const { return FDruck != nullptr; }
  // How the display columns are counted, for a printer that wants places.
  const Spaltenregel& Spalten() const { return FDruck ? FDruck->Spalten() : UeblicheSpalten(); }
  void Zaehlen(uint64_t n) { FBefunde += n; }

  // The log line of finding b. Its excerpt in memory is in the units z
  // (with b.nachlesen: none), kNachlesen units after b.bis may be read.
  template <class E>
  void Schreiben(const Befund& b, const E* z);

  // The end message: a pair was still open at the end of the file, its
  // opening character at `ort` (for a printer that wants places).
  void OffenAmEnde(const Offenort& ort = Offenort());
  // The line of an opening character left open in a check of several
  // pairs, by the sink's printer (there is one), counted as a finding.
  void Ortszeile(const Offenort& ort);
  void Vorlaeufe(Vorlauf* v) { FVorlauf = v; }
  // The sink's store for what does not fit in memory (Befundsenke).
  std::unique_ptr<Ablage> NeueAblage() const { return FSenke.NeueAblage(); }
  // The findings with an excerpt written so far (while a Vorlauf is set).
  uint64_t MitAuszug() const { return FMitAuszug; }

  // Hands the lines on when a portion is full. Once the sink keeps nothing
  // more, the findings that follow are only counted.
  void Weitergeben() {
    if (FLaenge >= kPortion) Abgeben();
  }
  // Hands on what is there.
  void Abgeben();

  // The lines of findings written.
  uint64_t Befunde() const { return FBefunde; }

 private:
  // Room for n bytes after the log lines; Geschrieben tells how many of
  // them were used. The room stays when a portion goes on, so that it is
  // made (and zeroed) only now and then.
  char* Platz(size_t n) {
    if (FText.size() - FLaenge < n) Wachsen(n);
    return &FText[0] + FLaenge;
  }
  void Wachsen(size_t n);
  void Geschrieben(size_t n) { FLaenge += n; }
  void Anhaengen(const char* p, size_t n) {
    std::memcpy(Platz(n), p, n);
    FLaenge += n;
  }
  void Anhaengen(const std::string& s) { Anhaengen(s.data(), s.size()); }

  // The findings that follow are in line `zeile` (0-based).
  void Zeile(uint64_t zeile);
  // The line of a short ASCII excerpt, in place by copies of fixed sizes.
  void BefundInPlatz(uint64_t spalte, bool aufZeichen, const char* p, size_t n);
  // Any other line of an excerpt in memory, piece by piece. These ways take
  // the finding's fields, not its address: the value made for Schreiben
  // then stays in registers, made for nothing.
  template <class E>
  void BefundStueckweise(uint64_t spalte, bool aufZeichen, const E* p, size_t n, bool ascii);
  // The excerpt p[0, n), trimmed, and the end of the line.
  template <class E>
  void AuszugUndSchluss(const E* p, size_t n, bool ascii);
  // The line of finding b by the sink's printer (FDruck).
  template <class E>
  void Gedruckt(const Befund& b, const E* z);
  // The line of an excerpt read again from the file: bytes [b.von, b.bis),
  // in pieces.
  void BefundNachgelesen(const Befund& b);
  // "Zeile …, Spalte <s>" and the middle of the line, appended.
  void Kopf(uint64_t spalte, bool aufZeichen);
  void AuszugKodiert(const uint8_t* p, size_t n);
  void AuszugKodiert(const char16_t* p, size_t n);
  // Encoded bytes of an excerpt, as the printer has them.
  void Auszugsbytes(const char* p, size_t n) {
    if (!FDruck) return Anhaengen(p, n);
    if (n == 0) return;
    FGedruckt.clear();
    FDruck->Auszug(p, n, FGedruckt);
    Anhaengen(FGedruckt);
  }
  void Auszugsbytes(const std::string& s) { Auszugsbytes(s.data(), s.size()); }
  // The end of a finding's line.
  void Schluss() {
    if (!FDruck) return Anhaengen("\"\r\n", 3);
    FGedruckt.clear();
    FDruck->Schluss(FGedruckt);
    Anhaengen(FGedruckt);
  }
  void OrtNeu(uint64_t zeile);
  // The bytes [von, von + n) of the file, read again into FNachPuffer.
  const uint8_t* Nachlesen(uint64_t von, size_t n);
  // The unit that begins at p, for the trimming: a byte of UTF-8 stands
  // for itself (above 0x20 it is part of a unit above it).
  char16_t Randeinheit(const uint8_t* p) const;

  template <class E>
  static bool AllesAscii(const E* p, size_t n) {
    E oder = 0;
    for (size_t i = 0; i < n; ++i) oder |= p[i];
    return oder < 0x80;
  }

  const char16_t FAuf, FZu;
  const Logkodierer& FLog;
  Befundsenke& FSenke;
  const bool FLogUtf8;  // the log is UTF-8: well-formed UTF-8 goes in unchanged
  const Befunddruck* const FDruck;  // the sink's printer; null: the log's
  const size_t FDruckRaum;          // its Raum()
  std::string FGedruckt;            // what it wrote, before it is appended
  bool FUtf8 = false;
  const std::array<char16_t, 256>* FTabelle = nullptr;
  std::string FMitteAuf;  // from ': "' to the excerpt, opening character found
  std::string FMitteZu;   // the same, closing character found
  // The log lines not yet handed on are the first FLaenge bytes of FText;
  // the bytes after them are room for the next lines, written in place.
  std::string FText;
  size_t FLaenge = 0;
  std::string FZwischen;  // a text encoded on its own before it is appended
  uint64_t FBefunde = 0;
  bool FVoll = false;  // the sink keeps nothing more
  // "Zeile …, Spalte " of line FOrtZeile.
  char FOrt[48];
  size_t FOrtLaenge = 0;
  static constexpr uint64_t kKeinOrt = ~uint64_t{0};
  uint64_t FOrtZeile = kKeinOrt;
  // FMitteZu and FMitteAuf when both fit the copies of fixed size.
  char FMitte[2][32] = {};
  size_t FMitteLaenge[2] = {};
  bool FMitteKurz = true;
  Nachleser* FLeser = nullptr;
  Nachart FNachart = Nachart::Bytes;
  size_t FLeseschritt = 64 << 10;  // even: whole UTF-16 units
  std::vector<uint8_t> FNachPuffer;
  Vorlauf* FVorlauf = nullptr;
  uint64_t FMitAuszug = 0;  // the findings with an excerpt so far, for FVorlauf
};

// The number of the line after the last one is counted on in place, digit
// by digit, unless that would make it longer.
inline void Logzeilen::Zeile(uint64_t zeile) {
  if (FOrtZeile == zeile) return;
  if (FOrtZeile != kKeinOrt && FOrtZeile + 1 == zeile) {
    FOrtZeile = zeile;
    for (size_t i = FOrtLaenge - 9; i > 6;) {
      char& c = FOrt[--i];
      if (c == '.') continue;
      if (c != '9') {
        ++c;
        return;
      }
      c = '0';
    }
  }
  OrtNeu(zeile);
}

template <class E>
inline void Logzeilen::Schreiben(const Befund& b, const E* z) {
  if (FVoll) {  // counted, not made
    if (FVorlauf) FVorlauf->Vor(FMitAuszug++);
    ++FBefunde;
    return;
  }
  if (FDruck) {
    // Only a printer of the list form has lines that come before (Vorlauf).
    if (FVorlauf) FVorlauf->Vor(FMitAuszug++);
    Gedruckt(b, z);
  } else if (b.nachlesen) {
    Zeile(b.zeile);
    BefundNachgelesen(b);
  } else {
    Zeile(b.zeile);
    size_t a = static_cast<size_t>(b.von), e = static_cast<size_t>(b.bis);
    while (a < e && z[a] <= 0x20) ++a;
    while (e > a && z[e - 1] <= 0x20) --e;
    const size_t n = e - a;
    if (sizeof(E) == 1 && FMitteKurz && n <= kKurz && (b.ascii || AllesAscii(z + a, n)))
      BefundInPlatz(b.spalte, b.aufZeichen, reinterpret_cast<const char*>(z + a), n);
    else
      BefundStueckweise(b.spalte, b.aufZeichen, z + a, n, b.ascii);
  }
  ++FBefunde;
  Weitergeben();
}

inline void Logzeilen::BefundInPlatz(uint64_t spalte, bool aufZeichen, const char* p, size_t n) {
  // The room asked for covers what the copies write beyond the line (the
  // place and the texts at most 48, 27 and 32 bytes, the excerpt rounded up
  // to 16).
  char* const q0 = Platz(160 + kKurz + 16);
  char* q = q0;
  std::memcpy(q, FOrt, sizeof FOrt);
  q += FOrtLaenge;
  q += TausenderpunkteAscii(spalte, q);
  const int t = aufZeichen ? 1 : 0;
  std::memcpy(q, FMitte[t], sizeof FMitte[t]);
  q += FMitteLaenge[t];
  // The units after the excerpt that the copies read are there (kNachlesen).
  std::memcpy(q, p, 32);
  for (size_t k = 32; k < n; k += 16) std::memcpy(q + k, p + k, 16);
  q += n;
  std::memcpy(q, "\"\r\n", 3);
  Geschrieben(static_cast<size_t>(q + 3 - q0));
}

template <class E>
void Logzeilen::BefundStueckweise(uint64_t spalte, bool aufZeichen, const E* p, size_t n,
                                  bool ascii) {
  Kopf(spalte, aufZeichen);
  AuszugUndSchluss(p, n, ascii);
}

template <class E>
void Logzeilen::AuszugUndSchluss(const E* p, size_t n, bool ascii) {
  if (ascii || AllesAscii(p, n)) {
    if (FDruck) {
      if (sizeof(E) == 1) {
        Auszugsbytes(reinterpret_cast<const char*>(p), n);
      } else {
        FZwischen.assign(p, p + n);
        Auszugsbytes(FZwischen);
      }
    } else if (sizeof(E) == 1) {
      Anhaengen(reinterpret_cast<const char*>(p), n);
    } else {
      char* q = Platz(n);
      for (size_t i = 0; i < n; ++i) q[i] = static_cast<char>(p[i]);
      Geschrieben(n);
    }
  } else {
    AuszugKodiert(p, n);
  }
  Schluss();
}

template <class E>
void Logzeilen::Gedruckt(const Befund& b, const E* z) {
  if (b.nachlesen) return BefundNachgelesen(b);
  size_t a = static_cast<size_t>(b.von), e = static_cast<size_t>(b.bis);
  while (a < e && z[a] <= 0x20) ++a;
  while (e > a && z[e - 1] <= 0x20) --e;
  const size_t n = e - a;
  if (sizeof(E) == 1 && n <= kKurz && (b.ascii || AllesAscii(z + a, n))) {
    // The usual line at once, where the printer can.
    const size_t l =
        FDruck->Ganz(b, reinterpret_cast<const char*>(z + a), n, Platz(FDruckRaum + n));
    if (l > 0) return Geschrieben(l);
  }
  FGedruckt.clear();
  FDruck->Kopf(b, FGedruckt);
  Anhaengen(FGedruckt);
  AuszugUndSchluss(z + a, n, b.ascii);
}

}  // namespace zk
