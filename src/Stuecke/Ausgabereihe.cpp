/*
 * Brings the lines of pieces worked on by several threads to the sink in the order of the pieces.
 * FReihe is the piece at the turn: it writes through its Zug, outside the lock, while pieces done
 * sooner park their lines in their place. Fertig ends a piece; at the turn, Abtreten then writes
 * the parked lines of the finished pieces that follow without a gap and moves the turn on.
 * Stueckausgabe keeps a piece's lines back until it has the turn, and waits for it once they reach
 * kGrenze.
 */
#include "Ausgabereihe.h"

#include <algorithm>

#include "../Pruefung/Logzeilen.h"

namespace zk {

void Ausgabereihe::Zug::Ausgeben(const std::string& zeilen) {
  if (zeilen.empty()) return;
  FReihe->FSenke.Anhaengen(zeilen);
  // Counted only once the sink has taken the lines, since Weiter drops as many bytes as this count
  // says are out.
  FReihe->Ort(FStueck).ausgegeben += zeilen.size();
  FReihe->FVoll.store(FReihe->FSenke.Voll(), std::memory_order_relaxed);
}

uint64_t Ausgabereihe::Zug::Ausgegeben() const { return FReihe->Ort(FStueck).ausgegeben; }

Ausgabereihe::Ausgabereihe(Befundsenke& senke, Sperre& sperre, Bedingung& frei,
                           Bedingung& durch, uint64_t fenster, size_t geparkt,
                           Befundsenke* fehlerziel)
    : FSenke(senke),
      FFehlerziel(fehlerziel),
      FSperre(sperre),
      FFrei(frei),
      FDurch(durch),
      FFenster(fenster),
      FGeparktHoechstens(geparkt),
      FPlaetze(new Platz[fenster]) {}

Ausgabereihe::Zug Ausgabereihe::Warten(uint64_t i) {
  std::unique_lock<Sperre> l(FSperre);
  Warten(i, l, [&] { return FReihe == i || FKnapp; });
  // Woken because FKnapp is set, while another piece still has the turn.
  if (FReihe != i) throw Zurueck();
  return Zug(*this, i);
}

void Ausgabereihe::Ruhen(uint64_t i, std::unique_lock<Sperre>& l, std::chrono::milliseconds d) {
  Platz& p = Ort(i);
  ++p.wartend;
  p.wach.wait_for(l, d);
  --p.wartend;
}

void Wecker::Vormerken(Bedingung& b, uint64_t n) {
  if (n == 0) return;
  for (unsigned k = 0; k < FAnzahl; ++k) {
    if (FRufe[k].bedingung == &b) {
      FRufe[k].n += n;
      return;
    }
  }
  if (FAnzahl == kHoechstens) {
    // More at once than it holds: woken now, under the lock.
    for (uint64_t k = 0; k < n; ++k) b.notify_one();
    return;
  }
  FRufe[FAnzahl++] = Ruf{&b, n};
}

void Wecker::Jetzt() {
  for (unsigned k = 0; k < FAnzahl; ++k) {
    Ruf& r = FRufe[k];
    for (uint64_t m = 0; m < r.n; ++m) r.bedingung->notify_one();
  }
  FAnzahl = 0;
}

void Ausgabereihe::Wecken(uint64_t i, Wecker& w) {
  if (!Wartet(i)) return;
  Platz& p = Ort(i);
  ++p.geweckt;
  w.Vormerken(p.wach);
}

void Ausgabereihe::AlleWecken() {
  Wecker w;
  for (uint64_t k = 0; k < FFenster; ++k) Wecken(k, w);
  // Under the lock: these are rare (a failure, memory short), and more at
  // once than a Wecker holds.
  w.Jetzt();
}

// Only the first failure is kept. It takes FSperre itself, so Abtreten calls it with the lock
// released.
void Ausgabereihe::Abbrechen(std::exception_ptr fehler) {
  std::lock_guard<Sperre> l(FSperre);
  if (!FFehler) FFehler = fehler;
  FAbbruch = true;
  AlleWecken();
  FFrei.notify_all();
  FDurch.notify_all();
}

void Ausgabereihe::Knapp() {
  if (FKnapp.exchange(true)) return;
  // A waiter tests FKnapp under the lock and gives it up only by sleeping, so taking the lock
  // after setting the flag leaves no gap in which the wake is missed.
  std::lock_guard<Sperre> l(FSperre);
  AlleWecken();
}

void Ausgabereihe::Anzahl(uint64_t n) {
  FAnzahl = std::min(FAnzahl, n);
  if (Durch()) FDurch.notify_all();
}

void Ausgabereihe::Fertig(uint64_t i, std::optional<Zug>& zug, std::string& zeilen,
                          const Stueckergebnis& ergebnis) {
  Wecker w;
  std::unique_lock<Sperre> l(FSperre);
  if (!zug && FReihe == i) zug = Zug(*this, i);
  if (zug && !zeilen.empty()) {
    l.unlock();
    zug->Ausgeben(zeilen);
    l.lock();
  }
  Platz& p = Ort(i);
  if (!zug) {
    FGeparkt += zeilen.size();
    p.zeilen = std::move(zeilen);
  }
  zeilen.clear();
  p.ergebnis = ergebnis;
  p.fertig = true;
  if (zug) {
    zug.reset();
    Abtreten(l, w);
  } else if (FGeparkt > FGeparktHoechstens) {
    FRaumWartend.push_back(i);
    auto raus = [&] { FRaumWartend.erase(std::find(FRaumWartend.begin(), FRaumWartend.end(), i)); };
    try {
      // With a limit of 100 bytes and 80 parked, 30 more make 110 and this piece waits; once the
      // 80 are taken out for writing, 30 remain and it may go on.
      Warten(i, l, [&] { return FReihe > i || FGeparkt <= FGeparktHoechstens; });
    } catch (const Abbruch&) {
      raus();
      throw;
    }
    raus();
  }
}

void Ausgabereihe::Abtreten(std::unique_lock<Sperre>& l, Wecker& w) {
  const uint64_t vorher = FReihe;
  while (FReihe < FAnzahl && Ort(FReihe).fertig) {
    Platz& p = Ort(FReihe);
    std::string zeilen = std::move(p.zeilen);
    FGeparkt -= zeilen.size();
    FBefunde += p.ergebnis.befunde;
    // A piece can end inside a pair opened before it; its own offener is then not bekannt, and the
    // place found by an earlier piece stays.
    if (p.ergebnis.geprueft) {
      FEndeOffen = p.ergebnis.offenDanach;
      if (!FEndeOffen)
        FOffener = Offenort();
      else if (p.ergebnis.offener.bekannt)
        FOffener = p.ergebnis.offener;
    }
    std::string fehler = std::move(p.ergebnis.fehler);
    if (!zeilen.empty() || (FFehlerziel && !fehler.empty())) {
      // The turn stays here while the lock is off: this piece is already fertig, and FReihe moves
      // on only further down.
      l.unlock();
      w.Jetzt();
      // The lines of a piece done cannot be made again: a failure here
      // ends the check.
      try {
        Zug(*this, FReihe).Ausgeben(zeilen);
        if (FFehlerziel && !fehler.empty()) FFehlerziel->Anhaengen(fehler);
      } catch (...) {
        Abbrechen(std::current_exception());
        throw Abbruch();
      }
      // Freed without the lock: the memory is another thread's.
      std::string().swap(zeilen);
      l.lock();
    }
    p.fertig = false;
    p.zeilen = std::string();
    // The place serves a later piece next; a count left here would make Weiter drop that piece's
    // first bytes.
    p.ausgegeben = 0;
    ++FReihe;
    FReiheAtomar.store(FReihe, std::memory_order_release);
  }
  // The piece now at the turn may wait for it; each piece passed frees a
  // place of the window.
  if (FReihe < FAnzahl) Wecken(FReihe, w);
  for (uint64_t k : FRaumWartend)
    if (FReihe > k || FGeparkt <= FGeparktHoechstens) Wecken(k, w);
  // A turn that moved from 4 to 7 frees three places, so three waiters are woken.
  w.Vormerken(FFrei, FReihe - vorher);
  if (Durch()) FDurch.notify_all();
}

void Stueckausgabe::Anhaengen(const std::string& zeilen) {
  FReihe.Gemacht(zeilen.size());
  // At the turn: what was kept goes on, and every later line at once.
  if (!FZug && (FZug = FReihe.Versuchen(FStueck))) BehaltenWeiter();
  if (FZug) {
    Weiter(*FZug, zeilen);
    return;
  }
  if (FBehalten.empty() && FVorab) FBehalten.reserve(kGrenze + Logzeilen::kPortion + 1024);
  FBehalten += zeilen;
  if (FBehalten.size() >= kGrenze) {
    FZug = FReihe.Warten(FStueck);
    BehaltenWeiter();
  }
}

void Stueckausgabe::BehaltenWeiter() {
  Weiter(*FZug, FBehalten);
  FBehalten.clear();
}

void Stueckausgabe::Weiter(Ausgabereihe::Zug& zug, const std::string& zeilen) {
  const uint64_t schon = zug.Ausgegeben();
  // Skips what an earlier run of the piece already wrote, so a repeated run must make the same
  // bytes. With 50 bytes out and 30 made, 40 new ones lose their first 20; the other 20 are
  // written and both counts stand at 70.
  const size_t weg =
      FGemacht < schon ? static_cast<size_t>(std::min<uint64_t>(schon - FGemacht, zeilen.size()))
                       : 0;
  if (weg == 0)
    zug.Ausgeben(zeilen);
  else if (weg < zeilen.size())
    zug.Ausgeben(zeilen.substr(weg));
  FGemacht += zeilen.size();
}

}  // namespace zk
