#include "Stueckpruefung.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <exception>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#ifndef _WIN32
#include <sys/resource.h>
#endif

#include "../Blockverfahren/Blockverfahren.h"
#include "../ZkUtils/ZkFaden.h"
#include "../ZkUtils/ZkFehler.h"
#include "../ZkUtils/ZkSperre.h"
#include "Grenzen.h"
#include "Logzeilen.h"
#include "Pruefer.h"
#include "Textart.h"

namespace zk {

template <class E>
Stueckbild Bilden(const E* u, size_t n, int32_t vorher, uint64_t ab, unsigned breite, E auf,
                  E zu) {
  return Blockfunktionen().Fuer<E>().bild(u, n, vorher, ab, breite, auf, zu);
}

template Stueckbild Bilden<uint8_t>(const uint8_t*, size_t, int32_t, uint64_t, unsigned, uint8_t,
                                    uint8_t);
template Stueckbild Bilden<char16_t>(const char16_t*, size_t, int32_t, uint64_t, unsigned,
                                     char16_t, char16_t);

unsigned Faedenzahl(uint64_t groesse, unsigned prozessoren) {
  const uint64_t nachGroesse = groesse / (2u << 20);
  return static_cast<unsigned>(
      std::min<uint64_t>({nachGroesse, prozessoren, Stueckpruefung::kHoechstens}));
}

namespace {

// The threads a limit of the process's address space (ulimit -v) or of its
// data (ulimit -d) leaves room for: each takes its stack and buffers and, on
// long lines, a share of what is read on; the first megabytes are what the
// program and the check in one go take (the address space with the
// libraries' code).
unsigned FaedenImAdressraum(unsigned faeden) {
#ifndef _WIN32
  constexpr uint64_t kJeFaden = 2u << 20;
  const struct {
    int art;
    uint64_t sockel;
  } grenzen[] = {{RLIMIT_AS, 32u << 20}, {RLIMIT_DATA, 20u << 20}};
  for (const auto& g : grenzen) {
    struct rlimit grenze;
    if (::getrlimit(g.art, &grenze) != 0 || grenze.rlim_cur == RLIM_INFINITY) continue;
    const uint64_t raum = grenze.rlim_cur;
    const uint64_t n = raum > g.sockel ? (raum - g.sockel) / kJeFaden : 0;
    faeden = static_cast<unsigned>(std::min<uint64_t>(n, faeden));
  }
#endif
  return faeden;
}

// A waiting thread learns that another one failed.
struct Abbruch {};
// Memory ran short: a piece not at the turn gives up what it holds and is
// checked again at its turn.
struct Zurueck {};

// A piece while it is in the window.
struct Stueckstand {
  uint64_t von = 0, bis = 0;  // its bytes
  bool letzter = false;       // the last before the end of the file as it was opened
  Stueckbild bild;
  bool gebildet = false;
  // Known once the pieces before are in order: what the piece's own check
  // does and where it begins.
  bool eingeordnet = false;
  bool pruefen = false;      // its lines are checked from its first line start
  bool nurGueltig = false;   // after the text's end: only the UTF-8 is checked
  uint64_t zeile = 0;
  bool offen = false;
  // Its check is done: the log lines it kept, how many, and the state after
  // its last line.
  bool fertig = false;
  std::string ausgabe;
  uint64_t befunde = 0;
  bool geprueft = false;
  bool offenDanach = false;
  // Log bytes of the piece handed to the sink: a check of it again after
  // a failure to get memory leaves out what an earlier one handed on.
  uint64_t ausgegeben = 0;
};

class Ablauf;

// The log lines of a piece: on to the sink once the pieces before are out,
// until then kept, up to kGrenze.
class Stueckausgabe : public Befundsenke {
 public:
  static constexpr size_t kGrenze = 256 << 10;
  Stueckausgabe(Ablauf& ablauf, uint64_t stueck) : FAblauf(ablauf), FStueck(stueck) {}
  void Anhaengen(const std::string& zeilen) override;
  bool Voll() const override;
  bool MitStelle() const override;
  std::string& Behalten() { return FBehalten; }

 private:
  // At the turn: what was kept goes on, and every later line at once.
  void Direkt();
  // Lines at the turn to the sink, but for those an earlier check of the
  // piece handed on.
  void Weiter(const std::string& zeilen);

