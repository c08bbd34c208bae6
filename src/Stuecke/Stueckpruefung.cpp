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

#include "../Blockverfahren/Blockverfahren.h"
#include "../Pruefung/Grenzen.h"
#include "../Pruefung/Logzeilen.h"
#include "../Pruefung/Pruefer.h"
#include "../Pruefung/Textart.h"
#include "../ZkUtils/ZkFaden.h"
#include "../ZkUtils/ZkFehler.h"
#include "../ZkUtils/ZkSperre.h"
#include "Ausgabereihe.h"
#include "Einordnung.h"
#include "Stueckfenster.h"
#include "Vorhalt.h"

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

unsigned FaedenImSpeicher(unsigned faeden, const plattform::Speichergrenzen& speicher) {
  constexpr uint64_t kJeFaden = 2u << 20;
  const struct {
    uint64_t raum;
    uint64_t sockel;
  } grenzen[] = {{speicher.adressraum, 32u << 20}, {speicher.daten, 20u << 20}};
  for (const auto& g : grenzen) {
    const uint64_t n = g.raum > g.sockel ? (g.raum - g.sockel) / kJeFaden : 0;
    faeden = static_cast<unsigned>(std::min<uint64_t>(n, faeden));
  }
  return faeden;
}

namespace {

// The buffers of a thread of the check, used for each piece it takes: the
// piece's bytes, what is read on beyond it, its UTF-16 units in the
// processor's byte order, the log lines it keeps until its turn.
struct Puffer {
  std::vector<uint8_t> stueck, weiter;
  std::vector<char16_t> einheiten;
  std::string zeilen;
  // Where memory ran short, a thread that waits holds none.
  void Freigeben() {
    std::vector<uint8_t>().swap(stueck);
    std::vector<uint8_t>().swap(weiter);
    std::vector<char16_t>().swap(einheiten);
    std::string().swap(zeilen);
  }
};

// A piece while it is in the window: its picture, once made, and its place
// in the order, once known.
struct Stueckstand {
  Stueckbild bild;
  bool gebildet = false;
  // Set under the lock; read without it by the piece's thread while it
  // waits a moment before it sleeps.
  std::atomic<bool> eingeordnet{false};
  Einordnung einordnung;
  void Leeren() {
    gebildet = false;
    eingeordnet.store(false, std::memory_order_relaxed);
  }
};

// A moment (some microseconds) of waiting for `flag` without the lock
// before a thread sleeps for it: the piece before is mostly just being
// pictured, and a sleep and its wake-up take longer.
void KurzAbwarten(const std::atomic<bool>& flag, const std::atomic<bool>& ende) {
  for (int k = 0; k < 1000; ++k) {
    if (flag.load(std::memory_order_acquire) || ende.load(std::memory_order_relaxed)) return;
#if defined(__x86_64__) || defined(__i386__)
    __builtin_ia32_pause();
#endif
  }
}

// The scheduling of the check in pieces: threads take pieces from the
// window (Stueckfenster) and read, picture, put in order (Einordner), check
// and hand on each (Ausgabereihe). Where memory runs short, pieces not at
// the turn give up and are checked again, and fewer threads take pieces.
class Ablauf {
 public:
  Ablauf(char16_t auf, char16_t zu, const Systemcodepage& cp, const Logkodierer& log,
         Befundsenke& senke, Nachleser& leser, const Textart& art, uint64_t groesse,
         size_t stueck, unsigned faeden, const Grenzen& g)
      : FAuf(auf),
        FZu(zu),
        FCp(cp),
        FLog(log),
        FLeser(leser),
        FArt(art),
        FBreite(art.byteweise ? 1 : 2),
        FPrueferHappen(std::min(Stueckpruefung::kStueck, std::max<size_t>(stueck, 64))),
        FGrenzen(g),
        FGroesse(groesse),
        FFenster(groesse, art.marke, stueck, kFensterJeFaden * faeden, Stueckausgabe::kGrenze / 2),
        FStaende(FFenster.Fenster()),
        FFaeden(faeden),
        FEinordner(art.quelle),
        FReihe(senke, FMutex, FNehmen, FGesamt, FFenster.Fenster(), kGeparkt),
        FVorhalt(FReihe, FMutex, std::max<size_t>(kWeiterFrei / faeden, kErstesWeiterlesen),
                 kWeiterGemeinsam),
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
      while (!FReihe.Abgebrochen() && !FReihe.Durch()) {
        if (FLebend == 0) {
          // No thread of the check is left: with nothing done, the check
          // in one go takes the file; else this thread does the rest.
          if (FFenster.Naechstes() == 0) {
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
            FReihe.Abbrechen(std::current_exception());
          }
          l.lock();
        }
      }
      if (!FReihe.Abgebrochen()) FFertig = true;
      FNehmen.notify_all();
    }
    for (auto& f : faeden) f.join();
    if (FReihe.Fehler()) std::rethrow_exception(FReihe.Fehler());
    return !nichts;
  }

  // True when the second line starts more than kErsteZeile bytes into the
  // text: a line that long is checked by one thread all the same, and
  // pieces of it would only be read twice (for their pictures and by that
  // thread).
  bool ErsteZeileLang() const {
    std::vector<uint8_t> puffer(Stueckpruefung::kStueck);
    std::vector<char16_t> einheiten;
    int32_t vorher = -1;
    const uint64_t grenze = FArt.marke + kErsteZeile;
    for (uint64_t ab = FArt.marke; ab <= grenze;) {
      const size_t n = FLeser.LiesAb(ab, puffer.data(), puffer.size()) / FBreite * FBreite;
      if (n == 0) return false;
      const uint64_t q = Zeilenanfang(puffer.data(), n, ab, vorher, einheiten);
      if (q != Stueckbild::kKein) return q > grenze;
      vorher = LetzteEinheit(puffer.data(), n);
      ab += n;
    }
    return true;
  }

  uint64_t Befunde() const { return FReihe.Befunde(); }
  bool OffenAmEnde() const { return FReihe.OffenAmEnde(); }
  const Offenort& Offener() const { return FReihe.Offener(); }
  // The U+0000 that ended the text, where a piece's check met it.
  const Nullort& Null() const { return FNull; }

 private:
  Stueckstand& Stand(uint64_t i) { return FStaende[i % FFenster.Fenster()]; }

  // A thread of the check (`haupt`: the calling one, when no other is
  // left): takes pieces until none is left. One that cannot get its buffers
  // ends before it takes a piece; the others go on.
  void Arbeiten(bool haupt) {
    Puffer puffer;
    bool bereit = true;
    try {
      puffer.stueck.reserve(FFenster.Groesste() + 2 + grenzen::kVorortRand);
      puffer.weiter.reserve(FPrueferHappen);
      if (FBreite == 2 && (FArt.quelle == Quelle::Utf16LE) != kKleinEndig)
        puffer.einheiten.reserve(FFenster.Groesste() / 2);
    } catch (const std::bad_alloc&) {
      bereit = false;
    }
    if (!bereit && haupt && FFenster.Naechstes() > 0)
      FReihe.Abbrechen(std::make_exception_ptr(std::bad_alloc()));
    std::unique_lock<Sperre> l(FMutex);
    while (bereit) {
      auto nehmen = [&] {
        return FReihe.Abgebrochen() || FFertig || FFenster.Alle() ||
               (FFenster.Frei(FReihe.Reihe()) && FAktiv < FErlaubt);
      };
      // Where memory ran short, a thread that waits holds no buffers.
      if (FReihe.Knappheit() && !nehmen()) {
        l.unlock();
        puffer.Freigeben();
        l.lock();
      }
      while (!nehmen()) FNehmen.wait(l);
      if (FReihe.Abgebrochen() || FFertig || FFenster.Alle()) break;
      Stueckbytes bytes;
      const uint64_t i = FFenster.Zuteilen(FEingabe.load(std::memory_order_relaxed),
                                           FReihe.Zeilenbytes(), bytes);
      if (bytes.letzter) FReihe.Anzahl(FFenster.Anzahl());
      Stand(i).Leeren();
      ++FAktiv;
      l.unlock();
      const bool gemacht = Versuchen(i, bytes, puffer);
      l.lock();
      --FAktiv;
      if (FErlaubt < FFaeden) FNehmen.notify_all();
      if (!gemacht) break;
    }
    --FLebend;
    FGesamt.notify_all();
  }

  // Checks piece i. Where memory runs short the piece is checked again,
  // once other pieces are done (and fewer threads take new ones), up to
  // kVersuche times; false when the check failed or was stopped.
  bool Versuchen(uint64_t i, const Stueckbytes& bytes, Puffer& puffer) {
    for (unsigned versuch = 1;; ++versuch) {
      try {
        Stueck(i, bytes, puffer);
        return true;
      } catch (const Abbruch&) {
        return false;
      } catch (const Zurueck&) {
        puffer.Freigeben();
        if (!Reihe(i)) return false;
      } catch (const std::bad_alloc&) {
        // Pieces not at the turn give way to the one that is, which
        // others wait for.
        FReihe.Knapp();
        if (FReihe.Reihe() != i) {
          puffer.Freigeben();
          if (!Reihe(i)) return false;
          continue;
        }
        if (versuch < kVersuche && Nochmal(i)) continue;
        FReihe.Abbrechen(std::current_exception());
        return false;
      } catch (...) {
        FReihe.Abbrechen(std::current_exception());
        return false;
      }
    }
  }

  // Waits until piece i is at the turn; false when the check failed.
  bool Reihe(uint64_t i) {
    std::unique_lock<Sperre> l(FMutex);
    if (FErlaubt > 1) --FErlaubt;
    try {
      FReihe.Warten(i, l, [&] { return FReihe.Reihe() == i; });
    } catch (const Abbruch&) {
      return false;
    }
    return true;
  }

  // After a failure to get memory: one thread fewer takes new pieces, and
  // the failing one (at the turn) waits a little for others to give memory
  // back.
  bool Nochmal(uint64_t i) {
    std::unique_lock<Sperre> l(FMutex);
    if (FErlaubt > 1) --FErlaubt;
    FReihe.Ruhen(i, l, std::chrono::milliseconds(20));
    return !FReihe.Abgebrochen();
  }

  // The n / 2 units of n bytes of UTF-16 in the file's order: the bytes
  // themselves where the file's byte order is the processor's (and p on a
  // unit's boundary), else converted into `ziel`.
  const char16_t* Einheiten(const uint8_t* p, size_t n, std::vector<char16_t>& ziel) const {
    const bool le = FArt.quelle == Quelle::Utf16LE;
    if (le == kKleinEndig && reinterpret_cast<uintptr_t>(p) % alignof(char16_t) == 0)
      return reinterpret_cast<const char16_t*>(p);
    ziel.resize(n / 2);
    for (size_t k = 0; k < n / 2; ++k) ziel[k] = Utf16Einheit(p + 2 * k, le);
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
    return Utf16Einheit(p + n - 2, FArt.quelle == Quelle::Utf16LE);
  }

  // Piece i: read, pictured, put in order, checked.
  void Stueck(uint64_t i, const Stueckbytes& bytes, Puffer& puffer) {
    const uint64_t s = bytes.von, e = bytes.bis;
    const bool letzter = bytes.letzter;
    const size_t vor = i > 0 ? FBreite : 0;
    const size_t lang = static_cast<size_t>(e - s) + vor;
    // The buffer grows (and is written) only as far as the pieces reach,
    // before bytes are first read into it: a system that probes a read
    // buffer's pages before it fills them (Wine reads, then writes each)
    // would otherwise map every fresh page twice, the second time flushing
    // the address caches of every processor this process runs on. The
    // check reads a little beyond the bytes it scans there.
    if (puffer.stueck.size() < lang + grenzen::kVorortRand)
      puffer.stueck.resize(lang + grenzen::kVorortRand);
    const size_t n = FLeser.LiesAb(s - vor, puffer.stueck.data(), lang);
    // A file that changes its size while it is read is not loaded.
    if (n != lang) throw EDateiVeraendert();
    const size_t eigen = static_cast<size_t>(e - s);  // the piece's own bytes
    Stueckbild bild;
    const int32_t vorher = vor > 0 ? LetzteEinheit(puffer.stueck.data(), vor) : -1;
    if (FBreite == 1) {
      bild = Bilden<uint8_t>(puffer.stueck.data() + vor, eigen, vorher, s, 1, FArt.auf, FArt.zu);
    } else {
      bild = Bilden<char16_t>(Einheiten(puffer.stueck.data() + vor, eigen, puffer.einheiten),
                              eigen / 2, vorher, s, 2, FAuf, FZu);
    }

    Einordnung st;
    {
      Wecker w;
      std::unique_lock<Sperre> l(FMutex);
      Stueckstand& stand = Stand(i);
      // Checked again after a failure to get memory: pictured already.
      if (!stand.gebildet) {
        FEingabe.fetch_add(eigen, std::memory_order_relaxed);
        stand.bild = bild;
        stand.gebildet = true;
        Einordnen(i, w);
      }
      if (!w.Leer() || !stand.eingeordnet.load(std::memory_order_relaxed)) {
        l.unlock();
        w.Jetzt();
        KurzAbwarten(stand.eingeordnet, FReihe.AbbruchMerker());
        l.lock();
      }
      FReihe.Warten(i, l, [&] { return stand.eingeordnet.load(std::memory_order_relaxed); });
      st = stand.einordnung;
    }

    // The piece's lines are made here, on its thread, by the printer of the
    // sink (Stueckausgabe::Druck).
    Stueckausgabe ausgabe(FReihe, i, puffer.zeilen);
    uint64_t befunde = 0;
    bool offenDanach = false;
    Offenort offener;
    if (st.pruefen || st.nurGueltig) {
      const uint64_t anfang = i == 0 ? s : bild.erster;
      const uint8_t* eigenAb = puffer.stueck.data() + vor + (anfang - s);
      const size_t eigenRest = eigen - static_cast<size_t>(anfang - s);
      const int32_t letzte = LetzteEinheit(puffer.stueck.data(), n);
      if (st.pruefen) {
        Pruefer pruefer(FAuf, FZu, FCp, FLog, ausgabe, &FLeser,
                        FGrenzen.HappenBis(FPrueferHappen));
        pruefer.Teilstueck(FArt, anfang, st.zeile, st.offen);
        auto fuettern = [&](const uint8_t* p, size_t k) { return pruefer.Uebernehmen(p, k); };
        // The piece's own bytes are scanned where they were read.
        if (pruefer.UebernehmenVorort(eigenAb, eigenRest))
          Weiterlesen(i, nullptr, 0, e, letzter, letzte, fuettern, puffer);
        pruefer.Abschliessen();
        befunde = pruefer.Befunde();
        offenDanach = pruefer.Offen();
        offener = pruefer.Offener();
        // One check meets the first U+0000 (those after it check nothing);
        // the first in the file is kept all the same.
        const Nullort null = pruefer.Null();
        if (null.bekannt) {
          std::lock_guard<Sperre> l(FMutex);
          if (!FNull.bekannt || null.versatz < FNull.versatz) FNull = null;
        }
      } else {
        Utf8Dekodierer gueltig(true);
        auto fuettern = [&](const uint8_t* p, size_t k) {
          if (!gueltig.Pruefe(p, k, IstUtf8)) UngueltigeZeichen();
          return true;
        };
        const bool amEnde =
            Weiterlesen(i, eigenAb, eigenRest, e, letzter, letzte, fuettern, puffer);
        if (amEnde && !gueltig.Abschliessen([](char16_t) {})) UngueltigeZeichen();
      }
    }
    ausgabe.Fertig(Stueckergebnis{befunde, st.pruefen, offenDanach, offener, {}});
  }

  // Feeds the n bytes p and then the file from byte `ab` on, up to the first
  // line start there (to the end of the file when `bisEnde`), to `fuettern`,
  // which returns false when the text ended. True when the end of the file
  // was reached.
  template <class Fuettern>
  bool Weiterlesen(uint64_t i, const uint8_t* p, size_t n, uint64_t ab, bool bisEnde,
                   int32_t vorher, Fuettern& fuettern, Puffer& puffer) {
    std::vector<uint8_t>& weiter = puffer.weiter;
    if (n > 0 && !fuettern(p, n)) return false;
    if (weiter.size() < FPrueferHappen) weiter.resize(FPrueferHappen);
    // Most lines end soon after the piece: a little is read first, more
    // each time none ends.
    size_t lesen = std::min<size_t>(weiter.size(), kErstesWeiterlesen);
    Vorhalt vorhalt(FVorhalt, i);
    for (;;) {
      if (FReihe.Abgebrochen()) throw Abbruch();
      vorhalt.Lesen(lesen);
      const size_t k = FLeser.LiesAb(ab, weiter.data(), lesen);
      lesen = std::min(weiter.size(), 2 * lesen);
      if (k == 0) return true;
      if (ab + k > FGroesse) throw EDateiVeraendert();
      if (!bisEnde) {
        const uint64_t q = Zeilenanfang(weiter.data(), k, ab, vorher, puffer.einheiten);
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

  // Puts the pieces pictured in order, from the first not in order on,
  // while their pictures are there (`selbst`: the caller's piece, whose
  // thread does not wait); their threads learn what they check (woken by
  // `w`).
  void Einordnen(uint64_t selbst, Wecker& w) {
    for (uint64_t k = FEinordner.Eingeordnet(); k < FFenster.Naechstes() && Stand(k).gebildet;
         k = FEinordner.Eingeordnet()) {
      Stueckstand& st = Stand(k);
      st.einordnung = FEinordner.Naechstes(st.bild);
      st.eingeordnet.store(true, std::memory_order_release);
      if (st.einordnung.letztes) {
        FFenster.EndeNach(k);
        FReihe.Anzahl(FFenster.Anzahl());
        FNehmen.notify_all();
      }
      if (k != selbst) FReihe.Wecken(k, w);
    }
  }

  static constexpr size_t kGeparkt = 1u << 20;  // the lines waiting at most, of all pieces
  // The pieces out at a time, per thread: a thread that is slow with the
  // piece at the turn (the system gave its processor to another) holds up
  // the others only once the window is full.
  static constexpr unsigned kFensterJeFaden = 16;
  // Read on beyond the pieces not at the turn: what all may read freely,
  // shared among the threads, and what all together may hold beyond it.
  static constexpr size_t kWeiterFrei = 1u << 20;
  static constexpr size_t kWeiterGemeinsam = 2u << 20;
  static constexpr unsigned kVersuche = 50;  // checks of a piece where memory runs short
  static constexpr size_t kErstesWeiterlesen = 4 << 10;  // after a piece, for its last line
  static constexpr uint64_t kErsteZeile = 4u << 20;       // a first line this long: in one go

  const char16_t FAuf, FZu;
  const Systemcodepage& FCp;
  const Logkodierer& FLog;
  Nachleser& FLeser;
  const Textart FArt;
  const unsigned FBreite;
  const size_t FPrueferHappen;  // what a piece's check is fed at a time
  const Grenzen FGrenzen;       // its limits beyond that
  const uint64_t FGroesse;

  Sperre FMutex;
  Bedingung FNehmen;  // a piece may be taken (or none is left)
  Bedingung FGesamt;  // the check ended (or failed), or a thread of it
  Stueckfenster FFenster;
  std::vector<Stueckstand> FStaende;
  const unsigned FFaeden;
  Einordner FEinordner;
  Ausgabereihe FReihe;
  Vorhaltkasse FVorhalt;
  unsigned FLebend = 0;   // threads of the check not ended
  unsigned FAktiv = 0;    // pieces being checked
  unsigned FErlaubt;      // threads that may check a piece at once
  bool FFertig = false;
  Nullort FNull;  // under FMutex
  // Bytes read, for the display and the size of the pieces.
  std::atomic<uint64_t> FEingabe{0};
};

}  // namespace

Stueckpruefung::Stueckpruefung(char16_t auf, char16_t zu, const Systemcodepage& cp,
                               const Logkodierer& log, Befundsenke& senke, Nachleser& leser,
                               const Grenzen& g, const plattform::Speichergrenzen& speicher)
    : FAuf(auf),
      FZu(zu),
      FCp(cp),
      FLog(log),
      FSenke(senke),
      FLeser(leser),
      FGrenzen(g),
      FSpeicher(speicher) {}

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
  const unsigned raum = FaedenImSpeicher(faeden, FSpeicher);
  if (raum < faeden && raum < 2) return false;
  faeden = raum;
  if ((!art.byteweise && !utf16) || groesse <= art.marke + 1 || faeden < 1) return false;
  if (utf16) stueck += stueck % 2;
  stueck = std::max<size_t>(stueck, 2);
  // Where memory runs short even for the check's own state, or no thread
  // can start, the check in one go takes the file.
  std::unique_ptr<Ablauf> ablauf;
  try {
    ablauf.reset(new Ablauf(FAuf, FZu, FCp, FLog, FSenke, FLeser, art, groesse, stueck, faeden,
                            FGrenzen));
  } catch (const std::bad_alloc&) {
    return false;
  }
  if (ablauf->ErsteZeileLang() || !ablauf->Laufen(gelesen)) return false;
  // The file must still be the one opened: a read at its end compares.
  uint8_t danach;
  if (FLeser.LiesAb(groesse, &danach, 1) != 0)
    throw EDateiVeraendert();
  FBefunde = ablauf->Befunde();
  FNull = ablauf->Null();
  if (ablauf->OffenAmEnde()) {
    Logzeilen ende(FAuf, FZu, FLog, FSenke);
    ende.OffenAmEnde(ablauf->Offener());
    ende.Abgeben();
    ++FBefunde;
  }
  return true;
}

}  // namespace zk
