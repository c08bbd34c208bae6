// The check of an opened file as both forms run it (PruefeDatei): the same
// log as a Pruefer fed the whole file, in one go and in pieces; the early
// stop once the sink is full; and a file that changed while it was read,
// also one that grew after the U+0000 that ends its text, where no read
// reaches its end but the last one the check makes for that.
#include "Dateipruefung.h"

#include <gtest/gtest.h>

#include <string>

#include "../Plattform/Zeichensatz.h"
#include "../Pruefung/Pruefer.h"
#include "../ZkUtils/ZkFehler.h"
#include "Testhilfen.h"

namespace zk {
namespace {

// A file in memory: `inhalt` when it was opened (its size then is
// Groesse()), and `danach` appended since. As a file of the platform does,
// a read that reaches its end, and Unveraendert, tell that it changed.
class Testdatei : public plattform::Lesedatei {
 public:
  Testdatei(std::string inhalt, std::string danach = std::string())
      : FGroesse(inhalt.size()), FJetzt(std::move(inhalt) + danach) {}
  size_t Lies(uint8_t* ziel, size_t n) override {
    const size_t k = LiesAb(FPos, ziel, n);
    FPos += k;
    gelesen += k;
    return k;
  }
  size_t LiesAb(uint64_t versatz, uint8_t* ziel, size_t n) override {
    if (versatz >= FJetzt.size()) {
      Unveraendert();
      return 0;
    }
    const size_t k = std::min<size_t>(n, FJetzt.size() - static_cast<size_t>(versatz));
    std::memcpy(ziel, FJetzt.data() + versatz, k);
    if (k < n) Unveraendert();
    return k;
  }
  uint64_t Groesse() const override { return FGroesse; }
  void Unveraendert() const override {
    if (FJetzt.size() != FGroesse) throw EDateiVeraendert();
  }
  uint64_t gelesen = 0;  // by Lies

 private:
  const uint64_t FGroesse;
  const std::string FJetzt;
  uint64_t FPos = 0;
};

// A sink full once it took `platz` bytes.
class Begrenzt : public Befundsenke {
 public:
  explicit Begrenzt(size_t platz) : FPlatz(platz) {}
  void Anhaengen(const std::string& zeilen) override { bytes += zeilen; }
  bool Voll() const override { return bytes.size() >= FPlatz; }
  std::string bytes;

