// The baseline of the list form: findings a project accepts. Each entry is
// one finding, told by its file, its kind, the pair characters and its
// excerpt (not by line or column, so that edits elsewhere keep it); equal
// findings need as many entries (a multiset).
//
// The file: UTF-8, lines ending in LF, the header line kKopf, then one entry
// a line, sorted by its bytes (a rewrite of an unchanged project gives the
// same bytes):
//   DATEI <TAB> ART <TAB> PAAR <TAB> AUSZUG
// ART is auf, zu, offen, falsch or ungeschlossen (as in json; PAAR of a
// falsch one is the closing character found and the one expected); the excerpt of a pair left open at
// the end is empty. Each field escaped: backslash \\, tab \t, LF \n, CR \r,
// another control, DEL and every byte that is not part of valid UTF-8
// (a file name's) \xHH. An excerpt longer than kAuszugHoechstens bytes is
// kept as its first ones, up to a character's end, followed by \# and
// the 16 hex digits of a hash of the whole (FNV-1a, 64 bits).
//
// The list form's findings reach the baseline in file order: each printer
// of a call with a baseline (Basisdruck) writes its findings as records that
// the one filter at the ordered commit (Basisfilter) reads, matches and
// passes on or leaves out.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "../Plattform/Logdatei.h"
#include "../ZkUtils/ZkText.h"
#include "Befundsenke.h"
#include "Paarsatz.h"

namespace zk {

namespace basis {
constexpr const char* kKopf = "# paarzeichen-basis 1";
constexpr size_t kAuszugHoechstens = 1024;
}  // namespace basis

// Appends the field of the n bytes p, escaped as above.
void BasisFeld(const char* p, size_t n, std::string& aus);

// The field of an excerpt of `gesamt` bytes whose first bytes (at least
// kAuszugHoechstens + 3 of them, where there are as many) are `anfang`, and
// whose hash over all of them is `hash`.
std::string BasisAuszug(const std::string& anfang, uint64_t gesamt, uint64_t hash);
// FNV-1a of the n bytes p, on from `hash`.
uint64_t BasisHash(uint64_t hash, const char* p, size_t n);
constexpr uint64_t kBasisHashAnfang = 14695981039346656037ull;

// The entries of a baseline: a multiset of their lines (fields escaped as
// written, without the LF).
class Basis {
 public:
  // Reads the text of a baseline file. Throws ELadefehler naming the line
  // where it is not one.
  static Basis Lesen(const std::string& text);
  // Takes an entry equal to `eintrag`: true when there was one left.
  bool Nehmen(const std::string& eintrag);
  void Hinzu(const std::string& eintrag) { ++FEintraege[eintrag]; }
  // The entries left (each as often as it is left).
  std::vector<std::string> Uebrig() const;

 private:
  std::unordered_map<std::string, uint64_t> FEintraege;
};

// The text of a baseline file of `eintraege`: the header, the entries sorted.
std::string BasisText(std::vector<std::string> eintraege);

// The file name field of an entry (up to its first tab).
std::string BasisDatei(const std::string& eintrag);

// The printer of a call with a baseline: the lines of `innen`, each as
// records for the Basisfilter, with what tells the finding (the file, its
// kind, the pair auf zu, its excerpt). Made once for a thread around its
// printer of the lines, and set to each file it checks (Datei).
class Basisdruck final : public Befunddruck {
 public:
  Basisdruck(const Befunddruck& innen, char16_t auf, char16_t zu);
  // For several pairs: a wrong closing character (falsch) is told by itself
  // and the one expected, an opening one left open (ungeschlossen) by its
  // pair.
  Basisdruck(const Befunddruck& innen, const Paarsatz& satz);
  // For the findings of file `name`.
  void Datei(const Text& name);

  void Kopf(const Befund& b, std::string& aus) const override;
  void Auszug(const char* p, size_t n, std::string& aus) const override;
  void Schluss(std::string& aus) const override;
  void Offen(const Offenort& ort, std::string& aus) const override;
  // The display columns as the printer inside counts them (--tabstop, a
  // file read as Latin-1).
  const Spaltenregel& Spalten() const override { return FInnen.Spalten(); }

 private:
  // The record of the fields before the excerpt, of kind k (zu, auf, offen)
  // of pair `paar`; and of the fields `art` given whole.
  void Vorn(int k, size_t paar, std::string& aus) const;
  void Vorn(const std::string& art, std::string& aus) const;

  const Befunddruck& FInnen;
  std::string FBytes;   // the file's name, where its field is made
  std::string FDatei;   // the file's field
  // The fields after it of each pair: the kind (zu, auf, offen) and the pair.
  std::vector<std::string> FArt;
  const Paarsatz FSatz;
};

// The filter at the ordered commit: it reads the records of the Basisdruck,
// leaves out each finding that `basis` holds (taking its entry) and passes
// the others on to `ziel` (none when `leise`); text outside records (an
// annotation) goes on as it is. With `sammeln` it keeps the entry of every
// finding. Called by one thread at a time, in file order. A finding's line
// waits until its excerpt is complete; beyond kImSpeicher bytes in a file
// of `auslagerung` (where it gives one; else in memory).
class Basisfilter : public Befundsenke {
 public:
  static constexpr size_t kImSpeicher = 1 << 20;
  using Auslagerung = std::function<std::unique_ptr<plattform::Zwischendatei>()>;
  Basisfilter(Befundsenke& ziel, Basis* basis, bool sammeln, bool leise,
              Auslagerung auslagerung = nullptr);
  ~Basisfilter() override;
  void Anhaengen(const std::string& zeilen) override;
  bool Voll() const override { return FZiel.Voll(); }

  uint64_t Gemeldet() const { return FGemeldet; }  // findings passed on
  std::vector<std::string>& Gesammelt() { return FGesammelt; }
  // Why a waiting line could not be kept in its file (a line may have lost
  // bytes); empty when nothing failed.
  const Text& Fehler() const { return FFehler; }

 private:
  void Satz(char art, const char* p, size_t n);
  void Zeile(const char* p, size_t n);
  void Merken(const char* p, size_t n);
  void Weitergeben();  // the waiting line goes on

  Befundsenke& FZiel;
  Basis* const FBasis;
  const bool FSammeln, FLeise;
  std::string FRest;  // the start of a record not yet complete
  // The finding being read: its entry's fields before the excerpt, the
  // excerpt's first bytes, size and hash, its line.
  std::string FVorn, FAuszug, FZeile;
  std::string FAus;  // what goes on to `ziel` at the end of the call
  const Auslagerung FAuslagerung;
  std::unique_ptr<plattform::Zwischendatei> FAusgelagert;  // the start of the waiting line
  uint64_t FAuszugBytes = 0, FHash = kBasisHashAnfang;
  uint64_t FGemeldet = 0;
  std::vector<std::string> FGesammelt;
  Text FFehler;
};

}  // namespace zk
