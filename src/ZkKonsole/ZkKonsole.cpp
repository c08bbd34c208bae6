/*
 * Offers console output, the cursor and the single-key question as free functions over one
 * replaceable device. Writing, cursor and key calls go through Konsole(), which creates the
 * platform's device on first use, so no set-up call has to come first. Positions are converted
 * here between the device's 0-based and the callers' 1-based counting.
 */
#include "ZkKonsole.h"

#include "../Plattform/Dateien.h"
#include "../Plattform/Prozess.h"
#include "../Plattform/Zeichensatz.h"
#include "../ZkUtils/ZkFehler.h"

namespace zk {

namespace {

// The fixed texts of the program header.
const char* const kBuildkennung = "B0101";
const char* const kHinweis1 = "Copyright (c) ";
const char* const kHinweis2 = "Zk-Software ";
const char* const kEMail = "info@zk-software.example";
const char* const kInternet = "www.zk-software.example";

std::unique_ptr<Konsolengeraet>& Geraet() {
  static std::unique_ptr<Konsolengeraet> geraet;
  return geraet;
}
}  // namespace

void KonsoleInitialisieren() {
  if (!Geraet()) Geraet() = ErzeugeKonsolengeraet();
}

// After the swap the parameter holds the previous device, so the caller owns it; passing null
// makes the next Konsole() create the platform's one.
std::unique_ptr<Konsolengeraet> SetzeKonsolengeraet(std::unique_ptr<Konsolengeraet> geraet) {
  std::swap(Geraet(), geraet);
  return geraet;
}

Konsolengeraet& Konsole() {
  KonsoleInitialisieren();
  return *Geraet();
}

const Text& Zeilenende() {
#ifdef _WIN32
  static const Text ende = u"\r\n";
#else
  static const Text ende = u"\n";
#endif
  return ende;
}

bool KeineKonsole() { return Konsole().KeineKonsole(); }

void Schreibe(const Text& Text_) {
  if (!Text_.empty()) Konsole().Schreibe(Text_);
}

void SchreibeZeile(const Text& Text_) { Konsole().Schreibe(Text_ + Zeilenende()); }

void Programmkopf(const Text& Jahre, const Text& Version) {
  Text name = DateinameVonPfad(plattform::Programmpfad(), plattform::Pfadtrenner());
  SchreibeZeile(Formatiere(u"%s %s (%s)", {name, Version, T(kBuildkennung)}));
  Schreibe(T(kHinweis1));
  SchreibeZeile(T(kHinweis2) + Jahre);
  SchreibeZeile(Formatiere(u"    E-Mail: %s, Internet: %s", {T(kEMail), T(kInternet)}));
}

int32_t CursorSpalte() {
  int32_t s, z;
  if (KeineKonsole() || !Konsole().Cursor(s, z)) return 0;
  return s + 1;
}

int32_t CursorZeile() {
  int32_t s, z;
  if (KeineKonsole() || !Konsole().Cursor(s, z)) return 0;
  return z + 1;
}

// Position 1, 1 becomes 0, 0; a 0, as CursorSpalte returns for an unknown place, becomes -1, which
// the POSIX device ignores.
void SetzeCursor(int32_t Spalte, int32_t Zeile) { Konsole().SetzeCursor(Spalte - 1, Zeile - 1); }

char16_t LiesTaste() { return Konsole().LiesTaste(); }

char16_t Auswahl(const Text& Erlaubt, char16_t Vorgabe, char16_t Abbruch) {
  Text erlaubt = Erlaubt;
  for (char16_t& c : erlaubt) c = plattform::Grossbuchstabe(c);
  char16_t a = plattform::Grossbuchstabe(Vorgabe);
  Abbruch = plattform::Grossbuchstabe(Abbruch);
  // Both coordinates are asked in one go where the console tells them so.
  int32_t s = 0, z = 0;
  bool ort = !KeineKonsole() && Konsole().Cursor(s, z);
  Schreibe(Text(1, a));
  // Back onto the answer, so that the next one overwrites it; without a known place the answers
  // follow one another, as in JN.
  if (ort) Konsole().SetzeCursor(s, z);
  for (;;) {
    char16_t k;
    try {
      k = plattform::Grossbuchstabe(LiesTaste());
    } catch (const EKeineEingabe&) {
      return Abbruch;  // no keyboard: the question is answered as cancelled
    }
    if (k == 0x0D) {
      // Enter takes the shown answer only if it is allowed: with "jn" and default x, Enter does
      // nothing until J or N has been pressed.
      if (erlaubt.find(a) != Text::npos) return a;
    } else if (k == 0x1B) {
      return Abbruch;
    } else if (erlaubt.find(k) != Text::npos) {
      a = k;
      Schreibe(Text(1, a));
      if (ort) Konsole().SetzeCursor(s, z);
    }
  }
}

}  // namespace zk