  Ablauf& FAblauf;
  const uint64_t FStueck;
  bool FDirekt = false;
  uint64_t FGemacht = 0;  // bytes at the turn, handed on or left out
  std::string FBehalten;
};

class Ablauf {
 public:
  Ablauf(char16_t auf, char16_t zu, const Systemcodepage& cp, const Logkodierer& log,
         Befundsenke& senke, Nachleser& leser, const Textart& art, uint64_t groesse,
         size_t stueck, unsigned faeden)
      : FAuf(auf),
        FZu(zu),
        FCp(cp),
        FLog(log),
        FSenke(senke),
        FLeser(leser),
        FArt(art),
        FBreite(art.byteweise ? 1 : 2),
        FKlein(stueck),
        FGross(std::max(stueck, std::min<size_t>(8 * stueck, kGross))),
        FPrueferHappen(std::min(Stueckpruefung::kStueck, std::max<size_t>(stueck, 64))),
        FGroesse(groesse),
        FAnfang(art.marke),
        FFenster(4 * faeden),
        FStaende(FFenster),
        FFaeden(faeden),
        FFreiWeiter(std::max<size_t>(kWeiterFrei / faeden, kErstesWeiterlesen)),
        FErlaubt(faeden) {}

  // Runs the check. False, and nothing done, when no thread of the check
  // could start or get its memory: then the check in one go must do it.
  bool Laufen(const std::function<void(uint64_t)>& gelesen) {
    std::vector<Faden> faeden;
    // Where the system gives fewer threads, the check goes on with those.
    FLebend = FFaeden;
    try {
      faeden.reserve(FFaeden);
      for (unsigned k = 0; k < FFaeden; ++k) faeden.emplace_back([this] { Arbeiten(false); });
    } catch (...) {
    }
    bool nichts = false;
    {
      std::unique_lock<Sperre> l(FMutex);
      FLebend -= FFaeden - static_cast<unsigned>(faeden.size());
      uint64_t gemeldet = 0;
      while (!FAbbruch && FReihe < FAnzahl) {
        if (FLebend == 0) {
          // No thread of the check is left: with nothing done, the check
          // in one go takes the file; else this thread does the rest.
          if (FNaechstes == 0) {
            nichts = true;
            break;
          }
          ++FLebend;
          l.unlock();
          Arbeiten(true);
          l.lock();
          continue;
        }
        FGesamt.wait_for(l, std::chrono::milliseconds(100));
        const uint64_t neu = FEingabe.load(std::memory_order_relaxed) - gemeldet;
        gemeldet += neu;
        if (neu > 0) {
          l.unlock();
          // A failing display ends the check, once the threads stopped.
          try {
            gelesen(neu);
          } catch (...) {
            Abbrechen(std::current_exception());
          }
          l.lock();
        }
      }
      if (!FAbbruch) FFertig = true;
      FSignal.notify_all();
    }
    for (auto& f : faeden) f.join();
    if (FFehler) std::rethrow_exception(FFehler);
    return !nichts;
  }

  uint64_t Befunde() const { return FBefunde; }
  bool OffenAmEnde() const { return FEndeOffen; }
  bool Voll() const { return FVoll.load(std::memory_order_relaxed); }
  bool MitStelle() const { return FSenke.MitStelle(); }
  bool AnDerReihe(uint64_t i) const { return FReiheAtomar.load(std::memory_order_acquire) == i; }

  // The lines of piece i at the turn go to the sink; only its thread
  // calls this, so one at a time.
  void Ausgeben(uint64_t i, const std::string& zeilen) {
    if (zeilen.empty()) return;
    if (FUmgeformt)
      FSenke.Umgeformt(zeilen);
    else
      FSenke.Anhaengen(zeilen);
    Stand(i).ausgegeben += zeilen.size();
    FVoll.store(FSenke.Voll(), std::memory_order_relaxed);
  }
  // What earlier checks of piece i (at the turn) handed on.
  uint64_t Ausgegeben(uint64_t i) { return Stand(i).ausgegeben; }

  void Gemacht(size_t n) { FAusgabe.fetch_add(n, std::memory_order_relaxed); }

