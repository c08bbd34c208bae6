#include "Pruefer.h"

#include <algorithm>
#include <cstring>

#include "../ZkUtils/ZkFehler.h"
#include "Meldungen.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace zk {

namespace {

const char16_t kCR = 0x0D, kLF = 0x0A;

Text LadefehlerText() { return u"Die Datei enthält ungültige Zeichen"; }

// The first index in [i, n) whose unit is U+0000, CR, LF, a or b.
inline size_t SucheNaechstes(const uint8_t* p, size_t i, size_t n, uint8_t a, uint8_t b) {
#if defined(__SSE2__)
  const __m128i vA = _mm_set1_epi8(static_cast<char>(a)), vB = _mm_set1_epi8(static_cast<char>(b));
  const __m128i vCR = _mm_set1_epi8(0x0D), vLF = _mm_set1_epi8(0x0A), v0 = _mm_setzero_si128();
  for (; i + 16 <= n; i += 16) {
    __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i));
    __m128i m = _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(x, vA), _mm_cmpeq_epi8(x, vB)),
                             _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(x, vCR),
                                                       _mm_cmpeq_epi8(x, vLF)),
                                          _mm_cmpeq_epi8(x, v0)));
    int maske = _mm_movemask_epi8(m);
    if (maske != 0) return i + static_cast<size_t>(__builtin_ctz(static_cast<unsigned>(maske)));
  }
#endif
  for (; i < n; ++i) {
    uint8_t c = p[i];
    if (c == a || c == b || c == 0x0D || c == 0x0A || c == 0) return i;
  }
  return n;
}

inline size_t SucheNaechstes(const char16_t* p, size_t i, size_t n, char16_t a, char16_t b) {
#if defined(__SSE2__)
  const __m128i vA = _mm_set1_epi16(static_cast<short>(a)), vB = _mm_set1_epi16(static_cast<short>(b));
  const __m128i vCR = _mm_set1_epi16(0x0D), vLF = _mm_set1_epi16(0x0A), v0 = _mm_setzero_si128();
  for (; i + 8 <= n; i += 8) {
    __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i));
    __m128i m = _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi16(x, vA), _mm_cmpeq_epi16(x, vB)),
                             _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi16(x, vCR),
                                                       _mm_cmpeq_epi16(x, vLF)),
                                          _mm_cmpeq_epi16(x, v0)));
    int maske = _mm_movemask_epi8(m);
    if (maske != 0)
      return i + static_cast<size_t>(__builtin_ctz(static_cast<unsigned>(maske))) / 2;
  }
#endif
  for (; i < n; ++i) {
    char16_t c = p[i];
    if (c == a || c == b || c == 0x0D || c == 0x0A || c == 0) return i;
  }
  return n;
}

template <class E>
bool AllesAscii(const E* p, size_t n) {
  for (size_t i = 0; i < n; ++i)
    if (p[i] >= 0x80) return false;
  return true;
}

}  // namespace

// The scan of the current line; see Zeilenabtaster below.
class Pruefer::Abtaster {
 public:
  virtual ~Abtaster() = default;
  virtual void Abschliessen() = 0;
  uint64_t zeile = 0;  // 0-based index of the current line
  bool offen = false;  // a pair is open
};

namespace {

// What the scan needs besides its units: the texts of the messages, where
// they go and how an excerpt that is not ASCII is decoded and encoded.
struct Ausgabe {
  const Logkodierer& log;
  std::string teilAuf;  // from ': "' to the excerpt, opening character found
  std::string teilZu;   // the same, closing character found
  std::string text;     // log lines not yet handed on
  uint64_t befunde = 0;
  const std::array<char16_t, 256>* tabelle = nullptr;  // single-byte files
  bool utf8 = false;                                   // UTF-8 files
  Befundsenke* senke = nullptr;                        // where the log lines go
};

// The log lines are handed on in portions of about this size.
constexpr size_t kPortion = 64 << 10;

// A finding whose excerpt is not yet written.
struct Offen {
  size_t versatz;   // units from the start of the line
  bool aufZeichen;  // an opening character while a pair was open
};

// Scans units of type E (bytes of an ASCII-compatible file, or UTF-16 code
// units). The buffer [0, ende) holds the current line from `anfang`;
// [pos, ende) is not yet scanned.
template <class E>
class Zeilenabtaster final : public Pruefer::Abtaster {
 public:
  Zeilenabtaster(E auf, E zu, Ausgabe& aus) : FAuf(auf), FZu(zu), FAus(aus) {}