 private:
  size_t FPlatz;
};

// Lines of words with findings, up to n bytes.
std::string Zeilen(size_t n) {
  std::string s;
  for (int i = 0; s.size() < n; ++i) s += i % 3 == 0 ? "a -> b <c\n" : "<d> e\r\n";
  return s.substr(0, n);
}

// The log of a Pruefer fed all of `bytes`.
std::string Log(const std::string& bytes, char16_t auf, char16_t zu) {
  Speichernachleser leser(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
  Sammler sammler;
  Pruefer p(auf, zu, plattform::Codepage(), plattform::LogKodierung(), sammler, &leser);
  p.Uebernehmen(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
  p.Abschliessen();
  return sammler.FBytes;
}

TEST(Dateipruefung, WieDerPruefer) {
  const std::string gross = Zeilen(6 << 20);  // in pieces on more than one thread
  const struct {
    const char* name;
    std::string bytes;
    bool fehlerhaft;
  } faelle[] = {
      {"leer", "", false},
      {"richtig", "<a> b\n<c>", false},
      {"Funde", "a > b\n<c <d\n", true},
      {"offen am Ende", "x <y", true},
      {"UTF-16", std::string("\xFF\xFE<\0<\0", 6), true},
      {"U+0000", std::string("a < b\0 > >", 10), true},
      {"groß", gross, true},
  };
  for (const auto& f : faelle) {
    for (unsigned prozessoren : {1u, 4u}) {
      SCOPED_TRACE(std::string(f.name) + ", " + std::to_string(prozessoren));
      Testdatei datei(f.bytes);
      Dateinachleser nachleser(datei);
      Sammler sammler;
      uint64_t gemeldet = 0;
      const Pruefergebnis e = PruefeDatei(datei, nachleser, u'<', u'>', sammler, prozessoren,
                                          [&](uint64_t n) { gemeldet += n; });
      EXPECT_EQ(e.fehlerhaft, f.fehlerhaft);
      EXPECT_TRUE(e.vollstaendig);
      EXPECT_TRUE(sammler.FBytes == Log(f.bytes, u'<', u'>'));
      EXPECT_LE(gemeldet, f.bytes.size());
      if (prozessoren == 1) {
        EXPECT_EQ(gemeldet, datei.gelesen);
      }
    }
  }
}

// With frueherSchluss the check in one go stops once the sink is full: the
// result says so, and the rest of the file is not read.
TEST(Dateipruefung, FruehesEnde) {
  const std::string bytes = Zeilen(1 << 20);
  Testdatei datei(bytes);
  Dateinachleser nachleser(datei);
  Begrenzt senke(1);
  const Pruefergebnis e = PruefeDatei(datei, nachleser, u'<', u'>', senke, 1, [](uint64_t) {},
                                      true, Grenzen().HappenBis(4096));
  EXPECT_TRUE(e.fehlerhaft);
  EXPECT_FALSE(e.vollstaendig);
  EXPECT_LT(datei.gelesen, bytes.size() / 2);
  EXPECT_FALSE(senke.bytes.empty());
}

// A file that grew while it was checked is not loaded, in one go and in
// pieces, also when a U+0000 ends its text long before its end: then the
// check reads no further but asks the file (Lesedatei::Unveraendert, in
// pieces a read at its end).
TEST(Dateipruefung, VeraenderteDatei) {
  const std::string vorn = Zeilen(1 << 20);
  const std::string hinten = Zeilen(5 << 20);
  const struct {
    const char* name;
    std::string bytes;
  } faelle[] = {
      {"ohne U+0000", vorn + hinten},
      {"mit U+0000", vorn + std::string(1, '\0') + hinten},
  };
  for (const auto& f : faelle) {
    for (unsigned prozessoren : {1u, 4u}) {
      for (bool gewachsen : {false, true}) {
        SCOPED_TRACE(std::string(f.name) + ", " + std::to_string(prozessoren) +
                     (gewachsen ? ", gewachsen" : ""));
        Testdatei datei(f.bytes, gewachsen ? "x>\n" : "");
        Dateinachleser nachleser(datei);
        Sammler sammler;
        auto pruefen = [&] {
          PruefeDatei(datei, nachleser, u'<', u'>', sammler, prozessoren, [](uint64_t) {});
        };
        if (gewachsen)
          EXPECT_THROW(pruefen(), EDateiVeraendert);
        else
          EXPECT_NO_THROW(pruefen());
      }
    }
  }
}

// A text with the UTF-8 mark and an invalid byte far after its first
// findings cannot be loaded: a sink that hands its lines on at once gets
// none of them, on one thread as in pieces; one that keeps them to the end
// learns it from the check all the same.
TEST(Dateipruefung, UngueltigesUtf8VorDemErstenFund) {
  class Sofortsenke : public Sammler {
   public:
    bool Sofort() const override { return true; }
  };
  const std::string bytes = "\xEF\xBB\xBF" + Zeilen(6 << 20) + "\xFF";
  for (unsigned prozessoren : {1u, 4u}) {
    SCOPED_TRACE(prozessoren);
    {
      Testdatei datei(bytes);
      Dateinachleser nachleser(datei);
      Sofortsenke sofort;
      EXPECT_THROW(PruefeDatei(datei, nachleser, u'<', u'>', sofort, prozessoren, [](uint64_t) {}),
                   EUngueltigeZeichen);
      EXPECT_EQ(sofort.FBytes, "");
    }
    Testdatei datei(bytes);
    Dateinachleser nachleser(datei);
    Sammler behalten;
    EXPECT_THROW(PruefeDatei(datei, nachleser, u'<', u'>', behalten, prozessoren, [](uint64_t) {}),
                 EUngueltigeZeichen);
  }
}

}  // namespace
}  // namespace zk