  // Waits until piece i is at the turn.
  void WarteAufReihe(uint64_t i) {
    std::unique_lock<Sperre> l(FMutex);
    FSignal.wait(l, [&] { return FAbbruch || FReihe == i || FKnapp; });
    if (FAbbruch) throw Abbruch();
    if (FReihe != i) throw Zurueck();
  }

 private:
  Stueckstand& Stand(uint64_t i) { return FStaende[i % FFenster]; }

  void Abbrechen(std::exception_ptr fehler) {
    std::lock_guard<Sperre> l(FMutex);
    if (!FFehler) FFehler = fehler;
    FAbbruch = true;
    FSignal.notify_all();
    FEingeordnet.notify_all();
    FGesamt.notify_all();
  }

  // A thread of the check (`haupt`: the calling one, when no other is
  // left): takes pieces until none is left. One that cannot get its buffers
  // ends before it takes a piece; the others go on.
  void Arbeiten(bool haupt) {
    std::vector<uint8_t> puffer;
    std::vector<uint8_t> weiter;
    std::vector<char16_t> einheiten;
    bool bereit = true;
    try {
      puffer.reserve(FGross + 2 + grenzen::kVorortRand);
      weiter.reserve(FPrueferHappen);
      if (FBreite == 2 && (FArt.quelle == Quelle::Utf16LE) != kKleinEndig)
        einheiten.reserve(FGross / 2);
    } catch (const std::bad_alloc&) {
      bereit = false;
    }
    std::unique_lock<Sperre> l(FMutex);
    if (!bereit && haupt && FNaechstes > 0) {
      l.unlock();
      Abbrechen(std::make_exception_ptr(std::bad_alloc()));
      l.lock();
    }
    while (bereit) {
      auto nehmen = [&] {
        return FAbbruch || FFertig || FNaechstes >= FAnzahl ||
               (FNaechstes < FReihe + FFenster && FAktiv < FErlaubt);
      };
      // Where memory ran short, a thread that waits holds no buffers.
      if (FKnapp && !nehmen()) {
        l.unlock();
        Freigeben(puffer, weiter, einheiten);
        l.lock();
      }
      FSignal.wait(l, nehmen);
      if (FAbbruch || FFertig || FNaechstes >= FAnzahl) break;
      const uint64_t i = FNaechstes++;
      Zuteilen(i);
      ++FAktiv;
      l.unlock();
      const bool gemacht = Versuchen(i, puffer, weiter, einheiten);
      l.lock();
      --FAktiv;
      if (FErlaubt < FFaeden) FSignal.notify_all();
      if (!gemacht) break;
    }
    --FLebend;
    FGesamt.notify_all();
  }

  // Checks piece i. Where memory runs short the piece is checked again,
  // once other pieces are done (and fewer threads take new ones), up to
  // kVersuche times; false when the check failed or was stopped.
  bool Versuchen(uint64_t i, std::vector<uint8_t>& puffer, std::vector<uint8_t>& weiter,
                 std::vector<char16_t>& einheiten) {
    for (unsigned versuch = 1;; ++versuch) {
      try {
        Stueck(i, puffer, weiter, einheiten);
        return true;
      } catch (const Abbruch&) {
        return false;
      } catch (const Zurueck&) {
        Freigeben(puffer, weiter, einheiten);
        if (!Reihe(i)) return false;
      } catch (const std::bad_alloc&) {
        // Pieces not at the turn give way to the one that is, which
        // others wait for.
        if (!FKnapp.exchange(true)) {
          std::lock_guard<Sperre> l(FMutex);
          FSignal.notify_all();
        }
        if (!AnDerReihe(i)) {
          Freigeben(puffer, weiter, einheiten);
          if (!Reihe(i)) return false;
          continue;
        }
        if (versuch < kVersuche && Nochmal()) continue;
        Abbrechen(std::current_exception());
        return false;
      } catch (...) {
        Abbrechen(std::current_exception());
        return false;
      }
    }
  }

  static void Freigeben(std::vector<uint8_t>& puffer, std::vector<uint8_t>& weiter,
                        std::vector<char16_t>& einheiten) {
    std::vector<uint8_t>().swap(puffer);
    std::vector<uint8_t>().swap(weiter);
    std::vector<char16_t>().swap(einheiten);
  }

  // Waits until piece i is at the turn; false when the check failed.
  bool Reihe(uint64_t i) {
    std::unique_lock<Sperre> l(FMutex);
    if (FErlaubt > 1) --FErlaubt;
    FSignal.wait(l, [&] { return FAbbruch || FReihe == i; });
    return !FAbbruch;
  }

