// The excerpt builder's two ways alone, without the block scan: a line goes
// into a line buffer, its findings (by the pair rule, counted here plainly)
// wait in the builder, and the way in memory (Kurzauszuege) or the streamed
// way (Langauszuege, fed in small pieces and cut short as the scan would,
// with the file read again) writes their log lines. Both must write the
// lines written out by hand below, and the same lines on long generated
// lines with many findings, where the streamed way makes groups.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "Kurzauszuege.h"
#include "Langauszuege.h"
#include "Testhilfen.h"

namespace zk {
namespace {

const Utf8Logkodierer kLog;

// The findings of a line by the pair rule: an opening character while a
// pair is open, a closing one while none is.
template <class E>
std::vector<Offen> Funde(const std::basic_string<E>& zeile, E auf, E zu) {
  std::vector<Offen> f;
  bool offen = false;
  for (size_t i = 0; i < zeile.size(); ++i) {
    const E c = zeile[i];
    if (c == auf) {
      if (offen) f.push_back(Offen{i, true});
      offen = true;
    } else if (c == zu) {
      if (!offen) f.push_back(Offen{i, false});
      offen = false;
    }
  }
  return f;
}

// The stages of the excerpt builder over one line, whose units are also the
// file (read again by `leser`).
template <class E>
struct Stufen {
  Stufen(const std::basic_string<E>& z, const std::string& datei, size_t happen, size_t kappe,
         size_t warten)
      : zeile(z),
        leser(reinterpret_cast<const uint8_t*>(datei.data()), datei.size()),
        aus(u'<', u'>', kLog, senke),
        puffer(happen),
        bau(E('<'), E('>'), aus, puffer, karte),
        kurz(bau),
        lang(bau, kappe, warten) {
    aus.Quelle(sizeof(E) == 1, nullptr);
    aus.Nachlesen(&leser, sizeof(E) == 1 ? Logzeilen::Nachart::Bytes : Logzeilen::Nachart::Utf16LE,
                  Grenzen().kappe);
    karte.Nachlesbar(0, sizeof(E));
  }

  // Units [von, bis) of the line into the buffer, their findings waiting.
  void Hinzu(size_t von, size_t bis) {
    size_t platz;
    E* q = puffer.Platz(platz, [](size_t, size_t, uint64_t) {});
    ASSERT_LE(bis - von, platz);
    std::copy(zeile.begin() + von, zeile.begin() + bis, q);
    const uint64_t erste = puffer.basis + puffer.ende;
    puffer.ende += bis - von;
    puffer.pos = puffer.ende;
    for (const Offen& o : Funde(zeile, E('<'), E('>')))
      if (o.pos >= erste && o.pos < erste + (bis - von))
        bau.Vormerken(static_cast<size_t>(o.pos - puffer.Stelle(0)), o.aufZeichen);
  }

  // The line all at once, in memory.
  std::string ImSpeicher(uint64_t nummer) {
    Hinzu(0, zeile.size());
    if (bau.anzahl > 0) kurz.Beenden(puffer.Zeile(), puffer.ende - puffer.anfang, nummer);
    aus.Abgeben();
    return senke.FBytes;
  }

  // The line in pieces of `schritt` units, followed after each.
  std::string Gestreamt(uint64_t nummer, size_t schritt) {
    for (size_t von = 0; von < zeile.size(); von += schritt) {
      Hinzu(von, std::min(zeile.size(), von + schritt));
      puffer.anfang += lang.Kuerzen(puffer.Zeile(), puffer.pos - puffer.anfang, nummer);
      EXPECT_TRUE(lang.Aktiv());
    }
    lang.Abschliessen(puffer.Zeile(), puffer.ende - puffer.anfang, nummer);
    aus.Abgeben();
    return senke.FBytes;
  }

