// The check of several pairs and of nested pairs against a plain model of
// its rules: random texts over the pair characters, letters, blanks,
// non-ASCII characters and every kind of line end, as UTF-8 (its bytes
// scanned, or decoded where a pair character is not ASCII) and as UTF-16,
// fed in pieces of random sizes, also in place, under the program's limits
// and under tiny ones that take every line the way of a long line.
#include "Satzabtaster.h"

#include <gtest/gtest.h>

#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "../Blockverfahren/Blockverfahren.h"
#include "Pruefer.h"
#include "Testhilfen.h"

namespace zk {
namespace {

const char* ArtName(Fundart art, bool aufZeichen, bool ort) {
  if (art == Fundart::Falsch) return "falsch";
  if (art == Fundart::Ungeschlossen) return "ungeschlossen";
  if (ort) return "offen";
  return aufZeichen ? "auf" : "zu";
}

// Each finding as one line of its fields; the excerpt is left out.
class Felddruck : public Befunddruck {
 public:
  void Kopf(const Befund& b, std::string& aus) const override {
    aus += std::string(ArtName(b.art, b.aufZeichen, false)) + " " + std::to_string(b.paar) + " " +
           std::to_string(b.art == Fundart::Falsch ? b.erwartet : b.paar) + " " +
           std::to_string(b.zeile) + " " + std::to_string(b.spalte) + " " +
           std::to_string(b.versatz) + " - -";
  }
  void Auszug(const char*, size_t, std::string&) const override {}
  void Schluss(std::string& aus) const override { aus += "\n"; }
  void Offen(const Offenort& o, std::string& aus) const override {
    const bool innen = o.art == Fundart::Ungeschlossen;
    aus += std::string(ArtName(o.art, false, true)) + " " + std::to_string(o.paar) + " " +
           std::to_string(o.paar) + " " + std::to_string(o.zeile) + " " +
           std::to_string(o.spalte) + " " + std::to_string(o.versatz) + " " +
           (innen ? std::to_string(o.vor) : "-") + " " +
           (innen ? std::to_string(o.vorZeile) : "-") + "\n";
  }
};

class Feldsenke : public Befundsenke {
 public:
  void Anhaengen(const std::string& zeilen) override { text += zeilen; }
  bool Sofort() const override { return true; }
  const Befunddruck* Druck() const override { return &FDruck; }
  // The open characters beyond memory are kept in memory as blocks.
  std::unique_ptr<Ablage> NeueAblage() const override {
    ++ablagen;
    return std::unique_ptr<Ablage>(new Speicherablage);
  }
  std::string text;
  mutable int ablagen = 0;