  // Room for at least Pruefer::kStueck further units after the line so far.
  E* Platz(size_t& platz) {
    if (FAnfang > 0 && FPuf.size() - FEnde < Pruefer::kStueck + 16) {
      std::memmove(FPuf.data(), FPuf.data() + FAnfang, (FEnde - FAnfang) * sizeof(E));
      FPos -= FAnfang;
      FEnde -= FAnfang;
      FAnfang = 0;
    }
    if (FPuf.size() - FEnde < Pruefer::kStueck + 16)
      FPuf.resize(std::max(FPuf.size() * 2, FEnde + Pruefer::kStueck + 16));
    platz = FPuf.size() - FEnde;
    return FPuf.data() + FEnde;
  }

  // Where the units written into the room given by Platz stand.
  const E* Neu() const { return FPuf.data() + FEnde; }
  // n units were written into the room given by Platz.
  void Hinzu(size_t n) {
    FEnde += n;
    Abtasten();
  }

  void Abschliessen() override {
    if (!FTextEnde) ZeileBeenden(FEnde);
  }

 private:
  void Abtasten() {
    if (FTextEnde) {
      FEnde = FPos;  // everything after the first U+0000 is ignored
      return;
    }
    E* b = FPuf.data();
    if (FCrOffen && FPos < FEnde) {
      FCrOffen = false;
      if (b[FPos] == kLF) FAnfang = ++FPos;
    }
    while (FPos < FEnde) {
      size_t i = SucheNaechstes(b, FPos, FEnde, FAuf, FZu);
      if (i == FEnde) {
        FPos = FEnde;
        break;
      }
      E c = b[i];
      if (c == FAuf || c == FZu) {
        if (!offen && c == FAuf)
          offen = true;
        else if (offen && c == FZu)
          offen = false;
        else
          FOffene.push_back({i - FAnfang, c == FAuf});
        FPos = i + 1;
        continue;
      }
      ZeileBeenden(i);
      if (c == 0) {
        FTextEnde = true;
        FPos = FEnde = FAnfang = i;
        return;
      }
      size_t naechste = i + 1;
      if (c == kCR) {
        if (naechste < FEnde) {
          if (b[naechste] == kLF) ++naechste;
        } else {
          FCrOffen = true;
        }
      }
      FPos = FAnfang = naechste;
      ++zeile;
    }
    // A long line with many findings: write those whose excerpt is complete,
    // so that they do not pile up until the line ends.
    if (FOffene.size() - FKopf > 1024 && FEnde - FAnfang >= FNaechsterVersuch) {
      const E* z = b + FAnfang;
      while (FKopf < FOffene.size() && Schreibe(FOffene[FKopf], z, FEnde - FAnfang, false))
        ++FKopf;
      FNaechsterVersuch = 2 * (FEnde - FAnfang);
      if (FKopf > FOffene.size() / 2) {
        FOffene.erase(FOffene.begin(), FOffene.begin() + static_cast<std::ptrdiff_t>(FKopf));
        FKopf = 0;
      }
    }
  }

