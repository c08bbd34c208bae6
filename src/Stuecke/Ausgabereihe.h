// The ordered commit: the lines of the pieces of one file (the check in
// pieces), or of the files of one call (the list form), reach the sink in
// their order. Here a piece is either. The sink is reached only through a Zug, the turn
// of one piece, which Ausgabereihe gives only to the piece at the turn; the
// piece at the turn, when done, hands on the lines of the done pieces after
// it and passes the turn. A piece that is not at the turn keeps its lines
// (Stueckausgabe) and parks them when done; beyond what all may park, and
// beyond what one may keep, it waits for its turn.
//
// Every piece of the window has a place with a condition of its own: the
// thread of a piece waits only at its place, and is woken only for it (its
// turn, its order, or the end of the check). The lock is the caller's, so
// that its own state and the turn are seen together.
#pragma once

#include <atomic>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "../Ausgabe/Befund.h"
#include "../Ausgabe/Befundsenke.h"
#include "../ZkUtils/ZkSperre.h"

namespace zk {

// A waiting thread learns that another one failed.
struct Abbruch {};
// Memory ran short: a piece not at the turn gives up what it holds and is
// checked again at its turn.
struct Zurueck {};

// What the check of a piece found besides its lines.
struct Stueckergebnis {
  uint64_t befunde = 0;
  bool geprueft = false;     // its lines were checked: `offenDanach` holds
  bool offenDanach = false;  // a pair open after its last line
  // Where the printer wants places: the opening character then open, where
  // it is in the piece (else it is in one before).
  Offenort offener;
  // A line for the second sink (Ausgabereihe: `fehlerziel`) after the
  // piece's lines: a file of the list form that failed.
  std::string fehler;
};

// Wake-ups decided under the lock and given once it is let go (declared
// before the lock, it wakes when it ends), so that a thread woken does not
// at once wait for the lock of the one that woke it, and no lock is held
// over the system call of a wake-up.
class Wecker {
 public:
  Wecker() = default;
  Wecker(const Wecker&) = delete;
  Wecker& operator=(const Wecker&) = delete;
  ~Wecker() { Jetzt(); }
  // `n` threads waiting on b are to be woken.
  void Vormerken(Bedingung& b, uint64_t n = 1);
  bool Leer() const { return FAnzahl == 0; }
  // Wakes those marked (without the lock).
  void Jetzt();

 private:
  static constexpr unsigned kHoechstens = 8;
  struct Ruf {
    Bedingung* bedingung;
    uint64_t n;
  };
  Ruf FRufe[kHoechstens];
  unsigned FAnzahl = 0;
};

class Ausgabereihe {
 public:
  // The turn of one piece: the one way to the sink.
  class Zug {
   public:
    uint64_t Stueck() const { return FStueck; }
    // Lines of the piece on to the sink.
    void Ausgeben(const std::string& zeilen);
    // The log bytes of the piece handed on at its turn so far, also by an
    // earlier check of it that failed to get memory.
    uint64_t Ausgegeben() const;

   private:
    friend class Ausgabereihe;
    Zug(Ausgabereihe& reihe, uint64_t stueck) : FReihe(&reihe), FStueck(stueck) {}
    Ausgabereihe* FReihe;
    uint64_t FStueck;
  };

  // `fenster`: the pieces out at a time (piece i's place is i % fenster);
  // `geparkt`: the bytes all pieces not at the turn may park at most.
  // `frei` is woken once for each piece the turn passes (a place of the
  // window is free), `durch` when every piece is out or the check failed;
  // both belong to `sperre`. `fehlerziel` takes each piece's
  // Stueckergebnis::fehler at its turn, after its lines.
  Ausgabereihe(Befundsenke& senke, Sperre& sperre, Bedingung& frei, Bedingung& durch,
               uint64_t fenster, size_t geparkt, Befundsenke* fehlerziel = nullptr);

  // Without the lock: the turn, when piece i has it.
  std::optional<Zug> Versuchen(uint64_t i) {
    if (Reihe() != i) return std::nullopt;
    return Zug(*this, i);
  }
  // Waits for the turn of piece i. Zurueck when memory ran short first,
  // Abbruch when the check failed.
  Zug Warten(uint64_t i);

  // Piece i is checked; `zeilen`: the lines it kept (emptied). With its
  // turn (`zug`, or the turn came meanwhile) they go on, then those of the
  // done pieces after it, and the turn passes to the first piece not done;
  // the buffer stays the caller's. Without, they are parked (the buffer
  // moved from `zeilen`) for the piece at the turn to hand on; where all
  // parked now exceed the bound, the piece's thread waits until they are
  // below it again (or its own are out) before it takes another piece: the
  // lines wait for nobody, only new ones are not made. Abbruch when the
  // check failed meanwhile or handing on the lines of another piece failed
  // (the failure is kept: they cannot be made again).
  void Fertig(uint64_t i, std::optional<Zug>& zug, std::string& zeilen,
              const Stueckergebnis& ergebnis);

  // With the lock held: waits at the place of piece i until `bereit`;
  // Abbruch when the check failed.
  template <class Bereit>
  void Warten(uint64_t i, std::unique_lock<Sperre>& l, Bereit bereit) {
    Platz& p = Ort(i);
    ++p.wartend;
    while (!FAbbruch && !bereit()) p.wach.wait(l);
    --p.wartend;
    if (FAbbruch) throw Abbruch();
  }
  // With the lock held: waits at the place of piece i for at most `d`, or
  // until woken there.
  void Ruhen(uint64_t i, std::unique_lock<Sperre>& l, std::chrono::milliseconds d);
  // With the lock held: the thread that waits at the place of piece i, if
  // one does, is to be woken by `w`.
  void Wecken(uint64_t i, Wecker& w);
  // With the lock held: true when a thread waits at the place of piece i.
  bool Wartet(uint64_t i) const { return Ort(i).wartend > 0; }
  // With the lock held: how often the place of piece i was woken.
  uint64_t Geweckt(uint64_t i) const { return Ort(i).geweckt; }

