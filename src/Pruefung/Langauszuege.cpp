#include "Langauszuege.h"

#include <algorithm>

#include "../Blockverfahren/Bits.h"

namespace zk {

template <class E>
Langauszuege<E>::Langauszuege(Auszugsbau<E>& bau, size_t kappe, size_t warten)
    : FBau(bau),
      FKappe(kappe),
      FLangerAuszug(kappe / 8),
      FLeseschritt(std::max<size_t>(16, kappe / 16)),
      FWarten(warten) {}

template <class E>
size_t Langauszuege<E>::Kuerzen(const E* z, size_t n, uint64_t zeile) {
  FZeile = zeile;
  FZ.lang = true;
  Verfolgen(z, n);
  uint64_t schnitt = FZ.worte == 0 ? FBau.Stelle(n) : FZ.worte == 1 ? FZ.wort1 : FZ.wort2;
  if (!FWartend.empty()) schnitt = std::min(schnitt, FWartend.front().anfang);
  size_t s = schnitt > FBau.Stelle(0) ? static_cast<size_t>(schnitt - FBau.Stelle(0)) : 0;
  if (FBau.Nachlesbar() && n - s > FKappe) s = Kappstelle(z, n - FKappe / 2);
  if (s > 0) {
    FBau.Abschneiden(z, s);
    FZ.geprueft -= s;
  }
  return s;
}

template <class E>
void Langauszuege<E>::Abschliessen(const E* z, size_t n, uint64_t zeile) {
  FZeile = zeile;
  Verfolgen(z, n);
  for (const Wartend& w : FWartend) Schreiben(z, w, n);
  FWartend.clear();
}

// Where a line kept beyond FKappe is cut, at or before index i of z: the
// columns of the units before and after it are counted apart, so in UTF-8
// no sequence and in UTF-16 no surrogate pair may cross it.
template <class E>
size_t Langauszuege<E>::Kappstelle(const E* z, size_t i) const {
  if (sizeof(E) == 1 && FBau.aus.Utf8()) {
    auto folge = [&](size_t k) { return (z[k] & 0xC0) == 0x80; };
    for (size_t k = 0; k < 4 && i > 3; ++k, --i)
      if (!folge(i) || (folge(i - 1) && folge(i - 2) && folge(i - 3))) break;
  } else if (sizeof(E) == 2 && i > 1 && z[i] >= 0xDC00 && z[i] <= 0xDFFF && z[i - 1] >= 0xD800 &&
             z[i - 1] <= 0xDBFF) {
    --i;
  }
  return i;
}

// The word starts of the kept line z from FZ.geprueft up to `bis`, taken in
// turn with the findings not yet followed (bau.offene): each finding gets
// its column and its excerpt start, each word start ends the excerpts that
// wait for it.
template <class E>
void Langauszuege<E>::Verfolgen(const E* z, size_t bis) {
  if (FBau.anzahl == 0 && FWartKopf == FWartend.size()) {
    LetzteWortanfaenge(z, bis);
    return;
  }
  size_t k = 0;
  for (size_t j = FZ.geprueft; j < bis; j += 64) {
    const size_t m = std::min<size_t>(64, bis - j);
    // The units after `bis` that the mask reads are in the buffer (kRand).
    const Leerstellen l = FBau.leer(z + j);
    const uint64_t gueltig = m == 64 ? ~uint64_t{0} : Unter(m);
    uint64_t starts = ~l.blank & gueltig & ((l.blank << 1) | (FZ.blankDavor ? 1 : 0));
    FZ.blankDavor = ((l.blank >> (m - 1)) & 1) != 0;
    for (; k < FBau.anzahl && FBau.offene[k].pos < j + m; ++k) {
      const Offen& o = FBau.offene[k];
      const uint64_t vor = starts & Unter(o.pos - j);
      for (uint64_t q = vor; q; q &= q - 1) Wortanfang(z, j + Niedrigstes(q));
      starts &= ~vor;
      // The excerpt begins at the second-last word start before the
      // finding, or at the line's first.
      const uint64_t w = FZ.worte;
      const uint64_t wort = w >= 2 ? w - 2 : 0;
      const uint64_t stelle = FBau.Stelle(o.pos);
      if (FBau.Nachlesbar() && FWartend.size() - FWartKopf >= FWarten && w > 0 &&
          FWartend.back().wort == wort && !FWartend.back().ohneWort) {
        Wartend& gruppe = FWartend.back();
        ++gruppe.anzahl;
        gruppe.bis = stelle + 1;
        continue;
      }
      const uint64_t spalte = FBau.Spalte(z, o.pos);
      FWartend.push_back(Wartend{spalte, FBau.orte ? FBau.Anzeige(z, o.pos) : 0,
                                 w >= 2 ? FZ.wort2 : w == 1 ? FZ.wort1 : stelle, wort,
                                 o, w == 0, stelle, stelle + 1});
    }
    for (; starts; starts &= starts - 1) Wortanfang(z, j + Niedrigstes(starts));
  }
  FZ.geprueft = std::max(FZ.geprueft, bis);
  FBau.anzahl = 0;
  if (FWartKopf > 0) {
    FWartend.erase(FWartend.begin(), FWartend.begin() + static_cast<std::ptrdiff_t>(FWartKopf));
    FWartKopf = 0;
  }
}

// The same when no finding waits or is to be followed: only the last two
// word starts before `bis` matter, looked for from there backwards. The
// word numbers go on from them (nothing refers to those before).
template <class E>
void Langauszuege<E>::LetzteWortanfaenge(const E* z, size_t bis) {
  uint64_t gefunden[2];
  size_t anzahl = 0;
  for (size_t e = bis; e > FZ.geprueft && anzahl < 2;) {
    const size_t j = e - FZ.geprueft > 64 ? e - 64 : FZ.geprueft;
    const Leerstellen l = FBau.leer(z + j);  // reads after e (kRand)
    const bool davor = j > FZ.geprueft ? z[j - 1] == kBlank : FZ.blankDavor;
    const uint64_t gueltig = e - j == 64 ? ~uint64_t{0} : Unter(e - j);
    uint64_t starts = ~l.blank & gueltig & ((l.blank << 1) | (davor ? 1 : 0));
    for (; starts && anzahl < 2; starts &= ~(uint64_t{1} << Hoechstes(starts)))
      gefunden[anzahl++] = FBau.Stelle(j + Hoechstes(starts));
    e = j;
  }
  if (anzahl == 2) {
    FZ.wort1 = gefunden[0];
    FZ.wort2 = gefunden[1];
  } else if (anzahl == 1) {
    FZ.wort2 = FZ.wort1;
    FZ.wort1 = gefunden[0];
  }
  FZ.worte += anzahl;
  if (bis > FZ.geprueft) FZ.blankDavor = z[bis - 1] == kBlank;
  FZ.geprueft = std::max(FZ.geprueft, bis);
  FWartend.clear();
  FWartKopf = 0;
}

// A word start at index i of the kept line z: the excerpts that end before
// it are written.
template <class E>
void Langauszuege<E>::Wortanfang(const E* z, size_t i) {
  const uint64_t w = FZ.worte++;
  if (w == 0)
    for (size_t k = FWartKopf; k < FWartend.size(); ++k)
      if (FWartend[k].ohneWort) FWartend[k].anfang = FBau.Stelle(i), FWartend[k].ohneWort = false;
  for (; FWartKopf < FWartend.size() && FWartend[FWartKopf].wort + 5 == w; ++FWartKopf)
    Schreiben(z, FWartend[FWartKopf], i);
  FZ.wort2 = FZ.wort1;
  FZ.wort1 = FBau.Stelle(i);
}

// The excerpt of a waiting finding ends at index `ende` of the kept line z.
template <class E>
void Langauszuege<E>::Schreiben(const E* z, const Wartend& w, size_t ende) {
  if (w.anzahl == 1)
    Schreiben(z, w.art, w.spalte, w.anzeige, w.anfang, ende, w.stelle);
  else
    GruppeSchreiben(z, w, ende);
}

// The finding at place `stelle` (kKeineStelle: not known, its byte is
// `versatz`), whose excerpt begins at place `anfang`. A long excerpt, or one
// that begins before the kept line, is read again from the file where that
// can be done.
template <class E>
void Langauszuege<E>::Schreiben(const E* z, const Offen& art, uint64_t spalte, uint64_t anzeige,
                                uint64_t anfang, size_t ende, uint64_t stelle, uint64_t versatz) {
  const uint64_t v = stelle == kKeineStelle ? versatz : FBau.VersatzFuer(stelle);
  const uint64_t null = FBau.Stelle(0), e = FBau.Stelle(ende);
  if (FBau.Nachlesbar() && (anfang < null || e - anfang > FLangerAuszug))
    FBau.aus.Schreiben(MitArt(Befund{FZeile, spalte, v, FBau.Byte(anfang), FBau.Byte(e),
                                     art.aufZeichen, true, false, anzeige},
                              art),
                       z);
  else
    FBau.aus.Schreiben(
        MitArt(Befund{FZeile, spalte, v, anfang - null, ende, art.aufZeichen, false, false, anzeige},
               art),
        z);
}

// The findings of a group, found again in its units (in memory where they
// still are, else read again): from the state its first finding leaves,
// which is the one before it, each with its column counted on.
template <class E>
void Langauszuege<E>::GruppeSchreiben(const E* z, const Wartend& w, size_t ende) {
  Logzeilen& aus = FBau.aus;
  if (aus.Voll()) {
    aus.Zaehlen(w.anzahl);
    return;
  }
  bool auf = w.art.aufZeichen;
  Gruppenort ort{w.spalte, w.anzeige, Befund::kKeinVersatz};
  uint64_t p = w.stelle;
  const uint64_t null = FBau.Stelle(0);
  if constexpr (sizeof(E) == 2) {
    // UTF-8 decoded: what is no longer in memory is decoded again from its
    // bytes, in pieces. Where the kept line begins with the second unit of
    // a surrogate pair, the pair is decoded whole and p goes one beyond.
    if (FBau.Breitenweise() && p < null) {
      Utf8Dekodierer utf8(false);
      const uint64_t bis = FBau.Byte(std::min(null, w.bis));
      ort.versatz = FBau.Byte(p);
      for (uint64_t b = ort.versatz; b < bis;) {
        const size_t m = static_cast<size_t>(std::min<uint64_t>(FLeseschritt, bis - b));
        aus.Utf8Nachlesen(b, m, utf8, b + m == bis, FGruppenPuffer, &FGruppenBreiten);
        b += m;
        // The places of these units are not kept: their bytes are counted
        // on from those the decoding gives.
        GruppenEinheiten(z, w, ende, FGruppenPuffer.data(), FGruppenPuffer.size(),
                         FGruppenBreiten.data(), auf, ort, kKeineStelle);
        p += FGruppenPuffer.size();
      }
    }
  }
  while (p < w.bis) {
    const E* u;
    size_t n;
    const uint8_t* breiten = nullptr;
    if (p >= null) {
      u = z + (p - null);
      n = static_cast<size_t>(w.bis - p);
      breiten = FBau.BreitenAb(static_cast<size_t>(p - null));
    } else {
      n = static_cast<size_t>(std::min<uint64_t>(FLeseschritt, std::min(null, w.bis) - p));
      // The columns are counted up to the end of the piece: in UTF-8 no
      // sequence may cross it (the unit after it is read to tell).
      const bool weiter = p + n < w.bis;
      if (FGruppenPuffer.size() < n + 1) FGruppenPuffer.resize(n + 1);
      aus.EinheitenNachlesen(FBau.Byte(p), FGruppenPuffer.data(), n + (weiter ? 1 : 0));
      u = FGruppenPuffer.data();
      if (weiter) n = Kappstelle(u, n);
    }
    GruppenEinheiten(z, w, ende, u, n, breiten, auf, ort, p);
    p += n;
  }
}

// The units u[0, n) of a group in turn, u[0] at place `stelle` (or, with
// kKeineStelle, at byte ort.versatz, `breiten` the bytes of each): its
// findings are written, `auf` and `ort` go on with them. `breiten`, where
// given, are the entries of the units in the Bytestellen (UTF-8 decoded).
template <class E>
void Langauszuege<E>::GruppenEinheiten(const E* z, const Wartend& w, size_t ende, const E* u,
                                       size_t n, const uint8_t* breiten, bool& auf,
                                       Gruppenort& ort, uint64_t stelle) {
  size_t gezaehlt = 0;
  auto weiter = [&](size_t bis) {
    ort.spalte += FBau.Einheiten(u + gezaehlt, bis - gezaehlt);
    if (FBau.orte) {
      ort.anzeige = FBau.Anzeigen(ort.anzeige - 1, u + gezaehlt, bis - gezaehlt,
                                  breiten ? breiten + gezaehlt : nullptr) +
                    1;
      if (stelle == kKeineStelle)
        for (size_t k = gezaehlt; k < bis; ++k) ort.versatz += breiten[k] & Bytestellen::kBytes;
    }
    gezaehlt = bis;
  };
  for (size_t i = 0; i < n; ++i) {
    const E c = u[i];
    if (c != FBau.auf && c != FBau.zu) continue;
    if (!auf && c == FBau.auf) {
      auf = true;
    } else if (auf && c == FBau.zu) {
      auf = false;
    } else {
      weiter(i);
      Schreiben(z, Offen{0, c == FBau.auf}, ort.spalte, ort.anzeige, w.anfang, ende,
                stelle == kKeineStelle ? kKeineStelle : stelle + i, ort.versatz);
    }
  }
  weiter(n);
}

template class Langauszuege<uint8_t>;
template class Langauszuege<char16_t>;

}  // namespace zk