  // The current line ends at index `ende` of the buffer.
  void ZeileBeenden(size_t ende) {
    if (FOffene.size() > FKopf) {
      const E* z = FPuf.data() + FAnfang;
      for (size_t k = FKopf; k < FOffene.size(); ++k) Schreibe(FOffene[k], z, ende - FAnfang, true);
    }
    FOffene.clear();
    FKopf = 0;
    FErsterWort = kUnbekannt;
    FSpalteVersatz = 0;
    FSpalteEinheiten = 0;
    FNaechsterVersuch = 0;
  }

  // Writes the log line of finding o on line z (n units available).
  bool Schreibe(const Offen& o, const E* z, size_t n, bool vollstaendig) {
    size_t a, e;
    if (!FundstelleBereich(z, n, vollstaendig, o.versatz, a, e, FErsterWort)) return false;
    uint64_t spalte;
    if (sizeof(E) == 1 && FAus.utf8) {
      FSpalteEinheiten += Utf8Einheiten(reinterpret_cast<const uint8_t*>(z) + FSpalteVersatz,
                                        o.versatz - FSpalteVersatz);
      FSpalteVersatz = o.versatz;
      spalte = FSpalteEinheiten + 1;
    } else {
      spalte = o.versatz + 1;
    }
    std::string& t = FAus.text;
    char zahl[32];
    t.append("Zeile ", 6);
    t.append(zahl, TausenderpunkteAscii(zeile + 1, zahl));
    t.append(", Spalte ", 9);
    t.append(zahl, TausenderpunkteAscii(spalte, zahl));
    t += o.aufZeichen ? FAus.teilAuf : FAus.teilZu;
    AuszugAnhaengen(z + a, e - a);
    t.append("\"\r\n", 3);
    ++FAus.befunde;
    // Many long excerpts in one piece must not pile up here.
    if (t.size() >= kPortion) {
      FAus.senke->Anhaengen(t);
      t.clear();
    }
    return true;
  }

  void AuszugAnhaengen(const E* p, size_t n) {
    std::string& t = FAus.text;
    if (AllesAscii(p, n)) {
      for (size_t i = 0; i < n; ++i) t += static_cast<char>(p[i]);
      return;
    }
    if constexpr (sizeof(E) == 2) {
      FAus.log.Anhaengen(p, n, t);
    } else {
      Text u;
      if (FAus.utf8) {
        Utf8NachUtf16(reinterpret_cast<const uint8_t*>(p), n, u);
      } else {
        u.reserve(n);
        for (size_t i = 0; i < n; ++i) u += (*FAus.tabelle)[static_cast<uint8_t>(p[i])];
      }
      FAus.log.Anhaengen(u.data(), u.size(), t);
    }
  }

  const E FAuf, FZu;
  Ausgabe& FAus;
  std::vector<E> FPuf;
  size_t FAnfang = 0, FPos = 0, FEnde = 0;
  bool FCrOffen = false;   // the data so far ended in CR: a following LF belongs to it
  bool FTextEnde = false;  // a U+0000 ended the text
  std::vector<Offen> FOffene;
  size_t FKopf = 0;  // findings before this index are written
  size_t FErsterWort = kUnbekannt;
  size_t FSpalteVersatz = 0;       // the column count below has counted up to here
  uint64_t FSpalteEinheiten = 0;  // code units of the line before FSpalteVersatz
  size_t FNaechsterVersuch = 0;
};

using Abtaster8 = Zeilenabtaster<uint8_t>;
using Abtaster16 = Zeilenabtaster<char16_t>;

}  // namespace

struct Pruefer::Zustand {
  explicit Zustand(const Logkodierer& log) : aus{log, {}, {}, {}, 0, nullptr, false} {}
  Ausgabe aus;
};

Pruefer::Pruefer(char16_t auf, char16_t zu, const Systemcodepage& cp, const Logkodierer& log,
                 Befundsenke& senke)
    : FAuf(auf), FZu(zu), FCp(cp), FLog(log), FSenke(senke), FZustand(new Zustand(log)) {
  auto teil = [&](char16_t gefunden, char16_t statt) {
    Text t = Formatiere(u": \"%s\" statt \"%s\" gefunden: \"", {Text(1, gefunden), Text(1, statt)});
    std::string s;
    FLog.Anhaengen(t.data(), t.size(), s);
    return s;
  };
  FZustand->aus.senke = &senke;
  FZustand->aus.teilAuf = teil(auf, zu);
  FZustand->aus.teilZu = teil(zu, auf);
}

