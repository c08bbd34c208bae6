// The console: every text the program shows, the program header, the cursor
// and the single-key question.
#pragma once

#include <cstdint>
#include <memory>

#include "../ZkUtils/ZkText.h"

namespace zk {

// What the console unit needs of the platform's console. Positions are
// 0-based here; the unit's own operations count from 1.
class Konsolengeraet {
 public:
  virtual ~Konsolengeraet() = default;
  // True when the standard output is no console (a file, a pipe).
  virtual bool KeineKonsole() const = 0;
  // Writes text; reaches a console before returning. Throws EInOutError.
  virtual void Schreibe(const Text& text) = 0;
  // Passes on what is still buffered. Throws EInOutError.
  virtual void Leeren() = 0;
  // The cursor position; false when it cannot be told.
  virtual bool Cursor(int32_t& spalte, int32_t& zeile) = 0;
  virtual void SetzeCursor(int32_t spalte, int32_t zeile) = 0;
  // Waits for a key that yields a character. Throws EKeineEingabe when the
  // keyboard cannot be read at all.
  virtual char16_t LiesTaste() = 0;
  // A line shown only for a moment (progress); Fluechtig(u"") erases it
  // completely. Nothing when the standard output is no console.
  virtual void Fluechtig(const Text& text) = 0;
};

// The platform's console (ZkKonsole_posix.cpp, ZkKonsole_win32.cpp).
std::unique_ptr<Konsolengeraet> ErzeugeKonsolengeraet();

// Sets up the console; runs once at start-up.
void KonsoleInitialisieren();
// Replaces the console (for tests); returns the previous one.
std::unique_ptr<Konsolengeraet> SetzeKonsolengeraet(std::unique_ptr<Konsolengeraet> geraet);
Konsolengeraet& Konsole();

// The line end the program writes.
const Text& Zeilenende();

bool KeineKonsole();
void Schreibe(const Text& Text_);
void SchreibeZeile(const Text& Text_);
void Programmkopf(const Text& Jahre, const Text& Version);
int32_t CursorSpalte();
int32_t CursorZeile();
void SetzeCursor(int32_t Spalte, int32_t Zeile);
char16_t LiesTaste();
char16_t Auswahl(const Text& Erlaubt, char16_t Vorgabe, char16_t Abbruch);

}  // namespace zk