  // After a failure to get memory: one thread fewer takes new pieces, and
  // the failing one waits a little for others to give memory back.
  bool Nochmal() {
    std::unique_lock<Sperre> l(FMutex);
    if (FErlaubt > 1) --FErlaubt;
    // One wait: a wake-up for anything else only makes it shorter.
    FSignal.wait_for(l, std::chrono::milliseconds(20));
    return !FAbbruch;
  }

  // Bytes read on beyond pieces not at the turn, held (with the lines they
  // make) until the piece is done: past what each may read freely, a piece
  // waits until others gave theirs back or it is at the turn.
  class Vorhalt {
   public:
    Vorhalt(Ablauf& a, uint64_t i) : FA(a), FI(i) {}
    ~Vorhalt() {
      if (FAngerechnet == 0) return;
      std::lock_guard<Sperre> l(FA.FMutex);
      FA.FWeiter -= FAngerechnet;
      FA.FSignal.notify_all();
    }
    Vorhalt(const Vorhalt&) = delete;
    Vorhalt& operator=(const Vorhalt&) = delete;
    void Lesen(size_t n) {
      FGelesen += n;
      if (FGelesen <= FA.FFreiWeiter || FA.AnDerReihe(FI)) return;
      std::unique_lock<Sperre> l(FA.FMutex);
      FA.FSignal.wait(l, [&] {
        return FA.FAbbruch || FA.FReihe == FI || FA.FKnapp ||
               FA.FWeiter + n <= kWeiterGemeinsam;
      });
      if (FA.FAbbruch) throw Abbruch();
      if (FA.FReihe == FI) return;
      if (FA.FKnapp) throw Zurueck();
      FA.FWeiter += n;
      FAngerechnet += n;
    }

   private:
    Ablauf& FA;
    const uint64_t FI;
    uint64_t FGelesen = 0, FAngerechnet = 0;
  };

  // The n / 2 units of n bytes of UTF-16 in the file's order: the bytes
  // themselves where the file's byte order is the processor's (and p on a
  // unit's boundary), else converted into `ziel`.
  const char16_t* Einheiten(const uint8_t* p, size_t n, std::vector<char16_t>& ziel) const {
    const bool le = FArt.quelle == Quelle::Utf16LE;
    if (le == kKleinEndig && reinterpret_cast<uintptr_t>(p) % alignof(char16_t) == 0)
      return reinterpret_cast<const char16_t*>(p);
    ziel.resize(n / 2);
    for (size_t k = 0; k < n / 2; ++k)
      ziel[k] = static_cast<char16_t>(le ? p[2 * k] | (p[2 * k + 1] << 8)
                                         : (p[2 * k] << 8) | p[2 * k + 1]);
    return ziel.data();
  }

  // The first line start at or after byte `ab` among the n bytes p read from
  // there (kKein: none); `vorher`: the unit before them.
  uint64_t Zeilenanfang(const uint8_t* p, size_t n, uint64_t ab, int32_t vorher,
                        std::vector<char16_t>& einheiten) const {
    size_t j, m;
    if (FBreite == 1) {
      m = n;
      j = Blockfunktionen().bytes.anfang(p, n, vorher);
    } else {
      m = n / 2;
      j = Blockfunktionen().utf16.anfang(Einheiten(p, n, einheiten), m, vorher);
    }
    return j < m ? ab + j * FBreite : Stueckbild::kKein;
  }

  int32_t LetzteEinheit(const uint8_t* p, size_t n) const {
    if (n < FBreite) return -1;
    if (FBreite == 1) return p[n - 1];
    const uint8_t x = p[n - 2], y = p[n - 1];
    return FArt.quelle == Quelle::Utf16LE ? x | (y << 8) : (x << 8) | y;
  }

