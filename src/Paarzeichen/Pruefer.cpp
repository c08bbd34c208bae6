/*
 * Takes a file's bytes in pieces, settles their encoding from the first of them and feeds the
 * scanner either the bytes themselves or decoded UTF-16 units. Bytes come in through Puffer
 * followed by Verarbeite, through Uebernehmen, or through UebernehmenVorort, which avoids the copy
 * where it can. Teilstueck sets up a piece whose encoding is already known and so skips the
 * detection. Abschliessen must come last: it settles short input, ends the decoding and flushes
 * the findings.
 */
#include "Pruefer.h"

#include <algorithm>
#include <cstring>

#include "../Blockverfahren/Blockverfahren.h"
#include "../ZkUtils/ZkFehler.h"
#include "Logzeilen.h"
#include "Zeilenabtaster.h"

namespace zk {

namespace {

Grenzen MindestensHappen16(Grenzen g) {
  // Puffer has to have room for the three bytes that Verarbeite waits for. With a size of 1 it
  // would offer 0 bytes after the first one, and Uebernehmen would loop without progress.
  g.happen = std::max<size_t>(g.happen, 16);
  return g;
}

}  // namespace

Pruefer::Pruefer(char16_t auf, char16_t zu, const Systemcodepage& cp, const Logkodierer& log,
                 Befundsenke& senke, Nachleser* nachleser, const Grenzen& g)
    : FAuf(auf),
      FZu(zu),
      FCp(cp),
      FGrenzen(MindestensHappen16(g)),
      FHappen(FGrenzen.happen),
      FAus(new Logzeilen(auf, zu, log, senke)),
      FNachleser(nachleser) {}

Pruefer::~Pruefer() = default;

bool Pruefer::Fehlerhaft() const { return Befunde() > 0; }

bool Pruefer::Textende() const {
  // Strict UTF-8 does not report the end of the text, so that the caller goes on feeding and the
  // bytes behind it are still validated.
  return FAbtaster && FQuelle != Quelle::Utf8Streng && FAbtaster->Textende();
}

uint64_t Pruefer::Befunde() const {
  // A character left open becomes a finding only once the input is finished. In a piece it is not
  // counted, since a later piece may close it; Offen passes that state on.
  return FAus->Befunde() + (FAbtaster && FAbtaster->offen && FAbgeschlossen && !FTeil ? 1 : 0);
}

uint8_t* Pruefer::Puffer(size_t& platz) {
  // Raw bytes are gathered in FRoh while the encoding is open or when they need decoding;
  // otherwise the caller writes straight into the scanner's own buffer.
  if (FMarkeOffen || !FByteweise) {
    if (FRoh.empty()) FRoh.resize(FHappen);
    platz = FHappen - FRohEnde;
    return FRoh.data() + FRohEnde;
  }
  return static_cast<Einheitenabtaster<uint8_t>*>(FAbtaster.get())->Platz(platz);
}

void Pruefer::Verarbeite(size_t n) {
  if (n == 0) return;
  FGesamt += n;
  if (FMarkeOffen) {
    FRohEnde += n;
    // Input shorter than three bytes stays in FRoh until Abschliessen settles the encoding.
    if (FRohEnde >= 3) ModusFestlegen();
  } else if (FByteweise) {
    BytesHinzu(n);
  } else {
    Dekodieren(FRoh.data(), n);
  }
  Weitergeben();
}

bool Pruefer::Uebernehmen(const uint8_t* p, size_t n) {
  while (n > 0) {
    size_t m;
    if (!FMarkeOffen && !FByteweise) {
      // Decoded directly from the caller's memory, in steps of at most FHappen because Dekodieren
      // has room for no more.
      m = std::min(n, FHappen);
      FGesamt += m;
      Dekodieren(p, m);
      Weitergeben();
    } else {
      size_t platz;
      uint8_t* z = Puffer(platz);
      m = std::min(n, platz);
      std::memcpy(z, p, m);
      Verarbeite(m);
    }
    p += m;
    n -= m;
    // False tells the caller to stop; what is left of p is dropped and not counted in FGesamt.
    if (Textende()) return false;
  }
  return true;
}

bool Pruefer::UebernehmenVorort(const uint8_t* p, size_t n) {
  if (n == 0 || FMarkeOffen) return Uebernehmen(p, n);
  if (FByteweise) {
    auto* ab = static_cast<Einheitenabtaster<uint8_t>*>(FAbtaster.get());
    if (!ab->VorortMoeglich()) return Uebernehmen(p, n);
    // Counted only after the fallback above is ruled out, as Uebernehmen does its own counting.
    FGesamt += n;
    if (FQuelle == Quelle::Utf8Streng && !FUtf8.Pruefe(p, n, IstUtf8)) UngueltigeZeichen();
    ab->Vorort(p, n);
    Weitergeben();
    return !Textende();
  }
  const bool utf16 = FQuelle == Quelle::Utf16LE || FQuelle == Quelle::Utf16BE;
  auto* ab = static_cast<Einheitenabtaster<char16_t>*>(FAbtaster.get());
  // UTF-16 in the processor's byte order, on a unit's boundary.
  if (!utf16 || (FQuelle == Quelle::Utf16LE) != kKleinEndig || FUngerade >= 0 || n < 2 ||
      reinterpret_cast<uintptr_t>(p) % alignof(char16_t) != 0 || !ab->VorortMoeglich())
    return Uebernehmen(p, n);
  // With n = 7 there are 3 pairs: six bytes are scanned in place and the seventh goes through
  // Uebernehmen into FUngerade. The next call then finds FUngerade set and takes the copying path,
  // which joins the halves.
  const size_t paare = n / 2;
  FGesamt += 2 * paare;
  ab->Vorort(reinterpret_cast<const char16_t*>(p), paare);
  Weitergeben();
  if (Textende()) return false;
  return Uebernehmen(p + 2 * paare, n - 2 * paare);  // an odd byte at the end
}

void Pruefer::ModusFestlegen() {
  FMarkeOffen = false;
  const uint8_t* p = FRoh.data();
  const size_t n = FRohEnde;
  const Textart art = ErkenneTextart(p, n, FAuf, FZu, FCp);
  const size_t marke = art.marke;
  Einrichten(art, marke);
  // The bytes read so far, after the mark.
  if (FByteweise) {
    auto* ab = static_cast<Einheitenabtaster<uint8_t>*>(FAbtaster.get());
    size_t platz;
    uint8_t* ziel = ab->Platz(platz);
    if (n > marke) std::memcpy(ziel, p + marke, n - marke);  // p is null before any byte
    BytesHinzu(n - marke);
  } else {
    Dekodieren(p + marke, n - marke);
  }
  // The gathered bytes have been passed on, so Puffer can offer the whole of FRoh again.
  FRohEnde = 0;
}

void Pruefer::Teilstueck(const Textart& art, uint64_t versatz, uint64_t zeile, bool offen) {
  FMarkeOffen = false;
  FTeil = true;
  // Einrichten replaces the scanner, so the line number and the open state carried over from the
  // text before can be set only after it.
  Einrichten(art, versatz);
  FAbtaster->zeile = zeile;
  FAbtaster->offen = offen;
}

bool Pruefer::Offen() const { return FAbtaster && FAbtaster->offen; }

// The scan for the text of the kind `art`, whose unit 0 stands at byte
// `marke` of the file.
void Pruefer::Einrichten(const Textart& art, uint64_t marke) {
  FQuelle = art.quelle;
  const bool utf8 = FQuelle == Quelle::Utf8Streng || FQuelle == Quelle::Utf8Tolerant;
  FAus->Quelle(utf8, FQuelle == Quelle::Einzelbyte ? &FCp.tabelle : nullptr);
  FUtf8 = Utf8Dekodierer(FQuelle == Quelle::Utf8Streng);
  FByteweise = art.byteweise;
  // The casts of FAbtaster in the other methods depend on this choice: a scanner over uint8_t if
  // FByteweise is set, over char16_t if not.
  if (FByteweise)
    FAbtaster = NeuerAbtaster(art.auf, art.zu, *FAus, FGrenzen);
  else
    FAbtaster = NeuerAbtaster(FAuf, FZu, *FAus, FGrenzen);

  // Where a unit of the scan stands in the file, for an excerpt read again:
  // one byte each on the file's bytes and on single bytes decoded, two in
  // UTF-16. UTF-8 decoded into UTF-16 has no fixed width: the decoding
  // gives the bytes of each unit (Dekodieren).
  if (FNachleser) {
    const bool utf16 = FQuelle == Quelle::Utf16LE || FQuelle == Quelle::Utf16BE;
    FAus->Nachlesen(FNachleser, FQuelle == Quelle::Utf16LE   ? Logzeilen::Nachart::Utf16LE
                                : FQuelle == Quelle::Utf16BE ? Logzeilen::Nachart::Utf16BE
                                                             : Logzeilen::Nachart::Bytes,
                    FGrenzen.kappe);
    FAbtaster->Nachlesbar(marke, utf16 ? 2 : FByteweise || FQuelle == Quelle::Einzelbyte ? 1 : 0);
  }
}

void Pruefer::BytesHinzu(size_t n) {
  auto* ab = static_cast<Einheitenabtaster<uint8_t>*>(FAbtaster.get());
  // The new bytes are validated where they lie in the scanner's buffer, before Hinzu makes them
  // part of the scan.
  if (FQuelle == Quelle::Utf8Streng && !FUtf8.Pruefe(ab->Neu(), n, IstUtf8))
    UngueltigeZeichen();
  ab->Hinzu(n);
}

void Pruefer::Dekodieren(const uint8_t* p, size_t n) {
  auto* ab = static_cast<Einheitenabtaster<char16_t>*>(FAbtaster.get());
  size_t platz;
  char16_t* ziel = ab->Platz(platz);  // at least FHappen units, n <= FHappen
  size_t k = 0;
  switch (FQuelle) {
    case Quelle::Utf16LE:
    case Quelle::Utf16BE: {
      const bool le = FQuelle == Quelle::Utf16LE;
      size_t i = 0;
      auto einheit = [le](uint8_t x, uint8_t y) {
        return static_cast<char16_t>(le ? (x | (y << 8)) : ((x << 8) | y));
      };
      // The first half of a unit split between two calls was kept in FUngerade. In little endian,
      // a kept 0x3C followed by 0x00 gives 0x003C.
      if (FUngerade >= 0 && n > 0) {
        ziel[k++] = einheit(static_cast<uint8_t>(FUngerade), p[0]);
        FUngerade = -1;
        i = 1;
      }
      // With a kept byte and n = 6, i is 1 and paare is 2; the copy moves i to 5, and p[5] is kept
      // for the next call.
      const size_t paare = (n - i) / 2;
      if (le == kKleinEndig) {
        std::memcpy(ziel + k, p + i, paare * 2);
        k += paare;
        i += paare * 2;
      } else {
        for (; i + 1 < n; i += 2) ziel[k++] = einheit(p[i], p[i + 1]);
      }
      if (i < n) FUngerade = p[i];
      break;
    }
    case Quelle::Einzelbyte:
      for (size_t i = 0; i < n; ++i) ziel[k++] = FCp.tabelle[p[i]];
      break;
    default: {
      // With the file read again, the bytes of each unit beside it.
      uint8_t* breiten = ab->Breiten();
      const bool gut =
          breiten ? FUtf8.Dekodiere(p, n,
                                    [&](char16_t c, unsigned b) {
                                      // The width is stored before k moves on, so that it has the
                                      // same index as its unit.
                                      breiten[k] = static_cast<uint8_t>(b);
                                      ziel[k++] = c;
                                    })
                  : FUtf8.Dekodiere(p, n, [&](char16_t c) { ziel[k++] = c; });
      if (!gut) UngueltigeZeichen();
      break;
    }
  }
  ab->Hinzu(k);
}

void Pruefer::Weitergeben() { FAus->Weitergeben(); }

void Pruefer::Abschliessen() {
  if (FMarkeOffen) ModusFestlegen();
  // Strict UTF-8 is finished even when the scan runs on bytes, because a sequence cut off at the
  // end shows only here. The units this yields are appended only when decoding, as a bytewise scan
  // already has the bytes.
  if (FQuelle == Quelle::Utf8Streng || (!FByteweise && FQuelle == Quelle::Utf8Tolerant)) {
    Text rest;
    std::string breiten;  // the bytes of each unit of the rest
    if (!FUtf8.Abschliessen([&](char16_t c, unsigned b) {
          rest += c;
          breiten += static_cast<char>(b);
        }))
      UngueltigeZeichen();
    if (!FByteweise && !rest.empty()) {
      auto* ab = static_cast<Einheitenabtaster<char16_t>*>(FAbtaster.get());
      size_t platz;
      char16_t* ziel = ab->Platz(platz);
      std::memcpy(ziel, rest.data(), rest.size() * sizeof(char16_t));
      if (uint8_t* b = ab->Breiten()) std::memcpy(b, breiten.data(), breiten.size());
      ab->Hinzu(rest.size());
    }
  }
  if ((FQuelle == Quelle::Utf16LE || FQuelle == Quelle::Utf16BE) && FGesamt == 3 && !FTeil)
    UngueltigeZeichen();  // a mark followed by a single byte
  // The scanner has to finish before its open state is final. The message about an open character
  // is then added ahead of Abgeben, which sends off the buffered rest.
  FAbtaster->Abschliessen();
  FAbgeschlossen = true;
  if (FAbtaster->offen && !FTeil) FAus->OffenAmEnde();
  FAus->Abgeben();
}

}  // namespace zk
