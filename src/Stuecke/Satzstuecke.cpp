#include "Satzstuecke.h"

#include <algorithm>
#include <atomic>
#include <exception>
#include <map>
#include <mutex>
#include <string>

#include "../Pruefung/Pruefer.h"
#include "../ZkUtils/ZkFaden.h"
#include "../ZkUtils/ZkFehler.h"
#include "../ZkUtils/ZkSperre.h"

namespace zk {

namespace {

// The picture of a piece, fed its units in parts.
template <class E>
class Satzbildner {
 public:
  Satzbildner(const Satzklassen<E>& klassen, bool verschachtelt)
      : FKlassen(klassen), FVerschachtelt(verschachtelt) {}

  void Hinzu(const E* u, size_t n) {
    if (n == 0 || FBild.null) return;
    const size_t bloecke = n / 64;
    if (FMasken.size() < bloecke) FMasken.resize(bloecke);
    // The line ends counted at once: each LF and CR, less each CR followed
    // by LF (the one before these units too), up to a U+0000.
    const Endenzahl z = FEnden(u, n - 1);  // the last unit is looked at as the one after
    const E letzte = u[n - 1];
    if (!z.nul && letzte != 0) {
      FBild.zeilen += z.lf + z.cr - z.crlf + (letzte == kLF) +
                      (letzte == kCR) - (FCr && u[0] == kLF);
      size_t i = 0;
      FKlassen.Paarmasken(u, bloecke, FMasken.data());
      for (size_t b = 0; b < bloecke; ++b, i += 64)
        for (uint64_t m = FMasken[b]; m; m &= m - 1)
          Paarzeichen(u[i + static_cast<size_t>(__builtin_ctzll(m))]);
      for (; i < n; ++i)
        if (FKlassen.Ereignis(u[i]) && u[i] != kLF && u[i] != kCR)
          Paarzeichen(u[i]);
    } else {
      // A U+0000: the units one by one up to it.
      FKlassen.Masken(u, bloecke, FMasken.data());
      size_t i = 0;
      for (size_t b = 0; b < bloecke && !FBild.null; ++b, i += 64)
        for (uint64_t m = FMasken[b]; m && !FBild.null; m &= m - 1)
          Ereignis(u, i + static_cast<size_t>(__builtin_ctzll(m)));
      for (; i < n && !FBild.null; ++i)
        if (FKlassen.Ereignis(u[i])) Ereignis(u, i);
    }
    FCr = letzte == kCR;
    if (FBild.elemente.size() > Satzbild::kHoechstens || FOffen.size() > Satzbild::kHoechstens) {
      FBild.zuViel = true;
      FBild.elemente.clear();
      FOffen.clear();
    }
  }

  // A pair character, a line end or U+0000 at index i of u.
  void Ereignis(const E* u, size_t i) {
    const E c = u[i];
    if (c == kLF) {
      // The LF of a CR LF ends no line of its own.
      if (!(i > 0 ? u[i - 1] == kCR : FCr)) ++FBild.zeilen;
      return;
    }
    if (c == kCR) {
      ++FBild.zeilen;
      return;
    }
    if (c == 0) {
      FBild.null = true;
      return;
    }
    Paarzeichen(c);
  }

  // The pair character c.
  void Paarzeichen(E c) {
    if (!FVerschachtelt) return Einzeln(c);
    const int a = FKlassen.Auf(c);
    if (a != Satzklassen<E>::kKeines) {
      FOffen.push_back(static_cast<uint8_t>(a));
      ++FAnzahl[a];
      return;
    }
    const uint8_t z = static_cast<uint8_t>(FKlassen.Zu(c));
    if (FOffen.empty()) {
      FBild.elemente.push_back(Satzbild::Element{z, true});
    } else if (FOffen.back() == z) {
      --FAnzahl[z];
      FOffen.pop_back();
    } else {
      // Another pair is innermost: a finding wherever its pair is open.
      FBild.eigeneFunde = true;
      if (FAnzahl[z] > 0) {
        while (FOffen.back() != z) --FAnzahl[FOffen.back()], FOffen.pop_back();
        --FAnzahl[z];
        FOffen.pop_back();
      } else {
        FBild.elemente.push_back(Satzbild::Element{z, false});
      }
    }
  }

