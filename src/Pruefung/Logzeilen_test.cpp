// The formatter alone: findings as values (Befund) with their units go in,
// the log's bytes come out. The expected lines are written out by hand, or
// with the thousands separator put in by the test's own helper.
#include "Logzeilen.h"
#include "Grenzen.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Testhilfen.h"

namespace zk {
namespace {

const Utf8Logkodierer kUtf8Log;

// A printer that shows the parts it is given.
class Teildruck : public Befunddruck {
 public:
  void Kopf(const Befund& b, std::string& aus) const override {
    aus += "[" + std::to_string(b.zeile) + " " + std::to_string(b.spalte) + " " +
           std::to_string(b.anzeige) + " " + std::to_string(b.versatz) +
           (b.aufZeichen ? " auf]" : " zu]");
  }
  void Auszug(const char* p, size_t n, std::string& aus) const override {
    aus += "(" + std::string(p, n) + ")";
  }
  void Schluss(std::string& aus) const override { aus += ";"; }
  void Offen(const Offenort& ort, std::string& aus) const override {
    aus += "{" + std::to_string(ort.zeile) + " " + std::to_string(ort.anzeige) + " " +
           std::to_string(ort.versatz) + "}";
  }
};

class Senke : public Befundsenke {
 public:
  explicit Senke(const Befunddruck* druck = nullptr, size_t platz = ~size_t{0})
      : FDruck(druck), FPlatz(platz) {}
  void Anhaengen(const std::string& zeilen) override {
    bytes += zeilen.substr(0, FPlatz - std::min(FPlatz, bytes.size()));
  }
  bool Voll() const override { return bytes.size() >= FPlatz; }
  const Befunddruck* Druck() const override { return FDruck; }
  std::string bytes;