  // The bytes of piece i, the next after those given out: small where the
  // lines found so far were many for the bytes read, so that the lines of a
  // piece fit what it may keep (Stueckausgabe::kGrenze).
  void Zuteilen(uint64_t i) {
    Stueckstand& st = Stand(i);
    const uint64_t gelesen = FEingabe.load(std::memory_order_relaxed);
    const uint64_t zeilen = FAusgabe.load(std::memory_order_relaxed);
    uint64_t groesse = FKlein;
    if (gelesen >= 8 * FKlein)
      groesse = zeilen == 0 ? FGross
                            : std::max<uint64_t>(FKlein, std::min<uint64_t>(
                                                             FGross, Stueckausgabe::kGrenze / 2 *
                                                                         gelesen / zeilen));
    groesse += groesse % 2;
    st.von = FAnfang;
    st.bis = std::min(FAnfang + groesse, FGroesse);
    st.letzter = st.bis == FGroesse;
    FAnfang = st.bis;
    if (st.letzter) FAnzahl = std::min(FAnzahl, i + 1);
  }

  // Piece i: read, pictured, put in order, checked.
  void Stueck(uint64_t i, std::vector<uint8_t>& puffer, std::vector<uint8_t>& weiter,
              std::vector<char16_t>& einheiten) {
    uint64_t s, e;
    bool letzter;
    {
      std::lock_guard<Sperre> l(FMutex);
      s = Stand(i).von;
      e = Stand(i).bis;
      letzter = Stand(i).letzter;
    }
    const size_t vor = i > 0 ? FBreite : 0;
    const size_t lang = static_cast<size_t>(e - s) + vor;
    // The buffer grows (and is written) only as far as the pieces reach,
    // before bytes are first read into it: a system that probes a read
    // buffer's pages before it fills them (Wine reads, then writes each)
    // would otherwise map every fresh page twice, the second time flushing
    // the address caches of every processor this process runs on. The
    // check reads a little beyond the bytes it scans there.
    if (puffer.size() < lang + grenzen::kVorortRand) puffer.resize(lang + grenzen::kVorortRand);
    const size_t n = FLeser.LiesAb(s - vor, puffer.data(), lang);
    // A file that changes its size while it is read is not loaded.
    if (n != lang) Veraendert();
    const size_t eigen = static_cast<size_t>(e - s);  // the piece's own bytes
    Stueckbild bild;
    const int32_t vorher = vor > 0 ? LetzteEinheit(puffer.data(), vor) : -1;
    if (FBreite == 1) {
      bild = Bilden<uint8_t>(puffer.data() + vor, eigen, vorher, s, 1, FArt.auf, FArt.zu);
    } else {
      bild = Bilden<char16_t>(Einheiten(puffer.data() + vor, eigen, einheiten), eigen / 2, vorher,
                              s, 2, FAuf, FZu);
    }

    Stueckstand st;
    {
      std::unique_lock<Sperre> l(FMutex);
      Stueckstand& stand = Stand(i);
      // Checked again after a failure to get memory: pictured already.
      if (!stand.gebildet) {
        FEingabe.fetch_add(eigen, std::memory_order_relaxed);
        stand.bild = bild;
        stand.gebildet = true;
        Einordnen();
      }
      FEingeordnet.wait(l, [&] { return FAbbruch || stand.eingeordnet; });
      if (FAbbruch) throw Abbruch();
      st = stand;
    }

    Stueckausgabe ausgabe(*this, i);
    // A sink that turns the lines into its own text does so here, on the
    // piece's thread.
    const std::unique_ptr<Befundsenke> umformer =
        FUmgeformt ? FSenke.Umformer(ausgabe) : nullptr;
    Befundsenke& senke = umformer ? *umformer : ausgabe;
    uint64_t befunde = 0;
    bool offenDanach = false;
    if (st.pruefen || st.nurGueltig) {
      const uint64_t anfang = i == 0 ? s : st.bild.erster;
      const uint8_t* eigenAb = puffer.data() + vor + (anfang - s);
      const size_t eigenRest = eigen - static_cast<size_t>(anfang - s);
      const int32_t letzte = LetzteEinheit(puffer.data(), n);
      if (st.pruefen) {
        Pruefer pruefer(FAuf, FZu, FCp, FLog, senke, &FLeser, FPrueferHappen);
        pruefer.Teilstueck(FArt, anfang, st.zeile, st.offen);
        auto fuettern = [&](const uint8_t* p, size_t k) { return pruefer.Uebernehmen(p, k); };
        // The piece's own bytes are scanned where they were read.
        if (pruefer.UebernehmenVorort(eigenAb, eigenRest))
          Weiterlesen(i, nullptr, 0, e, letzter, letzte, fuettern, weiter, einheiten);
        pruefer.Abschliessen();
        befunde = pruefer.Befunde();
        offenDanach = pruefer.Offen();
      } else {
        Utf8Dekodierer gueltig(true);
        auto fuettern = [&](const uint8_t* p, size_t k) {
          if (!gueltig.Pruefe(p, k, IstUtf8)) UngueltigeZeichen();
          return true;
        };
        const bool amEnde =
            Weiterlesen(i, eigenAb, eigenRest, e, letzter, letzte, fuettern, weiter, einheiten);
        if (amEnde && !gueltig.Abschliessen([](char16_t) {})) UngueltigeZeichen();
      }
    }
    Beenden(i, ausgabe.Behalten(), befunde, st.pruefen, offenDanach);
  }