  std::basic_string<E> zeile;
  Speichernachleser leser;
  Sammler senke;
  Logzeilen aus;
  Zeilenpuffer<E> puffer;
  Bytekarte karte;
  Auszugsbau<E> bau;
  Kurzauszuege<E> kurz;
  Langauszuege<E> lang;
};

std::string Datei(const std::basic_string<uint8_t>& b) { return std::string(b.begin(), b.end()); }
std::string Datei(const std::u16string& u) {
  std::string b;
  for (char16_t c : u) b += static_cast<char>(c & 0xFF), b += static_cast<char>(c >> 8);
  return b;
}

// The line kept whole in memory, and streamed in pieces of 3 and 16 units
// with a small cap (the file read again) and groups beyond two findings.
template <class E>
void AlleWege(const std::basic_string<E>& zeile, uint64_t nummer, const std::string& erwartet) {
  const std::string datei = Datei(zeile);
  {
    Stufen<E> s(zeile, datei, zeile.size() + 1, 1 << 20, 1 << 20);
    EXPECT_EQ(s.ImSpeicher(nummer), erwartet) << "im Speicher";
  }
  for (size_t schritt : {3, 16}) {
    for (size_t kappe : {size_t{24}, size_t{1} << 20}) {
      Stufen<E> s(zeile, datei, schritt, kappe, 2);
      EXPECT_EQ(s.Gestreamt(nummer, schritt), erwartet)
          << "gestreamt, Schritt " << schritt << ", Kappe " << kappe;
      EXPECT_FALSE(s.leser.ausserhalb);
    }
  }
}

std::string Woerter(int von, int bis, int mit, const char* dazu) {
  std::string s;
  for (int k = von; k < bis; ++k) {
    char w[16];
    std::snprintf(w, sizeof w, "w%03d", k);
    s += w;
    if (k == mit) s += dazu;
    if (k + 1 < bis) s += ' ';
  }
  return s;
}

struct Fall {
  const char* name;
  std::string zeile;  // UTF-8
  uint64_t nummer;    // 0-based
  std::string log;
};

TEST(Auszuege, VonZweiWortanfaengenDavorBisZumFuenftenDanach) {
  const std::string mitte = "\" statt \"";
  const Fall faelle[] = {
      {"ein Befund", "eins zwei drei vier> fuenf sechs sieben acht neun", 0,
       "Zeile 1, Spalte 20: \">\" statt \"<\" gefunden: \"drei vier> fuenf sechs sieben\"\r\n"},
      {"zwei Befunde, beide Arten", "a> b< c< d", 41,
       "Zeile 42, Spalte 2: \">\" statt \"<\" gefunden: \"a> b< c< d\"\r\n"
       "Zeile 42, Spalte 8: \"<\" statt \">\" gefunden: \"b< c< d\"\r\n"},
      {"Spalte nach Umlauten", "\xC3\xA4 \xC3\xB6 <<", 0,
       "Zeile 1, Spalte 6: \"<\" statt \">\" gefunden: \"\xC3\xB6 <<\"\r\n"},
      {"Blanks am Rand", "   x   >   y   ", 0,
       "Zeile 1, Spalte 8: \">\" statt \"<\" gefunden: \"x   >   y\"\r\n"},
      {"weit hinten in einer langen Zeile", Woerter(0, 100, 70, ">"), 0,
       "Zeile 1, Spalte 355: \">\" statt \"<\" gefunden: \"w069 w070> w071 w072 w073\"\r\n"},
      {"weit hinten nach einem Umlaut", "\xC3\xBC " + Woerter(0, 100, 70, ">"), 0,
       "Zeile 1, Spalte 357: \">\" statt \"<\" gefunden: \"w069 w070> w071 w072 w073\"\r\n"},
      {"am Ende einer langen Zeile", Woerter(0, 30, 29, "<<"), 6,
       "Zeile 7, Spalte 151: \"<\" statt \">\" gefunden: \"w028 w029<<\"\r\n"},
  };
  for (const Fall& f : faelle) {
    SCOPED_TRACE(f.name);
    AlleWege<uint8_t>(std::basic_string<uint8_t>(f.zeile.begin(), f.zeile.end()), f.nummer, f.log);
    Text u;
    Utf8NachUtf16(reinterpret_cast<const uint8_t*>(f.zeile.data()), f.zeile.size(), u);
    AlleWege<char16_t>(u, f.nummer, f.log);
  }
}

// Long lines of many findings, many of them with the same excerpt (a long
// word of pair characters), and long runs of blanks: the streamed way
// writes what the way in memory writes.
TEST(Auszuege, GestreamtWieImSpeicher) {
  std::mt19937 zufall(23);
  for (int runde = 0; runde < 40; ++runde) {
    SCOPED_TRACE(runde);
    std::string zeile;
    const size_t laenge = 50 + zufall() % 900;
    while (zeile.size() < laenge) {
      switch (zufall() % 8) {
        case 0: zeile += std::string(1 + zufall() % 40, '>'); break;
        case 1: zeile += std::string(1 + zufall() % 30, ' '); break;
        case 2: zeile += "<a"; break;
        case 3: zeile += "\xC3\xBC"; break;
        default: zeile += std::string(1, static_cast<char>('a' + zufall() % 26)) + " "; break;
      }
    }
    const std::basic_string<uint8_t> z(zeile.begin(), zeile.end());
    Stufen<uint8_t> speicher(z, zeile, z.size() + 1, 1 << 20, 1 << 20);
    const std::string erwartet = speicher.ImSpeicher(runde);
    ASSERT_FALSE(erwartet.empty());
    const size_t schritt = 1 + zufall() % 40;
    for (size_t kappe : {size_t{16}, size_t{100}}) {
      Stufen<uint8_t> s(z, zeile, schritt, kappe, 1 + zufall() % 4);
      EXPECT_EQ(s.Gestreamt(runde, schritt), erwartet) << "Kappe " << kappe << ": " << zeile;
    }
  }
}

}  // namespace
}  // namespace zk
