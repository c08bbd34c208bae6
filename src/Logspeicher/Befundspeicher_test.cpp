// The findings kept in memory and, beyond the limit, in a temporary file.
#include "Befundspeicher.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>

#include "../ZkUtils/ZkFehler.h"
#include "Testhilfen.h"

namespace zk {
namespace {

std::string Zeile(int i) { return "Zeile " + std::to_string(i) + ", Spalte 1: x\r\n"; }

TEST(Befundspeicher, AuslagerungBehaeltDieReihenfolge) {
  for (size_t grenze : {1, 10, 64, 100000}) {
    SCOPED_TRACE(grenze);
    std::string datei;
    int erzeugt = 0;
    Befundspeicher speicher(
        [&] {
          ++erzeugt;
          return std::unique_ptr<plattform::Zwischendatei>(
              new Speicherdatei(datei, Speicherdatei::kUnbegrenzt, 5));  // small pieces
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


// A failing temporary file keeps the beginning of the log: the lines after
// the failure are dropped without a failure of their own, and handing out
// gives exactly that beginning, then the failure.
TEST(Befundspeicher, VolleAuslagerungGibtDenAnfangUndDannDenFehler) {
  std::string erwartet;
  for (int i = 1; i <= 300; ++i) erwartet += Zeile(i);
  for (size_t platz : {size_t{0}, size_t{1}, size_t{1000}, erwartet.size() - 1}) {
    SCOPED_TRACE(platz);
    std::string datei;
    Befundspeicher speicher(
        [&] { return std::unique_ptr<plattform::Zwischendatei>(new Speicherdatei(datei, platz)); },
        64);
    bool vollGesehen = false;
    for (int i = 1; i <= 300; ++i) {
      EXPECT_NO_THROW(speicher.Anhaengen(Zeile(i)));
      // Full from the failure on, and then for good.
      EXPECT_TRUE(speicher.Voll() || !vollGesehen);
      vollGesehen = speicher.Voll();
    }
    EXPECT_TRUE(speicher.Voll());
    std::string aus;
    EXPECT_THROW(speicher.Ausgeben([&](const char* p, size_t n) { aus.append(p, n); }),
                 ESpeicherfehler);
    EXPECT_EQ(aus, erwartet.substr(0, platz));
  }
}

// Putting the temporary file in place first hands it what is still in
// memory; where memory held everything, the file is made for it then.
// Where it cannot be put in place, nothing is lost for the copy.
TEST(Befundspeicher, EinsetzenMitDemRestAusDemSpeicher) {
  for (size_t grenze : {size_t{100}, size_t{1} << 20}) {
    for (bool einsetzbar : {true, false}) {
      SCOPED_TRACE(testing::Message() << grenze << " " << einsetzbar);
      std::string datei;
      Speicherdatei* d = nullptr;
      Befundspeicher speicher(
          [&] {
            d = new Speicherdatei(datei, size_t{1} << 20);
            d->einsetzbar = einsetzbar;
            return std::unique_ptr<plattform::Zwischendatei>(d);
          },
          grenze);
      std::string erwartet;
      for (int i = 1; i <= 50; ++i) {
        speicher.Anhaengen(Zeile(i));
        erwartet += Zeile(i);
      }
      EXPECT_EQ(d != nullptr, grenze < erwartet.size());
      EXPECT_EQ(speicher.Einsetzen(u"p.log"), einsetzbar);
      ASSERT_NE(d, nullptr);
      EXPECT_EQ(d->eingesetzt, u"p.log");
      EXPECT_EQ(datei, erwartet);
      std::string aus;
      speicher.Ausgeben([&](const char* p, size_t n) { aus.append(p, n); });
      EXPECT_EQ(aus, erwartet);
      // Freed, it holds nothing more.
      speicher.Freigeben();
      aus.clear();
      speicher.Ausgeben([&](const char* p, size_t n) { aus.append(p, n); });
      EXPECT_EQ(aus, "");
    }
  }
  // Without a temporary file there is nothing to put in place, and the
  // copy has everything.
  Befundspeicher klein([] { return std::unique_ptr<plattform::Zwischendatei>(); });
  klein.Anhaengen(Zeile(1));
  EXPECT_FALSE(klein.Einsetzen(u"p.log"));
  std::string aus;
  klein.Ausgeben([&](const char* p, size_t n) { aus.append(p, n); });
  EXPECT_EQ(aus, Zeile(1));
}

// A temporary file that cannot be made: memory keeps the lines it had, the
// later ones are dropped, and the failure comes with the output.
TEST(Befundspeicher, AuslagerungNichtMoeglich) {
  Befundspeicher speicher([]() -> std::unique_ptr<plattform::Zwischendatei> {
    throw ESpeicherfehler(u"kein Platz");
  }, 100);
  std::string erwartet;
  for (int i = 1; i <= 50; ++i) {
    EXPECT_NO_THROW(speicher.Anhaengen(Zeile(i)));
    if (erwartet.size() < 100) erwartet += Zeile(i);
  }
  EXPECT_FALSE(speicher.Einsetzen(u"p.log"));
  std::string aus;
  EXPECT_THROW(speicher.Ausgeben([&](const char* p, size_t n) { aus.append(p, n); }),
               ESpeicherfehler);
  EXPECT_EQ(aus, erwartet);
}

// The log keeps the failure of its own file (ESpeicherfehler) to report it
// when the log is saved, with what memory holds; a failure of another kind
// raised on the way is no failure of the log and passes on at once.
TEST(Befundspeicher, NurDerFehlerDesLogsBleibt) {
  const struct {
    const char* name;
    std::function<void()> wirf;
    bool behalten;
    std::string klasse;  // of what passes on
  } faelle[] = {
      {"Speicherfehler", [] { throw ESpeicherfehler(u"kein Platz"); }, true, ""},
      {"Ladefehler", [] { throw ELadefehler(u"verändert"); }, false, ELadefehler(u"").Klasse()},
      {"E/A-Fehler", [] { throw EInOutError(5); }, false, EInOutError(5).Klasse()},
  };
  for (const auto& f : faelle) {
    SCOPED_TRACE(f.name);
    Befundspeicher speicher(
        [&]() -> std::unique_ptr<plattform::Zwischendatei> {
          f.wirf();
          return nullptr;
        },
        10);
    if (!f.behalten) {
      try {
        speicher.Anhaengen(Zeile(1));
        ADD_FAILURE() << "kept";
      } catch (const ESpeicherfehler&) {
        ADD_FAILURE() << "taken for the log's failure";
      } catch (const EZkFehler& e) {
        EXPECT_EQ(e.Klasse(), f.klasse);
      }
      continue;
    }
    EXPECT_NO_THROW(speicher.Anhaengen(Zeile(1)));
    std::string aus;
    EXPECT_THROW(speicher.Ausgeben([&](const char* p, size_t n) { aus.append(p, n); }),
                 ESpeicherfehler);
    EXPECT_EQ(aus, Zeile(1));
  }
}

}  // namespace
}  // namespace zk