  // The check failed: the first failure is kept, every wait ends.
  void Abbrechen(std::exception_ptr fehler);
  // Memory ran short: pieces waiting for their turn give up (Zurueck).
  void Knapp();

  // With the lock held: the pieces to do (fewer once the text ends).
  void Anzahl(uint64_t n);

  // The piece at the turn; without the lock, as of a moment ago.
  uint64_t Reihe() const { return FReiheAtomar.load(std::memory_order_acquire); }
  // With the lock held: every piece to do is out.
  bool Durch() const { return FReihe >= FAnzahl; }
  bool Abgebrochen() const { return FAbbruch.load(std::memory_order_relaxed); }
  const std::atomic<bool>& AbbruchMerker() const { return FAbbruch; }
  bool Knappheit() const { return FKnapp.load(std::memory_order_relaxed); }
  std::exception_ptr Fehler() const { return FFehler; }  // once the threads ended
  // With the lock held: the bytes parked by pieces not at the turn; the
  // most they may be before a thread that parks waits.
  size_t Geparkt() const { return FGeparkt; }

  // The sink's.
  bool Voll() const { return FVoll.load(std::memory_order_relaxed); }
  const Befunddruck* Druck() const { return FSenke.Druck(); }

  // Log bytes made by the pieces, at the turn or not (for their size).
  void Gemacht(size_t n) { FGemacht.fetch_add(n, std::memory_order_relaxed); }
  uint64_t Zeilenbytes() const { return FGemacht.load(std::memory_order_relaxed); }

  // Once every piece is out: the findings of all, and whether a pair is
  // open after the last line checked.
  uint64_t Befunde() const { return FBefunde; }
  bool OffenAmEnde() const { return FEndeOffen; }
  const Offenort& Offener() const { return FOffener; }

 private:
  struct Platz {
    Bedingung wach;
    unsigned wartend = 0;
    uint64_t geweckt = 0;
    // The piece done and not yet out: its lines and what it found.
    bool fertig = false;
    std::string zeilen;
    Stueckergebnis ergebnis;
    // Log bytes of the piece handed on at its turn (by its Zug only).
    uint64_t ausgegeben = 0;
  };
  Platz& Ort(uint64_t i) { return FPlaetze[i % FFenster]; }
  const Platz& Ort(uint64_t i) const { return FPlaetze[i % FFenster]; }
  // With the lock held, by the piece at the turn once it is done: the done
  // pieces from the turn on go out, and the turn passes.
  void Abtreten(std::unique_lock<Sperre>& l, Wecker& w);
  void AlleWecken();

  Befundsenke& FSenke;
  Befundsenke* const FFehlerziel;
  Sperre& FSperre;
  Bedingung& FFrei;
  Bedingung& FDurch;
  const uint64_t FFenster;
  const size_t FGeparktHoechstens;
  std::unique_ptr<Platz[]> FPlaetze;
  uint64_t FReihe = 0;  // the piece whose lines are due (written under the lock)
  std::atomic<uint64_t> FReiheAtomar{0};
  uint64_t FAnzahl = ~uint64_t{0};
  size_t FGeparkt = 0;
  std::vector<uint64_t> FRaumWartend;  // pieces whose threads wait until fewer are parked
  std::atomic<bool> FAbbruch{false}, FKnapp{false};
  std::exception_ptr FFehler;
  std::atomic<bool> FVoll{false};
  std::atomic<uint64_t> FGemacht{0};
  uint64_t FBefunde = 0;
  bool FEndeOffen = false;
  Offenort FOffener;
};

// The lines of one piece, as its Pruefer hands them on: to the sink once
// the piece is at the turn, until then kept in `behalten` (a buffer of the
// thread, used again for each piece it takes), up to kGrenze; beyond it the
// piece waits for its turn. With `vorab`, the buffer is made for kGrenze at
// once (pieces of a file, which mostly fill it); without, it grows with the
// lines (the files of the list form, mostly small: a large buffer parked
// with a few lines for each would cost each thread a new one every file).
class Stueckausgabe : public Befundsenke {
 public:
  static constexpr size_t kGrenze = 256 << 10;
  Stueckausgabe(Ausgabereihe& reihe, uint64_t stueck, std::string& behalten, bool vorab = true)
      : FReihe(reihe), FStueck(stueck), FBehalten(behalten), FVorab(vorab) {
    FBehalten.clear();
  }
  void Anhaengen(const std::string& zeilen) override;
  bool Voll() const override { return FReihe.Voll(); }
  const Befunddruck* Druck() const override { return FReihe.Druck(); }
  // The piece is checked: Ausgabereihe::Fertig with what it kept.
  void Fertig(const Stueckergebnis& ergebnis) {
    FReihe.Fertig(FStueck, FZug, FBehalten, ergebnis);
  }

 private:
  // At the turn: lines to the sink, but for those an earlier check of the
  // piece handed on.
  void Weiter(Ausgabereihe::Zug& zug, const std::string& zeilen);
  // With the turn just had: the lines kept so far go on.
  void BehaltenWeiter();

  Ausgabereihe& FReihe;
  const uint64_t FStueck;
  std::optional<Ausgabereihe::Zug> FZug;
  uint64_t FGemacht = 0;  // bytes at the turn, handed on or left out
  std::string& FBehalten;
  const bool FVorab;
};

}  // namespace zk