 private:
  const Befunddruck* FDruck;
  size_t FPlatz;
};

Befund Fund(uint64_t zeile, uint64_t spalte, uint64_t von, uint64_t bis, bool auf = false) {
  return Befund{zeile, spalte, Befund::kKeinVersatz, von, bis, auf, false, false};
}

// The units of a test, with the bytes after them that the copies may read.
std::string MitRand(const std::string& s) { return s + std::string(Logzeilen::kNachlesen, '#'); }

struct Fall {
  const char* name;
  std::string einheiten;  // bytes of a UTF-8 text
  Befund befund;
  std::string zeile;  // the log line without CR LF
};

TEST(Logzeilen, EinBefundEineZeile) {
  const std::string lang(300, 'x');
  const Fall faelle[] = {
      {"kurz", "a b>c d", Fund(0, 4, 0, 7),
       "Zeile 1, Spalte 4: \">\" statt \"<\" gefunden: \"a b>c d\""},
      {"öffnend", "x<y", Fund(4, 2, 0, 3, true),
       "Zeile 5, Spalte 2: \"<\" statt \">\" gefunden: \"x<y\""},
      {"Teil der Einheiten", "ab<cd>ef", Fund(0, 3, 2, 5),
       "Zeile 1, Spalte 3: \">\" statt \"<\" gefunden: \"<cd\""},
      {"beschnitten", " \t x> y \r\x01", Fund(0, 5, 0, 10),
       "Zeile 1, Spalte 5: \">\" statt \"<\" gefunden: \"x> y\""},
      {"nur Blanks", "   ", Fund(0, 1, 0, 3),
       "Zeile 1, Spalte 1: \">\" statt \"<\" gefunden: \"\""},
      {"Tausender", ">", Fund(999, 1234567, 0, 1),
       "Zeile 1.000, Spalte 1.234.567: \">\" statt \"<\" gefunden: \">\""},
      {"UTF-8", "\xC3\xA4>", Fund(0, 2, 0, 3),
       "Zeile 1, Spalte 2: \">\" statt \"<\" gefunden: \"\xC3\xA4>\""},
      {"über kKurz", lang + ">", Fund(0, 301, 0, 301),
       "Zeile 1, Spalte 301: \">\" statt \"<\" gefunden: \"" + lang + ">\""},
  };
  for (const Fall& f : faelle) {
    SCOPED_TRACE(f.name);
    for (bool ascii : {false, true}) {
      bool istAscii = true;
      for (char c : f.einheiten) istAscii = istAscii && static_cast<unsigned char>(c) < 0x80;
      if (ascii && !istAscii) continue;
      Senke senke;
      Logzeilen aus(u'<', u'>', kUtf8Log, senke);
      aus.Quelle(true, nullptr);
      Befund b = f.befund;
      b.ascii = ascii;
      const std::string z = MitRand(f.einheiten);
      aus.Schreiben(b, reinterpret_cast<const uint8_t*>(z.data()));
      aus.Abgeben();
      EXPECT_EQ(senke.bytes, f.zeile + "\r\n") << "ascii " << ascii;
      EXPECT_EQ(aus.Befunde(), 1u);
    }
  }
}

// The line number is counted on in place from one finding to the next: over
// every carry, and back to an earlier line.
std::string Punkte(uint64_t n) {
  std::string s = std::to_string(n);
  for (size_t i = s.size(); i > 3; i -= 3) s.insert(i - 3, ".");
  return s;
}

TEST(Logzeilen, ZeilennummernFortgezaehlt) {
  std::vector<uint64_t> zeilen;
  for (uint64_t z = 0; z < 1100; ++z) zeilen.push_back(z);
  for (uint64_t z : {1100u, 1100u, 5u, 6u, 999999u, 1000000u, 99999999u}) zeilen.push_back(z);
  Senke senke;
  Logzeilen aus(u'<', u'>', kUtf8Log, senke);
  const std::string z = MitRand(">");
  std::string erwartet;
  for (uint64_t zeile : zeilen) {
    aus.Schreiben(Fund(zeile, 1, 0, 1), reinterpret_cast<const uint8_t*>(z.data()));
    erwartet += "Zeile " + Punkte(zeile + 1) + ", Spalte 1: \">\" statt \"<\" gefunden: \">\"\r\n";
  }
  aus.Abgeben();
  EXPECT_EQ(senke.bytes, erwartet);
  EXPECT_EQ(aus.Befunde(), zeilen.size());
}

TEST(Logzeilen, Utf16Einheiten) {
  Senke senke;
  Logzeilen aus(u'<', u'>', kUtf8Log, senke);
  const std::u16string z = u"  \u00E4 \U0001F600> x " + std::u16string(Logzeilen::kNachlesen, u'#');
  aus.Schreiben(Fund(2, 6, 0, 10), z.data());
  const std::u16string a = u"a>b" + std::u16string(Logzeilen::kNachlesen, u'#');
  aus.Schreiben(Fund(2, 2, 0, 3), a.data());
  aus.Abgeben();
  EXPECT_EQ(senke.bytes,
            "Zeile 3, Spalte 6: \">\" statt \"<\" gefunden: \"\xC3\xA4 \xF0\x9F\x98\x80> x\"\r\n"
            "Zeile 3, Spalte 2: \">\" statt \"<\" gefunden: \"a>b\"\r\n");
}

// A sink with a printer of its own: every line by that printer's parts, on
// each of the ways (a short ASCII excerpt, one piece by piece, one read
// again), with the finding's places; the printer wants them (Orte), the
// log's does not.
TEST(Logzeilen, DruckDerSenke) {
  const std::string datei = "x  a>b  y";
  Speichernachleser leser(reinterpret_cast<const uint8_t*>(datei.data()), datei.size());
  const Teildruck druck;
  Senke log, eigen(&druck);
  EXPECT_FALSE(Logzeilen(u'<', u'>', kUtf8Log, log).Orte());
  Logzeilen aus(u'<', u'>', kUtf8Log, eigen);
  EXPECT_TRUE(aus.Orte());
  aus.Quelle(true, nullptr);
  aus.Nachlesen(&leser, Logzeilen::Nachart::Bytes, Grenzen().kappe);
  const std::string z = MitRand(" a>b ");
  Befund b = Fund(0, 3, 0, 5);
  b.versatz = 1234;
  b.anzeige = 9;
  aus.Schreiben(b, reinterpret_cast<const uint8_t*>(z.data()));
  const std::string lang = MitRand(std::string(300, 'y') + "<");  // piece by piece
  b = Fund(1, 301, 0, 301, true);
  b.versatz = 99;
  b.anzeige = 302;
  aus.Schreiben(b, reinterpret_cast<const uint8_t*>(lang.data()));
  b = Fund(2, 5, 1, 7);
  b.nachlesen = true;
  b.versatz = 4;
  b.anzeige = 5;
  aus.Schreiben(b, static_cast<const uint8_t*>(nullptr));
  Offenort o;
  o.bekannt = true;
  o.zeile = 7;
  o.anzeige = 8;
  o.versatz = 9;
  aus.OffenAmEnde(o);
  aus.Abgeben();
  EXPECT_EQ(eigen.bytes, "[0 3 9 1234 zu](a>b);[1 301 302 99 auf](" + std::string(300, 'y') +
                             "<);[2 5 5 4 zu](a>b);{7 8 9}");
  EXPECT_EQ(aus.Befunde(), 3u);
}

// An excerpt read again from the file: the bytes [von, bis), trimmed, in
// the file's encoding.
TEST(Logzeilen, AuszugNachgelesen) {
  struct Nachfall {
    const char* name;
    std::string datei;
    Logzeilen::Nachart art;
    bool utf8;
    uint64_t von, bis;
    std::string auszug;
  };
  const Nachfall faelle[] = {
      {"UTF-8", "xx \t a \xC3\xA4> b  yy", Logzeilen::Nachart::Bytes, true, 2, 14, "a \xC3\xA4> b"},
      {"Einzelbyte 1252", "-\xE4>\x80-", Logzeilen::Nachart::Bytes, false, 1, 4,
       "\xC3\xA4>\xE2\x82\xAC"},
      {"UTF-16 LE", std::string(" \0a\0>\0\xE4\0 \0", 10), Logzeilen::Nachart::Utf16LE, false, 0,
       10, "a>\xC3\xA4"},
      {"UTF-16 BE", std::string("\0 \xD8\x3D\xDE\x00\0>", 8), Logzeilen::Nachart::Utf16BE, false, 0,
       8, "\xF0\x9F\x98\x80>"},
  };
  for (const Nachfall& f : faelle) {
    SCOPED_TRACE(f.name);
    Speichernachleser leser(reinterpret_cast<const uint8_t*>(f.datei.data()), f.datei.size());
    Senke senke;
    Logzeilen aus(u'<', u'>', kUtf8Log, senke);
    aus.Quelle(f.utf8, f.utf8 ? nullptr : &Tabelle1252());
    aus.Nachlesen(&leser, f.art, Grenzen().kappe);
    Befund b = Fund(6, 7, f.von, f.bis);
    b.nachlesen = true;
    aus.Schreiben(b, static_cast<const uint8_t*>(nullptr));
    aus.Abgeben();
    EXPECT_EQ(senke.bytes,
              "Zeile 7, Spalte 7: \">\" statt \"<\" gefunden: \"" + f.auszug + "\"\r\n");
    EXPECT_FALSE(leser.ausserhalb);
  }
}

// Once the sink keeps nothing more, findings are counted, not made.
TEST(Logzeilen, VolleSenkeZaehltNur) {
  Senke senke(nullptr, 10);
  Logzeilen aus(u'<', u'>', kUtf8Log, senke);
  const std::string z = MitRand(">");
  aus.Schreiben(Fund(0, 1, 0, 1), reinterpret_cast<const uint8_t*>(z.data()));
  aus.Abgeben();
  EXPECT_TRUE(aus.Voll());
  for (uint64_t k = 1; k < 5; ++k)
    aus.Schreiben(Fund(k, 1, 0, 1), reinterpret_cast<const uint8_t*>(z.data()));
  aus.Abgeben();
  EXPECT_EQ(senke.bytes, "Zeile 1, S");
  EXPECT_EQ(aus.Befunde(), 5u);
}

}  // namespace
}  // namespace zk