  // Each pair on its own, from both states before the piece.
  void Einzeln(E c) {
    const int a = FKlassen.Auf(c), z = FKlassen.Zu(c);
    const size_t k = static_cast<size_t>(a != Satzklassen<E>::kKeines ? a : z);
    Satzbild::Einzeln& e = FBild.einzeln[k];
    for (int s = 0; s < 2; ++s) {
      if (a != Satzklassen<E>::kKeines && !e.offen[s]) {
        e.offen[s] = e.hier[s] = true;
      } else if (z != Satzklassen<E>::kKeines && e.offen[s]) {
        e.offen[s] = false;
      } else {
        e.funde[s] = true;
      }
    }
  }

  Satzbild Ende() {
    FBild.offen.swap(FOffen);
    return std::move(FBild);
  }

 private:
  const Satzklassen<E>& FKlassen;
  const bool FVerschachtelt;
  Satzbild FBild;
  std::vector<uint8_t> FOffen;
  uint64_t FAnzahl[Paarsatz::kHoechstens] = {};
  bool FCr = false;  // the unit before the units fed now was a CR
  std::vector<uint64_t> FMasken;
  const EndenFn<E> FEnden = Blockfunktionen().Fuer<E>().enden;
};

// A piece's lines, kept until their turn.
class Stuecksenke : public Befundsenke {
 public:
  explicit Stuecksenke(Befundsenke& ziel) : FZiel(ziel) {}
  void Anhaengen(const std::string& zeilen) override { text += zeilen; }
  bool Voll() const override { return FZiel.Voll(); }
  bool Sofort() const override { return true; }
  const Befunddruck* Druck() const override { return FZiel.Druck(); }
  std::string text;