Pruefer::~Pruefer() = default;

bool Pruefer::Fehlerhaft() const { return Befunde() > 0; }

uint64_t Pruefer::Befunde() const {
  return FZustand->aus.befunde + (FAbtaster && FAbtaster->offen && FAbgeschlossen ? 1 : 0);
}

uint64_t Pruefer::Zeilen() const { return FAbtaster ? FAbtaster->zeile : 0; }

uint8_t* Pruefer::Puffer(size_t& platz) {
  if (FKopf || !FByteweise) {
    if (FRoh.empty()) FRoh.resize(kStueck);
    platz = kStueck - FRohEnde;
    return FRoh.data() + FRohEnde;
  }
  return static_cast<Abtaster8*>(FAbtaster.get())->Platz(platz);
}

void Pruefer::Verarbeite(size_t n) {
  if (n == 0) return;
  FGesamt += n;
  if (FKopf) {
    FRohEnde += n;
    if (FRohEnde >= 3) ModusFestlegen();
  } else if (FByteweise) {
    BytesHinzu(n);
  } else {
    Dekodieren(FRoh.data(), n);
  }
  Weitergeben();
}

void Pruefer::ModusFestlegen() {
  FKopf = false;
  const uint8_t* p = FRoh.data();
  size_t n = FRohEnde, marke = 0;
  if (n >= 3 && p[0] == 0xEF && p[1] == 0xBB && p[2] == 0xBF) {
    FQuelle = Quelle::Utf8Streng;
    marke = 3;
  } else if (n >= 2 && p[0] == 0xFF && p[1] == 0xFE) {
    FQuelle = Quelle::Utf16LE;
    marke = 2;
  } else if (n >= 2 && p[0] == 0xFE && p[1] == 0xFF) {
    FQuelle = Quelle::Utf16BE;
    marke = 2;
  } else {
    FQuelle = FCp.istUtf8 ? Quelle::Utf8Tolerant : Quelle::Einzelbyte;
  }
  Ausgabe& aus = FZustand->aus;
  aus.utf8 = FQuelle == Quelle::Utf8Streng || FQuelle == Quelle::Utf8Tolerant;
  aus.tabelle = FQuelle == Quelle::Einzelbyte ? &FCp.tabelle : nullptr;
  FUtf8 = Utf8Dekodierer(FQuelle == Quelle::Utf8Streng);

  // The scan runs on the bytes themselves when both characters are single
  // bytes of an ASCII-compatible encoding; otherwise on decoded UTF-16.
  int auf = -1, zu = -1;
  if (aus.utf8) {
    if (FAuf < 0x80) auf = FAuf;
    if (FZu < 0x80) zu = FZu;
  } else if (FQuelle == Quelle::Einzelbyte) {
    bool asciiTreu = true;
    for (int b = 0; b < 0x80; ++b) asciiTreu = asciiTreu && FCp.tabelle[b] == b;
    int nAuf = 0, nZu = 0;
    for (int b = 0; b < 256; ++b) {
      if (FCp.tabelle[b] == FAuf) auf = b, ++nAuf;
      if (FCp.tabelle[b] == FZu) zu = b, ++nZu;
    }
    if (!asciiTreu || nAuf != 1 || nZu != 1) auf = zu = -1;
  }
  FByteweise = auf >= 0 && zu >= 0;
  if (FByteweise)
    FAbtaster.reset(new Abtaster8(static_cast<uint8_t>(auf), static_cast<uint8_t>(zu), aus));
  else
    FAbtaster.reset(new Abtaster16(FAuf, FZu, aus));

  // The bytes read so far, after the mark.
  if (FByteweise) {
    auto* ab = static_cast<Abtaster8*>(FAbtaster.get());
    size_t platz;
    uint8_t* ziel = ab->Platz(platz);
    if (n > marke) std::memcpy(ziel, p + marke, n - marke);  // p is null before any byte
    BytesHinzu(n - marke);
  } else {
    Dekodieren(p + marke, n - marke);
  }
  FRohEnde = 0;
}

