// The list form's lines (json, and the results of sarif): the check fed in
// one go, and for some inputs in tiny pieces on one to four threads, with
// pair characters and the text from the input. Each finding must stand
// where a plain model of the rules puts it: its line, its display column
// and the byte of its character (json), its column in UTF-16 code units
// (sarif), in file order, and for a pair left open the opening character
// that stayed open; a file without a mark that is not valid UTF-8 counts
// its display columns as Latin-1, a byte each. A file that cannot be
// decoded must name the first invalid UTF-8 sequence after its mark.
#include <cstring>
#include <string>
#include <vector>

#include "Blockverfahren/Blockverfahren.h"
#include "Ausgabe/Anzeigebreite.h"
#include "Lauf/Dateipruefung.h"
#include "Pruefung/Textart.h"
#include "Ausgabe/Listenausgabe.h"
#include "Pruefung/Pruefer.h"
#include "Stuecke/Stueckpruefung.h"
#include "Referenz.h"
#include "Testhilfen.h"
#include "ZkUtils/ZkFehler.h"
#include "ZkUtils/ZkKodierung.h"

namespace {

char16_t Zeichen(const uint8_t* p) {
  char16_t c = static_cast<char16_t>(p[0] | (p[1] << 8));
  if (c <= 0x20) c = static_cast<char16_t>(c + u'<' - 1);
  return c;
}

struct Ort {
  uint64_t zeile, spalte, versatz;
  std::string art;
  uint64_t einheit = 0;  // the column in UTF-16 code units (sarif; not compared)
  bool operator==(const Ort& o) const {
    return zeile == o.zeile && spalte == o.spalte && versatz == o.versatz && art == o.art;
  }
};

// A character of the text: its code point (U+FFFD for invalid bytes, then
// `ungueltig` of them), its UTF-16 units and its first byte.
struct Zeichenstelle {
  char32_t c;
  unsigned einheiten;
  uint64_t byte;
  unsigned ungueltig;
};

// The characters of the file as the rules decode it, up to its first
// U+0000 where `bisNull`.
std::vector<Zeichenstelle> Zeichenfolge(const uint8_t* p, size_t n, bool bisNull = true) {
  std::vector<Zeichenstelle> aus;
  auto an = [&](char32_t c, uint64_t byte, unsigned ungueltig) {
    aus.push_back(Zeichenstelle{c, c >= 0x10000 ? 2u : 1u, byte, ungueltig});
  };
  if (n >= 2 && ((p[0] == 0xFF && p[1] == 0xFE) || (p[0] == 0xFE && p[1] == 0xFF))) {
    const bool le = p[0] == 0xFF;
    auto einheit = [&](size_t i) {
      return static_cast<char32_t>(le ? p[i] | (p[i + 1] << 8) : (p[i] << 8) | p[i + 1]);
    };
    for (size_t i = 2; i + 1 < n; i += 2) {
      const char32_t u = einheit(i);
      if (u >= 0xD800 && u < 0xDC00 && i + 3 < n && einheit(i + 2) >= 0xDC00 &&
          einheit(i + 2) < 0xE000) {
        an(0x10000 + ((u - 0xD800) << 10) + (einheit(i + 2) - 0xDC00), i, 0);
        i += 2;
      } else {
        an(u, i, 0);
      }
    }
  } else {
    // UTF-8 by maximal subparts, after a mark or without one.
    size_t i = n >= 3 && p[0] == 0xEF && p[1] == 0xBB && p[2] == 0xBF ? 3 : 0;
    while (i < n) {
      referenz::Form f;
      if (!referenz::FormVon(p[i], f)) {
        an(0xFFFD, i, 1);
        ++i;
        continue;
      }
      char32_t c = f.laenge == 1 ? p[i] : p[i] & (0xFF >> (f.laenge + 1));
      size_t k = 1;
      for (; k < static_cast<size_t>(f.laenge); ++k) {
        if (i + k >= n || p[i + k] < f.lo[k] || p[i + k] > f.hi[k]) break;
        c = (c << 6) | (p[i + k] & 0x3F);
      }
      if (k < static_cast<size_t>(f.laenge))
        an(0xFFFD, i, static_cast<unsigned>(k));
      else
        an(c, i, 0);
      i += k;
    }
  }
  for (size_t k = 0; bisNull && k < aus.size(); ++k)
    if (aus[k].c == 0) {
      aus.resize(k);
      break;
    }
  return aus;
}

// Where the rules put the findings and the opening character left open.
// `latin1`: the columns are those of the bytes p[0, n) read as Latin-1.
std::vector<Ort> Modell(const std::vector<Zeichenstelle>& z, char16_t auf, char16_t zu,
                        const uint8_t* p, size_t n, bool latin1) {
  std::vector<Ort> orte;
  uint64_t zeile = 1, spalte = 0, einheit = 0;
  bool offen = false;
  Ort oeffner{};
  for (size_t i = 0; i < z.size(); ++i) {
    const char32_t c = z[i].c;
    if (c == 0x0D || c == 0x0A) {
      if (c == 0x0D && i + 1 < z.size() && z[i + 1].c == 0x0A) ++i;
      ++zeile;
      spalte = einheit = 0;
      continue;
    }
    if (c == auf || c == zu) {
      if (!offen && c == auf) {
        offen = true;
        oeffner = Ort{zeile, spalte + 1, z[i].byte, "offen", einheit + 1};
      } else if (offen && c == zu) {
        offen = false;
      } else {
        orte.push_back(Ort{zeile, spalte + 1, z[i].byte, c == auf ? "auf" : "zu", einheit + 1});
      }
    }
    einheit += z[i].einheiten;
    if (c == 0x09) {
      spalte = (spalte / 8 + 1) * 8;
    } else if (latin1) {
      const uint64_t ende = i + 1 < z.size() ? z[i + 1].byte : n;
      for (uint64_t b = z[i].byte; b < ende; ++b)
        spalte += p[b] < 0x20 || p[b] == 0x7F ? 2 : p[b] >= 0x80 && p[b] < 0xA0 ? 4 : 1;
    } else {
      spalte += zk::Anzeigebreite(c);
    }
  }
  if (offen) orte.push_back(oeffner);
  return orte;
}

class Textsammler : public zk::Befundsenke {
 public:
  void Anhaengen(const std::string& zeilen) override { text += zeilen; }
  std::string text;
};

uint64_t Zahl(const std::string& zeile, const char* name) {
  const size_t p = zeile.find(std::string("\"") + name + "\":");
  PRUEFE(p != std::string::npos);
  return std::strtoull(zeile.c_str() + p + std::strlen(name) + 3, nullptr, 10);
}

std::vector<Ort> Gelesen(const std::string& json) {
  std::vector<Ort> orte;
  size_t a = 0;
  for (size_t e; (e = json.find('\n', a)) != std::string::npos; a = e + 1) {
    const std::string zeile = json.substr(a, e - a);
    const size_t p = zeile.find("\"art\":\"") + 7;
    orte.push_back(Ort{Zahl(zeile, "zeile"), Zahl(zeile, "spalte"), Zahl(zeile, "versatz"),
                       zeile.substr(p, zeile.find('"', p) - p)});
  }
  PRUEFE(a == json.size());
  return orte;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* daten, size_t groesse) {
  if (groesse < 6) return 0;
  const char16_t auf = Zeichen(daten);
  const char16_t zu = Zeichen(daten + 2);
  const uint8_t wahl = daten[4];
  const uint8_t* datei = daten + 5;
  const size_t n = groesse - 5;
  static const std::vector<zk::Verfahren> verfahren = zk::VerfuegbareVerfahren();
  zk::SetzeBlockverfahren(verfahren[(wahl >> 6) % verfahren.size()]);
  const zk::Systemcodepage cp = zk::Systemcodepage::Utf8();
  const zk::Utf8Logkodierer log;
  zk::Speichernachleser leser(datei, n);

  // The check with a list sink of `format`; false when it does not load.
  auto pruefen = [&](zk::Listenformat format, Textsammler& ziel) {
    zk::Speichernachleser pruefleser(datei, n);
    const zk::Dateispalten spalten(zk::kTabweite, pruefleser, n, 2);
    zk::Listensenke senke(format, u"t", auf, zu, ziel, false, spalten);
    bool inStuecken = false;
    try {
      if (wahl & 1) {
        zk::Stueckpruefung stuecke(auf, zu, cp, log, senke, leser, zk::grenzen::kKlein);
        inStuecken =
            stuecke.Pruefen(n, 1 + ((wahl >> 1) & 3), 1 + ((wahl >> 3) & 7) * 4, [](uint64_t) {});
      }
      if (!inStuecken) {
        zk::Pruefer pruefer(auf, zu, cp, log, senke, &leser, zk::grenzen::kKlein);
        pruefer.Uebernehmen(datei, n);
        pruefer.Abschliessen();
      }
    } catch (const zk::EUngueltigeZeichen&) {
      return false;
    }
    return true;
  };
  Textsammler ziel;
  const bool geladen = pruefen(zk::Listenformat::Json, ziel);
  referenz::Text text;
  PRUEFE(geladen == referenz::Lade(datei, n, true, nullptr, text));
  if (!geladen) {
    // The first invalid sequence after a UTF-8 mark: what lies before it is
    // well-formed, and a strict decoder fails where it begins.
    if (n >= 3 && datei[0] == 0xEF && datei[1] == 0xBB && datei[2] == 0xBF) {
      const uint64_t stelle = zk::ErsteUngueltigeFolge(leser);
      PRUEFE(stelle >= 3 && stelle < n);
      PRUEFE(referenz::IstUtf8(datei + 3, static_cast<size_t>(stelle) - 3));
      // It begins the first invalid subpart.
      uint64_t erste = n;
      for (const Zeichenstelle& s : Zeichenfolge(datei, n, false))
        if (s.ungueltig) {
          erste = s.byte;
          break;
        }
      PRUEFE(stelle == erste);
    }
    return 0;
  }
  // UTF-8 without a mark (a text with one is valid once it loads), not
  // valid in the whole file.
  const bool utf16 = n >= 2 && ((datei[0] == 0xFF && datei[1] == 0xFE) ||
                                (datei[0] == 0xFE && datei[1] == 0xFF));
  const bool latin1 = !utf16 && !referenz::IstUtf8(datei, n);
  const std::vector<Ort> erwartet = Modell(Zeichenfolge(datei, n), auf, zu, datei, n, latin1);
  const std::vector<Ort> gefunden = Gelesen(ziel.text);
  if (!(gefunden == erwartet)) {
    std::fprintf(stderr, "Auf U+%04X, Zu U+%04X\n--- Liste:\n%s--- erwartet:\n", unsigned(auf),
                 unsigned(zu), ziel.text.c_str());
    for (const Ort& o : erwartet)
      std::fprintf(stderr, "%llu:%llu @%llu %s\n", static_cast<unsigned long long>(o.zeile),
                   static_cast<unsigned long long>(o.spalte),
                   static_cast<unsigned long long>(o.versatz), o.art.c_str());
  }
  PRUEFE(gefunden == erwartet);
  // The SARIF results: a line each, at the line and UTF-16 column of the model.
  Textsammler sarif;
  PRUEFE(pruefen(zk::Listenformat::Sarif, sarif));
  size_t a = 0, k = 0;
  for (size_t e; (e = sarif.text.find('\n', a)) != std::string::npos; a = e + 1, ++k) {
    const std::string zeile = sarif.text.substr(a, e - a);
    PRUEFE(k < erwartet.size());
    PRUEFE(Zahl(zeile, "startLine") == erwartet[k].zeile);
    PRUEFE(Zahl(zeile, "startColumn") == erwartet[k].einheit);
    PRUEFE(zeile.find("{\"ruleId\":\"" + erwartet[k].art + "\"") == 1);
  }
  PRUEFE(a == sarif.text.size() && k == erwartet.size());
  return 0;
}