 private:
  Felddruck FDruck;
};

// ---- the model ----

// A unit of the text and the byte of the file it begins at.
struct Einheit {
  char16_t c;
  uint64_t byte;
};

struct Stelle {
  size_t paar;
  uint64_t zeile, spalte, byte;
};

std::string Zeile(const char* art, size_t paar, size_t erwartet, const Stelle& s,
                  const std::string& rest = "- -") {
  return std::string(art) + " " + std::to_string(paar) + " " + std::to_string(erwartet) + " " +
         std::to_string(s.zeile) + " " + std::to_string(s.spalte) + " " + std::to_string(s.byte) +
         " " + rest + "\n";
}

// The findings as the rules say, one line each, in the order they are made.
std::string Modell(const std::vector<Einheit>& text, const Paarsatz& satz) {
  std::string aus;
  uint64_t zeile = 0, spalte = 0;
  std::vector<bool> offen(satz.anzahl);
  std::vector<Stelle> offenBei(satz.anzahl);
  std::vector<Stelle> stapel;
  for (size_t i = 0; i < text.size(); ++i) {
    const char16_t c = text[i].c;
    if (c == u'\n' || c == u'\r') {
      if (c == u'\r' && i + 1 < text.size() && text[i + 1].c == u'\n') ++i;
      ++zeile;
      spalte = 0;
      continue;
    }
    ++spalte;
    int a = -1, z = -1;
    for (size_t k = 0; k < satz.anzahl; ++k) {
      if (satz[k].auf == c) a = static_cast<int>(k);
      if (satz[k].zu == c) z = static_cast<int>(k);
    }
    if (a < 0 && z < 0) continue;
    const Stelle hier{static_cast<size_t>(a >= 0 ? a : z), zeile, spalte, text[i].byte};
    if (!satz.verschachtelt) {
      const size_t k = hier.paar;
      if (a >= 0 && a == z) {
        if (!offen[k]) offenBei[k] = hier;
        offen[k] = !offen[k];
      } else if (a >= 0) {
        if (offen[k]) aus += Zeile("auf", k, k, hier);
        if (!offen[k]) offenBei[k] = hier, offen[k] = true;
      } else if (offen[k]) {
        offen[k] = false;
      } else {
        aus += Zeile("zu", k, k, hier);
      }
      continue;
    }
    if (a >= 0 && !(a == z && !stapel.empty() && stapel.back().paar == static_cast<size_t>(a))) {
      stapel.push_back(hier);
      continue;
    }
    const size_t k = static_cast<size_t>(z);
    if (stapel.empty()) {
      aus += Zeile("zu", k, k, hier);
      continue;
    }
    if (stapel.back().paar == k) {
      stapel.pop_back();
      continue;
    }
    const size_t innen = stapel.back().paar;
    size_t m = stapel.size();
    while (m > 0 && stapel[m - 1].paar != k) --m;
    if (m > 0) {
      for (size_t j = m; j < stapel.size(); ++j)
        aus += Zeile("ungeschlossen", stapel[j].paar, stapel[j].paar, stapel[j],
                     std::to_string(k) + " " + std::to_string(zeile));
      stapel.resize(m - 1);
    }
    aus += Zeile("falsch", k, innen, hier);
  }
  if (satz.verschachtelt) {
    for (const Stelle& s : stapel) aus += Zeile("offen", s.paar, s.paar, s);
  } else {
    std::vector<Stelle> rest;
    for (size_t k = 0; k < satz.anzahl; ++k)
      if (offen[k]) rest.push_back(offenBei[k]);
    std::sort(rest.begin(), rest.end(),
              [](const Stelle& x, const Stelle& y) { return x.byte < y.byte; });
    for (const Stelle& s : rest) aus += Zeile("offen", s.paar, s.paar, s);
  }
  return aus;
}

// ---- the texts ----

enum class Kodierung { Utf8, Utf8Marke, Utf16LE, Utf16BE };

struct Datei {
  std::vector<uint8_t> bytes;
  std::vector<Einheit> einheiten;
};

void Anhaengen(char32_t cp, Kodierung k, Datei& d) {
  if (k == Kodierung::Utf8 || k == Kodierung::Utf8Marke) {
    const uint64_t byte = d.bytes.size();
    if (cp < 0x80) {
      d.bytes.push_back(static_cast<uint8_t>(cp));
    } else if (cp < 0x800) {
      d.bytes.push_back(static_cast<uint8_t>(0xC0 | (cp >> 6)));
      d.bytes.push_back(static_cast<uint8_t>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
      d.bytes.push_back(static_cast<uint8_t>(0xE0 | (cp >> 12)));
      d.bytes.push_back(static_cast<uint8_t>(0x80 | ((cp >> 6) & 0x3F)));
      d.bytes.push_back(static_cast<uint8_t>(0x80 | (cp & 0x3F)));
    } else {
      d.bytes.push_back(static_cast<uint8_t>(0xF0 | (cp >> 18)));
      d.bytes.push_back(static_cast<uint8_t>(0x80 | ((cp >> 12) & 0x3F)));
      d.bytes.push_back(static_cast<uint8_t>(0x80 | ((cp >> 6) & 0x3F)));
      d.bytes.push_back(static_cast<uint8_t>(0x80 | (cp & 0x3F)));
    }
    if (cp >= 0x10000) {
      d.einheiten.push_back({static_cast<char16_t>(0xD800 + ((cp - 0x10000) >> 10)), byte});
      d.einheiten.push_back({static_cast<char16_t>(0xDC00 + ((cp - 0x10000) & 0x3FF)), byte});
    } else {
      d.einheiten.push_back({static_cast<char16_t>(cp), byte});
    }
    return;
  }
  auto einheit = [&](char16_t u) {
    d.einheiten.push_back({u, d.bytes.size()});
    const uint8_t lo = static_cast<uint8_t>(u & 0xFF), hi = static_cast<uint8_t>(u >> 8);
    if (k == Kodierung::Utf16LE) d.bytes.insert(d.bytes.end(), {lo, hi});
    else d.bytes.insert(d.bytes.end(), {hi, lo});
  };
  if (cp >= 0x10000) {
    einheit(static_cast<char16_t>(0xD800 + ((cp - 0x10000) >> 10)));
    einheit(static_cast<char16_t>(0xDC00 + ((cp - 0x10000) & 0x3FF)));
  } else {
    einheit(static_cast<char16_t>(cp));
  }
}

// A text of about n characters; `lang`: lines of hundreds of characters
// with few blanks, else short lines.
Datei Zufallstext(std::mt19937& zufall, const Paarsatz& satz, Kodierung k, size_t n, bool lang) {
  Datei d;
  if (k == Kodierung::Utf8Marke) d.bytes = {0xEF, 0xBB, 0xBF};
  if (k == Kodierung::Utf16LE) d.bytes = {0xFF, 0xFE};
  if (k == Kodierung::Utf16BE) d.bytes = {0xFE, 0xFF};
  const char32_t andere[] = {U'a', U'b', U'\x00E4', U'\x1D11E', U'\t'};
  for (size_t i = 0; i < n; ++i) {
    const unsigned w = zufall() % 100;
    if (w < 30) {
      const Paar& p = satz[zufall() % satz.anzahl];
      Anhaengen(zufall() % 2 ? p.auf : p.zu, k, d);
    } else if (w < (lang ? 31u : 38u)) {
      const char* enden[] = {"\n", "\r\n", "\r"};
      for (const char* e = enden[zufall() % 3]; *e; ++e) Anhaengen(static_cast<char32_t>(*e), k, d);
    } else if (w < (lang ? 33u : 50u)) {
      Anhaengen(U' ', k, d);
    } else {
      Anhaengen(andere[zufall() % 5], k, d);
    }
  }
  return d;
}

Paarsatz Satz(std::initializer_list<const char16_t*> paare, bool verschachtelt) {
  Paarsatz s;
  s.anzahl = 0;
  for (const char16_t* p : paare) s.paare[s.anzahl++] = Paar{p[0], p[1]};
  s.verschachtelt = verschachtelt;
  return s;
}

// The stores the checks took (their stacks beyond memory).
int gAblagen = 0;

// The check of the file d in pieces of random sizes, some of them in place.
std::string Pruefen(const Datei& d, const Paarsatz& satz, const Grenzen& g, std::mt19937& zufall) {
  static const Utf8Logkodierer log;
  Feldsenke senke;
  Speichernachleser leser(d.bytes.data(), d.bytes.size());
  Pruefer p(satz, Systemcodepage::Utf8(), log, senke, &leser, g);
  std::vector<uint8_t> mitRand(d.bytes);
  mitRand.resize(d.bytes.size() + grenzen::kVorortRand);
  for (size_t i = 0; i < d.bytes.size();) {
    const size_t n = std::min<size_t>(d.bytes.size() - i, 1 + zufall() % 300);
    if (zufall() % 2)
      p.UebernehmenVorort(mitRand.data() + i, n);
    else
      p.Uebernehmen(mitRand.data() + i, n);
    i += n;
  }
  p.Abschliessen();
  EXPECT_EQ(p.Befunde(), static_cast<uint64_t>(std::count(senke.text.begin(), senke.text.end(), '\n')));
  gAblagen += senke.ablagen;
  return senke.text;
}

struct Satzfall {
  const char* name;
  Paarsatz satz;
};

class SatzGegenModell : public ::testing::TestWithParam<Grenzsatz> {};

TEST_P(SatzGegenModell, ZufallstexteInAllenKodierungen) {
  gAblagen = 0;
  const Satzfall faelle[] = {
      {"drei geschachtelt", Satz({u"()", u"[]", u"{}"}, true)},
      {"drei einzeln", Satz({u"()", u"[]", u"{}"}, false)},
      {"mit gleichen Zeichen geschachtelt", Satz({u"()", u"\"\""}, true)},
      {"mit gleichen Zeichen einzeln", Satz({u"\"\"", u"<>"}, false)},
      {"eines geschachtelt", Satz({u"<>"}, true)},
      {"nicht ASCII geschachtelt", Satz({u"\x00AB\x00BB", u"()"}, true)},
      {"nicht ASCII einzeln", Satz({u"()", u"\x2039\x203A"}, false)},
  };
  const Kodierung kodierungen[] = {Kodierung::Utf8, Kodierung::Utf8Marke, Kodierung::Utf16LE,
                                   Kodierung::Utf16BE};
  std::mt19937 zufall(4711);
  for (const Satzfall& f : faelle)
    for (Kodierung k : kodierungen)
      for (int runde = 0; runde < 12; ++runde) {
        const size_t n = runde < 4 ? zufall() % 40 : 200 + zufall() % 3000;
        const Datei d = Zufallstext(zufall, f.satz, k, n, runde % 3 == 2);
        const std::string erwartet = Modell(d.einheiten, f.satz);
        const std::string bekommen = Pruefen(d, f.satz, GetParam().g, zufall);
        ASSERT_EQ(bekommen, erwartet) << f.name << ", Kodierung " << static_cast<int>(k)
                                      << ", Runde " << runde;
      }
  // Under tiny limits the nested stacks went beyond memory.
  if (GetParam().g.offene < 16) {
    EXPECT_GT(gAblagen, 20);
  }
}

INSTANTIATE_TEST_SUITE_P(Grenzen, SatzGegenModell, ::testing::ValuesIn(kGrenzsaetze),
                         GrenzsatzName());

// A closing character that closes an outer pair reports the pairs inside it
// at their own places, before itself, also when they stand lines before it
// and when an earlier finding of its line still waits for its excerpt.
TEST(Satzabtaster, UngeschlossenVorDemEndezeichenUndNachFruehererZeile) {
  const Paarsatz satz = Satz({u"()", u"[]", u"{}"}, true);
  Datei d;
  for (char c : std::string("( [\n} [ x ) ]"))
    Anhaengen(static_cast<char32_t>(static_cast<unsigned char>(c)), Kodierung::Utf8, d);
  std::mt19937 zufall(1);
  EXPECT_EQ(Pruefen(d, satz, Grenzen(), zufall),
            "falsch 2 1 1 1 4 - -\n"
            "ungeschlossen 1 1 0 3 2 0 1\n"
            "ungeschlossen 1 1 1 3 6 0 1\n"
            "falsch 0 1 1 7 10 - -\n"
            "zu 1 1 1 9 12 - -\n");
}

// The units of a set of pairs by every block method the processor offers,
// as the plain loop finds them: random units, some of them the ones looked
// for, for 1 to kSatzeinheiten of them (units above 0xFF and with the sign
// bit of a byte or a UTF-16 unit included).
template <class E>
void SatzmaskenVergleichen(Verfahren v, std::mt19937& z) {
  const Verfahrenstabelle* tabelle = &kSkalar;
  for (const Verfahrenstabelle* t : {&kSkalar
#if defined(__x86_64__) || defined(__i386__)
                                     , &kSse2, &kAvx2, &kAvx512
#endif
#if defined(__aarch64__)
                                     , &kNeon
#endif
       })
    if (t->verfahren == v) tabelle = t;
  const SatzFn<E> fn = tabelle->Fuer<E>().satz;
  for (int runde = 0; runde < 200; ++runde) {
    const size_t anzahl = 1 + z() % kSatzeinheiten;
    E gesucht[kSatzeinheiten];
    for (size_t k = 0; k < anzahl; ++k)
      gesucht[k] = static_cast<E>(z() % 3 == 0 ? z() % 0x20 : sizeof(E) == 1 ? z() : z() % 0x10000);
    const size_t bloecke = 1 + z() % 5;
    std::vector<E> u(64 * bloecke);
    for (E& c : u) c = z() % 4 == 0 ? gesucht[z() % anzahl] : static_cast<E>(z());
    std::vector<uint64_t> erwartet(bloecke), bekommen(bloecke, 0x5555);
    SatzSkalar<E>(u.data(), bloecke, gesucht, anzahl, erwartet.data());
    fn(u.data(), bloecke, gesucht, anzahl, bekommen.data());
    ASSERT_EQ(bekommen, erwartet) << "Verfahren " << static_cast<int>(v) << ", " << anzahl
                                  << " gesucht, Einheit " << sizeof(E);
    // Each of them apart, in the first block.
    std::vector<uint64_t> einzelnErwartet(anzahl), einzelnBekommen(anzahl, 0x5555);
    EinzelnSkalar<E>(u.data(), gesucht, anzahl, einzelnErwartet.data());
    tabelle->Fuer<E>().einzeln(u.data(), gesucht, anzahl, einzelnBekommen.data());
    ASSERT_EQ(einzelnBekommen, einzelnErwartet) << "Verfahren " << static_cast<int>(v);
  }
}

TEST(Satzabtaster, MaskenJedesVerfahrens) {
  std::mt19937 z(5);
  for (Verfahren v : VerfuegbareVerfahren()) {
    SatzmaskenVergleichen<uint8_t>(v, z);
    SatzmaskenVergleichen<char16_t>(v, z);
  }
}

}  // namespace
}  // namespace zk