  // Feeds the n bytes p and then the file from byte `ab` on, up to the first
  // line start there (to the end of the file when `bisEnde`), to `fuettern`,
  // which returns false when the text ended. True when the end of the file
  // was reached.
  template <class Fuettern>
  bool Weiterlesen(uint64_t i, const uint8_t* p, size_t n, uint64_t ab, bool bisEnde,
                   int32_t vorher, Fuettern& fuettern, std::vector<uint8_t>& weiter,
                   std::vector<char16_t>& einheiten) {
    if (n > 0 && !fuettern(p, n)) return false;
    if (weiter.size() < FPrueferHappen) weiter.resize(FPrueferHappen);
    // Most lines end soon after the piece: a little is read first, more
    // each time none ends.
    size_t lesen = std::min<size_t>(weiter.size(), kErstesWeiterlesen);
    Vorhalt vorhalt(*this, i);
    for (;;) {
      if (FAbbruch) throw Abbruch();
      vorhalt.Lesen(lesen);
      const size_t k = FLeser.LiesAb(ab, weiter.data(), lesen);
      lesen = std::min(weiter.size(), 2 * lesen);
      if (k == 0) return true;
      if (ab + k > FGroesse) Veraendert();
      if (!bisEnde) {
        const uint64_t q = Zeilenanfang(weiter.data(), k, ab, vorher, einheiten);
        if (q != Stueckbild::kKein) {
          fuettern(weiter.data(), static_cast<size_t>(q - ab));
          return false;
        }
      }
      if (!fuettern(weiter.data(), k)) return false;
      // A UTF-16 unit cut off at the end of what was read: read again with
      // the next bytes (the check keeps the odd byte for its partner).
      vorher = LetzteEinheit(weiter.data(), k - k % FBreite);
      if (k % FBreite != 0) return true;  // an odd byte is the end of the file
      ab += k;
    }
  }

  [[noreturn]] static void Veraendert() {
    throw ELadefehler(u"Die Datei wurde während des Lesens verändert");
  }

  // Puts the pieces pictured in order: each gets its line and state.
  void Einordnen() {
    const uint64_t vorn = FVorn, anzahl = FAnzahl;
    while (FVorn < FNaechstes && Stand(FVorn).gebildet) {
      Stueckstand& st = Stand(FVorn);
      const Stueckbild& b = st.bild;
      const bool anfang = b.erster != Stueckbild::kKein;
      if (FVorn == 0) {
        st.pruefen = true;
      } else if (anfang && !FNullGesehen && (b.null == Stueckbild::kKein || b.erster <= b.null)) {
        st.pruefen = true;
        st.zeile = FZeilen + 1;
        st.offen = b.kopf(FZustand);
      } else if (anfang && FArt.quelle == Quelle::Utf8Streng) {
        st.nurGueltig = true;
      }
      if (!FNullGesehen) {
        FZeilen += b.zeilenanfaenge;
        FZustand = b.ganz(FZustand);
        if (b.null != Stueckbild::kKein) {
          FNullGesehen = true;
          // Only UTF-8 with its mark is read on, for its check.
          if (FArt.quelle != Quelle::Utf8Streng) FAnzahl = std::min(FAnzahl, FVorn + 1);
        }
      }
      st.eingeordnet = true;
      ++FVorn;
    }
    if (FVorn != vorn) FEingeordnet.notify_all();
    if (FAnzahl != anzahl) FSignal.notify_all();
  }

