// The findings kept in memory and, beyond the limit, in a temporary file.
#include "Befundspeicher.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace zk {
namespace {

// A temporary file in memory that hands its bytes back in small pieces.
class Speicherdatei : public plattform::Zwischendatei {
 public:
  explicit Speicherdatei(std::string& inhalt) : FInhalt(inhalt) {}
  void Schreibe(const char* daten, size_t n) override { FInhalt.append(daten, n); }
  size_t LiesAbAnfang(char* ziel, size_t n, bool anfang) override {
    if (anfang) FPos = 0;
    size_t k = std::min({n, FInhalt.size() - FPos, size_t{5}});
    std::copy(FInhalt.data() + FPos, FInhalt.data() + FPos + k, ziel);
    FPos += k;
    return k;
  }

 private:
  std::string& FInhalt;
  size_t FPos = 0;
};

std::string Zeile(int i) { return "Zeile " + std::to_string(i) + ", Spalte 1: x\r\n"; }

TEST(Befundspeicher, AuslagerungBehaeltDieReihenfolge) {
  for (size_t grenze : {1, 10, 64, 100000}) {
    SCOPED_TRACE(grenze);
    std::string datei;
    int erzeugt = 0;
    Befundspeicher speicher(
        [&] {
          ++erzeugt;
          return std::unique_ptr<plattform::Zwischendatei>(new Speicherdatei(datei));
        },
        grenze);
    std::string erwartet;
    for (int i = 1; i <= 200; ++i) {
      std::string z = i % 3 == 0 ? Zeile(i) + Zeile(-i) : Zeile(i);  // one call may bring more
      speicher.Anhaengen(z);
      erwartet += z;
    }
    // Beyond the limit, less than the limit stays in memory.
    EXPECT_EQ(erzeugt, grenze < erwartet.size() ? 1 : 0);
    EXPECT_LT(erwartet.size() - datei.size(), grenze);

    std::string aus;
    size_t teile = 0;
    speicher.Ausgeben([&](const char* p, size_t n) {
      EXPECT_GT(n, 0u);
      aus.append(p, n);
      ++teile;
    });
    EXPECT_EQ(aus, erwartet);
    // Handing out twice gives the same bytes (the file is read from its start).
    std::string nochmal;
    speicher.Ausgeben([&](const char* p, size_t n) { nochmal.append(p, n); });
    EXPECT_EQ(nochmal, erwartet);
  }
}

TEST(Befundspeicher, LeerGibtNichtsAus) {
  bool erzeugt = false;
  Befundspeicher speicher([&] {
    erzeugt = true;
    return std::unique_ptr<plattform::Zwischendatei>();
  });
  size_t aufrufe = 0;
  speicher.Ausgeben([&](const char*, size_t) { ++aufrufe; });
  EXPECT_EQ(aufrufe, 0u);
  EXPECT_FALSE(erzeugt);
}

}  // namespace
}  // namespace zk
