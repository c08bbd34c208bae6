#include "Ausgabereihe.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "Testhilfen.h"
#include "Vorhalt.h"

namespace zk {
namespace {

// An ordered commit of `fenster` places with its lock and conditions, and
// the sink it hands on to.
struct Reihe {
  explicit Reihe(uint64_t fenster = 8, size_t geparkt = 1u << 20, uint64_t anzahl = 4)
      : reihe(senke, sperre, frei, durch, fenster, geparkt) {
    std::lock_guard<Sperre> l(sperre);
    reihe.Anzahl(anzahl);
  }
  // Piece i is checked with `zeilen` kept, from this thread.
  void Fertig(uint64_t i, const std::string& zeilen, uint64_t befunde = 1,
              bool offenDanach = false) {
    std::optional<Ausgabereihe::Zug> zug = reihe.Versuchen(i);
    std::string z = zeilen;
    reihe.Fertig(i, zug, z, Stueckergebnis{befunde, true, offenDanach, Offenort(), {}});
  }
  bool Wartet(uint64_t i) {
    std::lock_guard<Sperre> l(sperre);
    return reihe.Wartet(i);
  }
  uint64_t Geweckt(uint64_t i) {
    std::lock_guard<Sperre> l(sperre);
    return reihe.Geweckt(i);
  }
  bool Durch() {
    std::lock_guard<Sperre> l(sperre);
    return reihe.Durch();
  }
  Sammler senke;
  Sperre sperre;
  Bedingung frei, durch;
  Ausgabereihe reihe;
};

// A piece's work on a thread of its own; `fertig` once it returned.
class Stueckfaden {
 public:
  template <class F>
  explicit Stueckfaden(F f)
      : FFaden([this, f] {
          f();
          fertig = true;
        }) {}
  ~Stueckfaden() { FFaden.join(); }
  std::atomic<bool> fertig{false};