  // Piece i is checked: its lines go on now when it is at the turn, else
  // they wait (or, beyond what may wait, its thread waits for the turn).
  void Beenden(uint64_t i, std::string& behalten, uint64_t befunde, bool geprueft,
               bool offenDanach) {
    std::unique_lock<Sperre> l(FMutex);
    if (FReihe != i && FGeparkt + behalten.size() > kGeparkt) {
      FSignal.wait(l, [&] { return FAbbruch || FReihe == i; });
      if (FAbbruch) throw Abbruch();
    }
    if (FReihe == i && !behalten.empty()) {
      l.unlock();
      Ausgeben(i, behalten);
      behalten.clear();
      l.lock();
    }
    Stueckstand& st = Stand(i);
    FGeparkt += behalten.size();
    st.ausgabe = std::move(behalten);
    st.befunde = befunde;
    st.geprueft = geprueft;
    st.offenDanach = offenDanach;
    st.fertig = true;
    if (FReihe == i) Abtreten(l);
  }

  // The piece at the turn is done: it and the done pieces after it hand on
  // their lines, and the turn goes to the first piece not done.
  void Abtreten(std::unique_lock<Sperre>& l) {
    while (FReihe < FAnzahl && Stand(FReihe).fertig) {
      Stueckstand& st = Stand(FReihe);
      std::string zeilen = std::move(st.ausgabe);
      FGeparkt -= zeilen.size();
      FBefunde += st.befunde;
      if (st.geprueft) FEndeOffen = st.offenDanach;
      if (!zeilen.empty()) {
        l.unlock();
        // The lines of a piece done cannot be made again: a failure here
        // ends the check.
        try {
          Ausgeben(FReihe, zeilen);
        } catch (...) {
          Abbrechen(std::current_exception());
          throw Abbruch();
        }
        l.lock();
      }
      st = Stueckstand();
      ++FReihe;
      FReiheAtomar.store(FReihe, std::memory_order_release);
    }
    FSignal.notify_all();
    if (FReihe >= FAnzahl) FGesamt.notify_all();
  }

  static constexpr size_t kGeparkt = 1u << 20;           // the lines waiting at most, of all pieces
  // Read on beyond the pieces not at the turn: what all may read freely,
  // shared among the threads, and what all together may hold beyond it.
  static constexpr size_t kWeiterFrei = 1u << 20;
  static constexpr size_t kWeiterGemeinsam = 2u << 20;
  static constexpr unsigned kVersuche = 50;  // checks of a piece where memory runs short
  static constexpr size_t kGross = 512 << 10;            // the largest pieces
  static constexpr size_t kErstesWeiterlesen = 4 << 10;  // after a piece, for its last line

  const char16_t FAuf, FZu;
  const Systemcodepage& FCp;
  const Logkodierer& FLog;
  Befundsenke& FSenke;
  Nachleser& FLeser;
  const Textart FArt;
  const unsigned FBreite;
  const size_t FKlein, FGross;  // the pieces' sizes
  const size_t FPrueferHappen;  // what a piece's check is fed at a time
  const uint64_t FGroesse;
  uint64_t FAnfang;  // the first byte not given out in a piece
  // The pieces to do: known once the last is given out, fewer once a
  // U+0000 ends the text.
  uint64_t FAnzahl = ~uint64_t{0};
  const uint64_t FFenster;
  std::vector<Stueckstand> FStaende;
  const unsigned FFaeden;
  const size_t FFreiWeiter;  // what a piece may read on freely