void Pruefer::BytesHinzu(size_t n) {
  auto* ab = static_cast<Abtaster8*>(FAbtaster.get());
  if (FQuelle == Quelle::Utf8Streng && !FUtf8.Dekodiere(ab->Neu(), n, [](char16_t) {}))
    throw ELadefehler(LadefehlerText());
  ab->Hinzu(n);
}

void Pruefer::Dekodieren(const uint8_t* p, size_t n) {
  auto* ab = static_cast<Abtaster16*>(FAbtaster.get());
  size_t platz;
  char16_t* ziel = ab->Platz(platz);  // at least kStueck units, n <= kStueck
  size_t k = 0;
  switch (FQuelle) {
    case Quelle::Utf16LE:
    case Quelle::Utf16BE: {
      const bool le = FQuelle == Quelle::Utf16LE;
      size_t i = 0;
      auto einheit = [le](uint8_t x, uint8_t y) {
        return static_cast<char16_t>(le ? (x | (y << 8)) : ((x << 8) | y));
      };
      if (FUngerade >= 0 && n > 0) {
        ziel[k++] = einheit(static_cast<uint8_t>(FUngerade), p[0]);
        FUngerade = -1;
        i = 1;
      }
      for (; i + 1 < n; i += 2) ziel[k++] = einheit(p[i], p[i + 1]);
      if (i < n) FUngerade = p[i];
      break;
    }
    case Quelle::Einzelbyte:
      for (size_t i = 0; i < n; ++i) ziel[k++] = FCp.tabelle[p[i]];
      break;
    default:
      if (!FUtf8.Dekodiere(p, n, [&](char16_t c) { ziel[k++] = c; }))
        throw ELadefehler(LadefehlerText());
      break;
  }
  ab->Hinzu(k);
}

void Pruefer::Weitergeben() {
  std::string& text = FZustand->aus.text;
  if (text.size() >= kPortion) {
    FSenke.Anhaengen(text);
    text.clear();
  }
}

void Pruefer::Abschliessen() {
  if (FKopf) ModusFestlegen();
  if (FQuelle == Quelle::Utf8Streng || (!FByteweise && FQuelle == Quelle::Utf8Tolerant)) {
    Text rest;
    if (!FUtf8.Abschliessen([&](char16_t c) { rest += c; })) throw ELadefehler(LadefehlerText());
    if (!FByteweise && !rest.empty()) {
      auto* ab = static_cast<Abtaster16*>(FAbtaster.get());
      size_t platz;
      char16_t* ziel = ab->Platz(platz);
      std::memcpy(ziel, rest.data(), rest.size() * sizeof(char16_t));
      ab->Hinzu(rest.size());
    }
  }
  if ((FQuelle == Quelle::Utf16LE || FQuelle == Quelle::Utf16BE) && FGesamt == 3)
    throw ELadefehler(LadefehlerText());  // a mark followed by a single byte
  FAbtaster->Abschliessen();
  FAbgeschlossen = true;
  std::string& text = FZustand->aus.text;
  if (FAbtaster->offen) {
    Text t = Formatiere(u"\"%s\" am Ende gefunden ohne abschließendes \"%s\"!\r\n",
                        {Text(1, FAuf), Text(1, FZu)});
    FLog.Anhaengen(t.data(), t.size(), text);
  }
  if (!text.empty()) FSenke.Anhaengen(text);
  text.clear();
}

}  // namespace zk