 private:
  Befundsenke& FZiel;
};

}  // namespace

void EinzelnOrdnen(const std::vector<Satzbild>& bilder, size_t paare, std::vector<Satzplan>& plaene) {
  plaene.assign(bilder.size(), Satzplan());
  bool offen[Paarsatz::kHoechstens] = {};
  size_t bei[Paarsatz::kHoechstens] = {};  // the piece that opened it
  uint64_t zeile = 0;
  size_t ende = bilder.size();
  for (size_t k = 0; k < bilder.size(); ++k) {
    const Satzbild& b = bilder[k];
    Satzplan& p = plaene[k];
    p.zeile = zeile;
    for (size_t q = 0; q < paare; ++q) {
      const int s = offen[q] ? 1 : 0;
      const Satzbild::Einzeln& e = b.einzeln[q];
      if (offen[q]) p.kontext.offen = static_cast<uint8_t>(p.kontext.offen | (1u << q));
      p.pruefen = p.pruefen || e.funde[s];
      if (e.hier[s] && e.offen[s]) bei[q] = k;
      offen[q] = e.offen[s];
    }
    zeile += b.zeilen;
    if (b.null) {
      ende = k + 1;
      break;
    }
  }
  for (size_t q = 0; q < paare; ++q)
    if (offen[q]) {
      plaene[bei[q]].schluss = static_cast<uint8_t>(plaene[bei[q]].schluss | (1u << q));
      plaene[bei[q]].pruefen = true;
    }
  for (Satzplan& p : plaene) p.kontext.orte = p.schluss != 0;
  for (size_t k = ende; k < plaene.size(); ++k) plaene[k].pruefen = false;
}

bool SatzOrdnen(const std::vector<Satzbild>& bilder, std::vector<Satzplan>& plaene) {
  plaene.assign(bilder.size(), Satzplan());
  // The pairs open before the next piece, outermost first, each with the
  // piece it was opened in; and how many of each pair.
  struct Offen {
    uint8_t paar;
    uint32_t stueck;
  };
  std::vector<Offen> stapel;
  uint64_t anzahl[Paarsatz::kHoechstens] = {};
  uint64_t zeile = 0;
  size_t ende = bilder.size();
  for (size_t k = 0; k < bilder.size(); ++k) {
    const Satzbild& b = bilder[k];
    Satzplan& p = plaene[k];
    if (b.zuViel) return false;
    p.zeile = zeile;
    p.pruefen = b.eigeneFunde;
    for (const Satzbild::Element& e : b.elemente) {
      if (!e.leer) {
        // A finding by itself; whether its pair is open before the piece
        // decides which pairs it leaves open.
        if (anzahl[e.paar] > 0) return false;
        continue;
      }
      if (stapel.empty()) {
        p.kontext.schritte.push_back({Satzkontext::Wirkung::Zu, e.paar});
        p.pruefen = true;
      } else if (stapel.back().paar == e.paar) {
        --anzahl[e.paar];
        stapel.pop_back();
        p.kontext.schritte.push_back({Satzkontext::Wirkung::Schliesst, e.paar});
      } else if (anzahl[e.paar] > 0) {
        return false;  // it would leave pairs open before the piece
      } else {
        p.kontext.schritte.push_back({Satzkontext::Wirkung::Falsch, stapel.back().paar});
        p.pruefen = true;
      }
    }
    for (uint8_t paar : b.offen) {
      stapel.push_back(Offen{paar, static_cast<uint32_t>(k)});
      ++anzahl[paar];
    }
    zeile += b.zeilen;
    if (b.null) {
      ende = k + 1;
      break;
    }
  }
  for (const Offen& o : stapel) ++plaene[o.stueck].ueberlebend;
  for (size_t k = 0; k < ende; ++k) plaene[k].pruefen = plaene[k].pruefen || plaene[k].ueberlebend > 0;
  for (size_t k = ende; k < plaene.size(); ++k) plaene[k].pruefen = false;
  return true;
}

Satzstuecke::Satzstuecke(const Paarsatz& satz, const Systemcodepage& cp, const Logkodierer& log,
                         Befundsenke& senke, Nachleser& leser, const Grenzen& g)
    : FSatz(satz), FCp(cp), FLog(log), FSenke(senke), FLeser(leser), FGrenzen(g) {}

bool Satzstuecke::Pruefen(uint64_t groesse, unsigned faeden, size_t stueck) {
  if (FSatz.Einfach() || faeden < 2 || !FSenke.Druck()) return false;
  if (FSatz.verschachtelt)
    for (const Paar& p : FSatz)
      if (p.auf == p.zu) return false;
  uint8_t anfang[4];
  const size_t n = FLeser.LiesAb(0, anfang, sizeof anfang);
  const Textart art = ErkenneTextart(anfang, n, FSatz[0].auf, FSatz[0].zu, FCp);
  Satzzeichen<uint8_t> bytes;
  if (SatzBytes(art, FSatz, FCp, bytes)) return PruefenIn(art, bytes, groesse, faeden, stueck);
  if (art.quelle == Quelle::Utf16LE || art.quelle == Quelle::Utf16BE)
    return PruefenIn(art, SatzEinheiten(FSatz), groesse, faeden, stueck);
  return false;
}

template <class E>
bool Satzstuecke::PruefenIn(const Textart& art, const Satzzeichen<E>& zeichen, uint64_t groesse,
                            unsigned faeden, size_t stueck) {
  constexpr unsigned kBreite = sizeof(E);
  const bool le = art.quelle == Quelle::Utf16LE;
  const uint64_t marke = art.marke;
  if (groesse <= marke + stueck) return false;
  const Satzklassen<E> klassen(zeichen);
  // The n units from byte `ab` on (fewer at the end of the file) into `ziel`
  // (bytes read there at once).
  auto lesen = [&](uint64_t ab, size_t n, std::vector<uint8_t>& puffer, std::vector<E>& ziel) {
    if constexpr (kBreite == 1) {
      ziel.resize(n);
      const size_t k = FLeser.LiesAb(ab, ziel.data(), n);
      ziel.resize(k);
      return k;
    } else {
      puffer.resize(n * kBreite);
      const size_t k = FLeser.LiesAb(ab, puffer.data(), n * kBreite) / kBreite;
      ziel.resize(k);
      for (size_t j = 0; j < k; ++j) ziel[j] = Utf16Einheit(&puffer[kBreite * j], le);
      return k;
    }
  };

  // The pieces: from the first line start at or after each multiple of
  // `stueck` to the next one.
  std::vector<uint64_t> grenzen{marke};
  {
    std::vector<uint8_t> puffer;
    std::vector<E> u;
    const uint64_t schritt = stueck / kBreite * kBreite;
    for (uint64_t soll = marke + schritt; soll < groesse; soll += schritt) {
      if (soll <= grenzen.back()) continue;
      // From the unit before `soll` on, up to the first line start.
      uint64_t ab = soll - kBreite, gefunden = groesse;
      E vorher = 0;
      bool erstes = true;
      for (bool weiter = true; weiter;) {
        const size_t k = lesen(ab, 64 << 10, puffer, u);
        if (k == 0) break;
        size_t j = 0;
        if (erstes) vorher = u[0], j = 1, erstes = false;
        for (; j < k; ++j) {
          if (vorher == kLF || (vorher == kCR && u[j] != kLF)) {
            gefunden = ab + j * kBreite;
            weiter = false;
            break;
          }
          vorher = u[j];
        }
        ab += k * kBreite;
      }
      if (gefunden >= groesse) break;
      grenzen.push_back(gefunden);
    }
    grenzen.push_back(groesse);
  }
  const size_t stuecke = grenzen.size() - 1;
  if (stuecke < 2) return false;

  // Every piece is pictured, on all threads.
  std::vector<Satzbild> bilder(stuecke);
  std::atomic<size_t> naechstes{0};
  std::atomic<bool> abbruch{false};
  std::exception_ptr fehler;
  std::mutex fehlerSperre;
  auto scheitern = [&] {
    std::lock_guard<std::mutex> l(fehlerSperre);
    if (!fehler) fehler = std::current_exception();
    abbruch = true;
  };
  auto alle = [&](auto arbeit) {
    naechstes = 0;
    std::vector<Faden> helfer;
    for (unsigned f = 1; f < faeden; ++f) {
      try {
        helfer.emplace_back([&] { arbeit(); });
      } catch (...) {
        break;  // fewer threads go on
      }
    }
    arbeit();
    for (Faden& h : helfer) h.join();
    if (fehler) std::rethrow_exception(fehler);
  };
  // What a thread reads at a time, and the limits of the checks of pieces.
  const size_t lesestueck = std::max<size_t>(std::min<size_t>(FGrenzen.happen, 256 << 10) / kBreite, 16);
  const Grenzen g = FGrenzen.HappenBis(256 << 10);
  alle([&] {
    std::vector<uint8_t> puffer;
    std::vector<E> u;
    try {
      for (size_t k; !abbruch && (k = naechstes++) < stuecke;) {
        Satzbildner<E> bildner(klassen, FSatz.verschachtelt);
        for (uint64_t ab = grenzen[k]; ab < grenzen[k + 1];) {
          const size_t soll = static_cast<size_t>(std::min<uint64_t>(lesestueck, (grenzen[k + 1] - ab) / kBreite));
          if (soll == 0) break;
          const size_t m = lesen(ab, soll, puffer, u);
          if (m != soll) throw EDateiVeraendert();
          bildner.Hinzu(u.data(), m);
          ab += m * kBreite;
        }
        bilder[k] = bildner.Ende();
      }
    } catch (...) {
      scheitern();
    }
  });

  std::vector<Satzplan> plaene;
  if (!FSatz.verschachtelt)
    EinzelnOrdnen(bilder, FSatz.anzahl, plaene);
  else if (!SatzOrdnen(bilder, plaene))
    return false;
  std::vector<size_t> pruefen;
  for (size_t k = 0; k < stuecke; ++k)
    if (plaene[k].pruefen) pruefen.push_back(k);

  // The pieces to check, side by side; their lines in file order, and the
  // lines of the pairs open at the end after all of them.
  const Befunddruck& druck = *FSenke.Druck();
  std::string schluss;
  Bedingung dran;
  Sperre reiheSperre;
  size_t reihe = 0;
  // The lines of the pieces checked, until their turn.
  struct Fertig {
    std::string text, offen;
    std::vector<Offenort> orte;
    Nullort null;
  };
  std::map<size_t, Fertig> fertig;
  const size_t kVoraus = 4 * static_cast<size_t>(faeden);
  std::atomic<uint64_t> befunde{0};
  std::vector<Offenort> einzelnOffen;  // each pair on its own: those open at the end
  alle([&] {
    std::vector<uint8_t> puffer;
    try {
      for (size_t j; !abbruch && (j = naechstes++) < pruefen.size();) {
        {
          // At most kVoraus pieces ahead of the one at the turn are kept.
          std::unique_lock<Sperre> l(reiheSperre);
          dran.wait(l, [&] { return j < reihe + kVoraus || abbruch.load(); });
          if (abbruch) return;
        }
        const size_t k = pruefen[j];
        const Satzplan& plan = plaene[k];
        Stuecksenke stuecksenke(FSenke);
        Pruefer pruefer(FSatz, FCp, FLog, stuecksenke, &FLeser, g);
        pruefer.Satzteil(art, grenzen[k], plan.zeile, plan.kontext);
        for (uint64_t ab = grenzen[k]; ab < grenzen[k + 1];) {
          // A piece of usual size at once, so that all of it is scanned in place.
          const size_t soll = static_cast<size_t>(std::min<uint64_t>(std::max<size_t>(g.happen, 4 * stueck), grenzen[k + 1] - ab));
          // Scanned where they are read: the bytes after them readable.
          puffer.resize(soll + grenzen::kVorortRand);
          const size_t m = FLeser.LiesAb(ab, puffer.data(), soll);
          if (m != soll) throw EDateiVeraendert();
          ab += m;
          if (!pruefer.UebernehmenVorort(puffer.data(), m)) break;
        }
        pruefer.Abschliessen();
        std::string offen;
        std::vector<Offenort> orte = pruefer.SatzOffene();
        if (FSatz.verschachtelt) {
          for (size_t o = 0; o < plan.ueberlebend && o < orte.size(); ++o) druck.Offen(orte[o], offen);
          befunde += std::min<uint64_t>(plan.ueberlebend, orte.size());
        } else {
          orte.erase(std::remove_if(orte.begin(), orte.end(),
                                    [&](const Offenort& o) { return !((plan.schluss >> o.paar) & 1); }),
                     orte.end());
        }
        befunde += pruefer.Befunde();
        const Nullort null = pruefer.Null();
        // Kept until its turn; whoever brings the piece at the turn writes
        // it and those kept after it.
        std::unique_lock<Sperre> l(reiheSperre);
        Fertig& f = fertig[j];
        f.text.swap(stuecksenke.text);
        f.offen.swap(offen);
        f.orte.swap(orte);
        f.null = null;
        for (auto it = fertig.find(reihe); it != fertig.end() && !abbruch; it = fertig.find(reihe)) {
          if (it->second.null.bekannt && !FNull.bekannt) FNull = it->second.null;
          if (!it->second.text.empty()) FSenke.Anhaengen(it->second.text);
          schluss += it->second.offen;
          if (!FSatz.verschachtelt)
            einzelnOffen.insert(einzelnOffen.end(), it->second.orte.begin(), it->second.orte.end());
          fertig.erase(it);
          ++reihe;
        }
        dran.notify_all();
      }
    } catch (...) {
      scheitern();
      std::lock_guard<Sperre> l(reiheSperre);
      dran.notify_all();
    }
  });
  // Each pair on its own: those open at the end in the order of the text.
  std::sort(einzelnOffen.begin(), einzelnOffen.end(),
            [](const Offenort& a, const Offenort& b) { return a.versatz < b.versatz; });
  for (const Offenort& o : einzelnOffen) druck.Offen(o, schluss);
  befunde += einzelnOffen.size();
  if (!schluss.empty()) FSenke.Anhaengen(schluss);
  FBefunde = befunde;
  return true;
}

}  // namespace zk