 private:
  std::thread FFaden;
};

// Until the thread of piece i waits at its place, or its work returned
// (a fault: it did not wait). No time is involved: one of the two comes.
bool WartetDort(Reihe& r, uint64_t i, const Stueckfaden& f) {
  for (;;) {
    if (r.Wartet(i)) return true;
    if (f.fertig) return false;
    std::this_thread::yield();
  }
}

// Whatever order the pieces are done in, their lines reach the sink in
// file order, each once; the findings add up and the state at the end is
// the last piece's.
TEST(Ausgabereihe, DateifolgeInJederReihenfolgeDesFertigwerdens) {
  std::vector<uint64_t> folge{0, 1, 2, 3};
  do {
    SCOPED_TRACE(testing::PrintToString(folge));
    Reihe r;
    for (uint64_t i : folge) r.Fertig(i, "Zeile " + std::to_string(i) + "\n", i + 1, i == 3);
    EXPECT_EQ(r.senke.FBytes, "Zeile 0\nZeile 1\nZeile 2\nZeile 3\n");
    EXPECT_TRUE(r.Durch());
    EXPECT_EQ(r.reihe.Befunde(), 10u);
    EXPECT_TRUE(r.reihe.OffenAmEnde());
    EXPECT_EQ(r.reihe.Geparkt(), 0u);
  } while (std::next_permutation(folge.begin(), folge.end()));
}

// Only the piece at the turn gets the way to the sink; a piece not at the
// turn parks its lines, and they leave no trace in the sink until then.
TEST(Ausgabereihe, ZugNurFuerDasStueckAnDerReihe) {
  Reihe r(4, 1u << 20, 6);
  const struct {
    uint64_t fertig;  // the piece done next
    uint64_t reihe;   // the turn after it
    const char* senke;
  } schritte[] = {
      {2, 0, ""}, {1, 0, ""}, {0, 3, "012"}, {5, 3, "012"}, {3, 4, "0123"}, {4, 6, "012345"},
  };
  for (const auto& s : schritte) {
    SCOPED_TRACE(s.fertig);
    for (uint64_t i = 0; i < 6; ++i) EXPECT_EQ(r.reihe.Versuchen(i).has_value(), i == r.reihe.Reihe());
    r.Fertig(s.fertig, std::to_string(s.fertig));
    EXPECT_EQ(r.reihe.Reihe(), s.reihe);
    EXPECT_EQ(r.senke.FBytes, s.senke);
  }
}

// Beyond the bound of all parked lines, a piece parks its lines all the
// same (the piece at the turn needs not wait for its thread), but its
// thread waits until fewer are parked before it makes more.
TEST(Ausgabereihe, UeberDemParkplatzWartetDerFaden) {
  Reihe r(8, 10);
  auto geparkt = [&] {
    std::lock_guard<Sperre> l(r.sperre);
    return r.reihe.Geparkt();
  };
  r.Fertig(1, "111111");  // parked: 6 of 10, on at once
  EXPECT_EQ(geparkt(), 6u);
  Stueckfaden zwei([&] { r.Fertig(2, "2222\n"); });  // 6 + 5 > 10
  ASSERT_TRUE(WartetDort(r, 2, zwei));
  EXPECT_EQ(r.senke.FBytes, "");
  EXPECT_EQ(geparkt(), 11u);
  r.Fertig(0, "0");  // hands on all parked
  EXPECT_EQ(r.senke.FBytes, "01111112222\n");
  while (!zwei.fertig) std::this_thread::yield();
  EXPECT_EQ(geparkt(), 0u);
  EXPECT_EQ(r.Geweckt(2), 1u);
  r.Fertig(3, "3");
  EXPECT_TRUE(r.Durch());
}

// A piece that keeps more than Stueckausgabe::kGrenze waits for its turn,
// then hands on all it kept and every later line at once; each waiting
// piece is woken once, for its own turn, and no other.
TEST(Ausgabereihe, StueckausgabeWartetAufIhreReihe) {
  Reihe r;
  const std::string viel(Stueckausgabe::kGrenze, 'x');
  auto stueck = [&](uint64_t i) {
    return [&r, &viel, i] {
      std::string puffer;
      Stueckausgabe a(r.reihe, i, puffer);
      a.Anhaengen(std::to_string(i) + viel);  // beyond the limit: waits
      a.Anhaengen(std::to_string(i) + "\n");  // at the turn: at once
      a.Fertig(Stueckergebnis{1, true, false, Offenort(), {}});
    };
  };
  {
    Stueckfaden eins(stueck(1)), zwei(stueck(2)), drei(stueck(3));
    ASSERT_TRUE(WartetDort(r, 1, eins));
    ASSERT_TRUE(WartetDort(r, 2, zwei));
    ASSERT_TRUE(WartetDort(r, 3, drei));
    EXPECT_EQ(r.senke.FBytes, "");
    std::string puffer;
    Stueckausgabe null(r.reihe, 0, puffer);
    null.Anhaengen("0\n");  // at the turn: on at once
    EXPECT_EQ(r.senke.FBytes, "0\n");
    null.Fertig(Stueckergebnis{1, true, false, Offenort(), {}});
  }
  std::string soll = "0\n";
  for (char c : {'1', '2', '3'}) soll += c + viel + c + "\n";
  EXPECT_TRUE(r.senke.FBytes == soll);
  for (uint64_t i = 1; i <= 3; ++i) EXPECT_EQ(r.Geweckt(i), 1u) << i;
  EXPECT_EQ(r.Geweckt(0), 0u);
  EXPECT_EQ(r.reihe.Befunde(), 4u);
}

// A piece waiting for its turn gives up where memory ran short (Zurueck)
// and ends where the check failed (Abbruch); a failure is kept.
TEST(Ausgabereihe, WartenEndetBeiKnappheitUndAbbruch) {
  for (bool abbruch : {false, true}) {
    SCOPED_TRACE(abbruch);
    Reihe r;
    std::atomic<int> ergebnis{0};
    {
      Stueckfaden eins([&] {
        try {
          r.reihe.Warten(1);
        } catch (const Zurueck&) {
          ergebnis = 1;
        } catch (const Abbruch&) {
          ergebnis = 2;
        }
      });
      ASSERT_TRUE(WartetDort(r, 1, eins));
      if (abbruch)
        r.reihe.Abbrechen(std::make_exception_ptr(std::bad_alloc()));
      else
        r.reihe.Knapp();
    }
    EXPECT_EQ(ergebnis, abbruch ? 2 : 1);
    EXPECT_EQ(r.reihe.Fehler() != nullptr, abbruch);
    EXPECT_EQ(r.reihe.Abgebrochen(), abbruch);
  }
}

// A piece checked again at its turn (an earlier check failed to get
// memory) leaves out what the earlier one handed on.
TEST(Ausgabereihe, NochmalGeprueftOhneDoppelteZeilen) {
  Reihe r(8, 1u << 20, 1);
  std::string puffer;
  {
    Stueckausgabe erste(r.reihe, 0, puffer);
    erste.Anhaengen("abc");
    erste.Anhaengen("de");
  }  // failed here
  Stueckausgabe zweite(r.reihe, 0, puffer);
  zweite.Anhaengen("ab");
  zweite.Anhaengen("cdefg");
  zweite.Anhaengen("h");
  zweite.Fertig(Stueckergebnis{});
  EXPECT_EQ(r.senke.FBytes, "abcdefgh");
  EXPECT_TRUE(r.Durch());
}

// Reading on: the piece at the turn reads freely; another reads its free
// part, then what fits beside what others hold, and beyond it waits until
// others give theirs back (only one whose bytes fit then is woken) or it is
// at the turn; where memory ran short it gives up.
TEST(Vorhalt, FreiGemeinsamUndWarten) {
  Reihe r;
  Vorhaltkasse kasse(r.reihe, r.sperre, 100, 1000);
  auto gehalten = [&] {
    std::lock_guard<Sperre> l(r.sperre);
    return kasse.Gehalten();
  };
  {
    Vorhalt null(kasse, 0);  // at the turn
    null.Lesen(5000);
    EXPECT_EQ(gehalten(), 0u);
  }
  auto eins = std::make_unique<Vorhalt>(kasse, 1);
  eins->Lesen(100);  // its free part
  EXPECT_EQ(gehalten(), 0u);
  eins->Lesen(700);
  EXPECT_EQ(gehalten(), 700u);
  Vorhalt zwei(kasse, 2);
  zwei.Lesen(100);
  zwei.Lesen(300);  // 700 + 300 fit
  EXPECT_EQ(gehalten(), 1000u);
  // Pieces 3 and 4 wait: 4 would fit once piece 1 gives back, 3 not.
  Stueckfaden drei([&] {
    Vorhalt v(kasse, 3);
    v.Lesen(100);
    v.Lesen(900);
  });
  Stueckfaden vier([&] {
    Vorhalt v(kasse, 4);
    v.Lesen(100);
    v.Lesen(600);
  });
  ASSERT_TRUE(WartetDort(r, 3, drei));
  ASSERT_TRUE(WartetDort(r, 4, vier));
  eins.reset();  // gives back 700: 300 + 600 fit, 300 + 900 not
  while (!vier.fertig) std::this_thread::yield();
  EXPECT_EQ(r.Geweckt(3), 0u);
  EXPECT_EQ(r.Geweckt(4), 1u);
  EXPECT_TRUE(r.Wartet(3));
  // At its turn piece 3 reads on without waiting for room.
  for (uint64_t i : {0, 1, 2}) r.Fertig(i, "");
  while (!drei.fertig) std::this_thread::yield();
  EXPECT_EQ(r.Geweckt(3), 1u);
}

TEST(Vorhalt, KnappheitGibtAuf) {
  Reihe r;
  Vorhaltkasse kasse(r.reihe, r.sperre, 0, 10);
  std::atomic<bool> zurueck{false};
  {
    Stueckfaden eins([&] {
      Vorhalt v(kasse, 1);
      try {
        v.Lesen(11);
      } catch (const Zurueck&) {
        zurueck = true;
      }
    });
    ASSERT_TRUE(WartetDort(r, 1, eins));
    r.reihe.Knapp();
  }
  EXPECT_TRUE(zurueck);
}

}  // namespace
}  // namespace zk