  Sperre FMutex;
  Bedingung FSignal;
  Bedingung FEingeordnet;  // a piece was put in order
  Bedingung FGesamt;       // the check ended (or failed)
  uint64_t FNaechstes = 0;  // the next piece to take
  unsigned FLebend = 0;     // threads of the check not ended
  unsigned FAktiv = 0;      // pieces being checked
  unsigned FErlaubt;        // threads that may check a piece at once
  size_t FWeiter = 0;       // read on beyond the free part, by pieces not at the turn
  uint64_t FReihe = 0;      // the piece whose lines are due
  std::atomic<uint64_t> FReiheAtomar{0};
  uint64_t FVorn = 0;  // the next piece to put in order
  uint64_t FZeilen = 0;
  bool FZustand = false;
  bool FNullGesehen = false;
  size_t FGeparkt = 0;
  std::atomic<bool> FAbbruch{false};  // also read between the reads of a piece
  std::atomic<bool> FKnapp{false};    // memory ran short
  bool FFertig = false;
  std::exception_ptr FFehler;
  uint64_t FBefunde = 0;
  bool FEndeOffen = false;
  // Bytes read (for the display, too) and log bytes made, for the size of
  // the pieces.
  std::atomic<uint64_t> FEingabe{0}, FAusgabe{0};
  std::atomic<bool> FVoll{false};
  const bool FUmgeformt = FSenke.Umformend();  // the pieces' lines are turned on their threads
};

void Stueckausgabe::Anhaengen(const std::string& zeilen) {
  FAblauf.Gemacht(zeilen.size());
  if (!FDirekt && FAblauf.AnDerReihe(FStueck)) Direkt();
  if (FDirekt) {
    Weiter(zeilen);
    return;
  }
  if (FBehalten.empty()) FBehalten.reserve(kGrenze + Logzeilen::kPortion + 1024);
  FBehalten += zeilen;
  if (FBehalten.size() >= kGrenze) {
    FAblauf.WarteAufReihe(FStueck);
    Direkt();
  }
}

void Stueckausgabe::Direkt() {
  Weiter(FBehalten);
  FBehalten.clear();
  FDirekt = true;
}

void Stueckausgabe::Weiter(const std::string& zeilen) {
  const uint64_t schon = FAblauf.Ausgegeben(FStueck);
  const size_t weg =
      FGemacht < schon ? static_cast<size_t>(std::min<uint64_t>(schon - FGemacht, zeilen.size()))
                       : 0;
  if (weg == 0)
    FAblauf.Ausgeben(FStueck, zeilen);
  else if (weg < zeilen.size())
    FAblauf.Ausgeben(FStueck, zeilen.substr(weg));
  FGemacht += zeilen.size();
}

bool Stueckausgabe::Voll() const { return FAblauf.Voll(); }
bool Stueckausgabe::MitStelle() const { return FAblauf.MitStelle(); }

}  // namespace

Stueckpruefung::Stueckpruefung(char16_t auf, char16_t zu, const Systemcodepage& cp,
                               const Logkodierer& log, Befundsenke& senke, Nachleser& leser)
    : FAuf(auf), FZu(zu), FCp(cp), FLog(log), FSenke(senke), FLeser(leser) {}

bool Stueckpruefung::Pruefen(uint64_t groesse, unsigned faeden, size_t stueck,
                             const std::function<void(uint64_t)>& gelesen) {
  uint8_t kopf[3];
  const size_t k = FLeser.LiesAb(0, kopf, sizeof kopf);
  const Textart art = ErkenneTextart(kopf, k, FAuf, FZu, FCp);
  const bool utf16 = art.quelle == Quelle::Utf16LE || art.quelle == Quelle::Utf16BE;
  // Decoded UTF-8 and single bytes decoded have no line ends of a fixed
  // form; they are checked in one go.
  // A mark with a single byte after it (a load failure) too.
  // Where the address space is limited, fewer threads; below two, the
  // check in one go.
  const unsigned raum = FaedenImAdressraum(faeden);
  if (raum < faeden && raum < 2) return false;
  faeden = raum;
  if ((!art.byteweise && !utf16) || groesse <= art.marke + 1 || faeden < 1) return false;
  if (utf16) stueck += stueck % 2;
  stueck = std::max<size_t>(stueck, 2);
  // Where memory runs short even for the check's own state, or no thread
  // can start, the check in one go takes the file.
  std::unique_ptr<Ablauf> ablauf;
  try {
    ablauf.reset(new Ablauf(FAuf, FZu, FCp, FLog, FSenke, FLeser, art, groesse, stueck, faeden));
  } catch (const std::bad_alloc&) {
    return false;
  }
  if (!ablauf->Laufen(gelesen)) return false;
  // The file must still be the one opened: a read at its end compares.
  uint8_t danach;
  if (FLeser.LiesAb(groesse, &danach, 1) != 0)
    throw ELadefehler(u"Die Datei wurde während des Lesens verändert");
  FBefunde = ablauf->Befunde();
  if (ablauf->OffenAmEnde()) {
    Logzeilen ende(FAuf, FZu, FLog, FSenke);
    ende.OffenAmEnde();
    ende.Abgeben();
    ++FBefunde;
  }
  return true;
}

}  // namespace zk
