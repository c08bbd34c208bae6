// The temporary file written on a thread of its own.
#include "Hintergrunddatei.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <string>
#include <thread>

#include "../ZkUtils/ZkFehler.h"
#include "Testhilfen.h"

namespace zk {
namespace {

std::string Block(int i) { return std::string(static_cast<size_t>(1 + i * 37 % 5000), char('a' + i % 26)); }

std::string AllesLesen(plattform::Zwischendatei& d) {
  std::string s;
  char puffer[4096];
  for (size_t n; (n = d.LiesAbAnfang(puffer, sizeof puffer, s.empty())) > 0;) s.append(puffer, n);
  return s;
}

TEST(Hintergrunddatei, SchreibtAllesInDerReihenfolge) {
  std::string inhalt;
  auto* innen = new Speicherdatei(inhalt, size_t{1} << 30);
  innen->einsetzbar = true;
  Hintergrunddatei datei{std::unique_ptr<plattform::Zwischendatei>(innen)};
  std::string erwartet, block;
  for (int i = 0; i < 500; ++i) {
    if (i % 3 == 0) {
      std::string b = Block(i);
      datei.Schreibe(b.data(), b.size());
      erwartet += b;
    } else {
      block += Block(i);
      erwartet += Block(i);
      datei.Uebergeben(block);
      EXPECT_TRUE(block.empty()) << "a block handed on leaves it empty";
    }
  }
  EXPECT_EQ(AllesLesen(datei), erwartet);
  EXPECT_TRUE(datei.Einsetzen(u"log"));
  EXPECT_EQ(innen->eingesetzt, u"log");
  EXPECT_EQ(inhalt, erwartet);
}

// When the third write fails, the file holds the first two blocks and a
// part of the third; nothing after the gap is written, the failure comes
// out of the next hand-over or after the file's bytes were used.
TEST(Hintergrunddatei, FehlerLaesstDenAnfangUndKommtHeraus) {
  for (int weg = 0; weg < 3; ++weg) {
    SCOPED_TRACE(weg);
    std::string inhalt;
    auto* innen = new Speicherdatei(inhalt, Block(1).size() + Block(2).size() + Block(3).size() / 2);
    innen->einsetzbar = weg != 2;
    Hintergrunddatei datei{std::unique_ptr<plattform::Zwischendatei>(innen)};
    std::string anfang = Block(1) + Block(2) + Block(3).substr(0, Block(3).size() / 2);
    for (int i = 1; i <= 3; ++i) {
      std::string b = Block(i);
      datei.Uebergeben(b);
    }
    if (weg == 0) {
      // Later hand-overs are refused with the failure, at the latest once
      // the thread has reached the third block.
      bool geworfen = false;
      for (int i = 4; i < 100000 && !geworfen; ++i) {
        std::string b = Block(i);
        try {
          datei.Uebergeben(b);
        } catch (const ESpeicherfehler&) {
          geworfen = true;
        }
      }
      EXPECT_TRUE(geworfen);
      EXPECT_THROW(AllesLesen(datei), ESpeicherfehler);
      EXPECT_EQ(inhalt, anfang);
    } else if (weg == 1) {
      EXPECT_THROW(datei.Einsetzen(u"log"), ESpeicherfehler) << "put in place, then the failure";
      EXPECT_EQ(innen->eingesetzt, u"log");
      EXPECT_EQ(inhalt, anfang);
    } else {
      // Not put in place: no failure yet; the copy that follows gets it.
      EXPECT_FALSE(datei.Einsetzen(u"log"));
      std::string gelesen;
      char puffer[100];
      EXPECT_THROW(
          for (size_t n; (n = datei.LiesAbAnfang(puffer, sizeof puffer, gelesen.empty())) > 0;)
              gelesen.append(puffer, n),
          ESpeicherfehler);
      EXPECT_EQ(gelesen, anfang);
    }
  }
}

// A file in memory that writes a block only once the test lets it: the
// hand-over is held back while blocks wait, the reading while any is still
// to be written.
class LangsameDatei : public Speicherdatei {
 public:
  explicit LangsameDatei(std::string& inhalt) : Speicherdatei(inhalt) {}
  void Schreibe(const char* daten, size_t n) override {
    while (geschrieben >= frei) std::this_thread::yield();
    Speicherdatei::Schreibe(daten, n);
    ++geschrieben;
  }
  std::atomic<int> frei{0};  // the number of blocks it may write
  std::atomic<int> geschrieben{0};
};

// Waits until `wert` reaches `ziel`, for a while.
void WarteBis(const std::atomic<int>& wert, int ziel) {
  for (int i = 0; i < 2000 && wert < ziel; ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
}

// No more than two blocks wait, so memory does not grow with a fast check;
// reading waits until every block handed on is written.
TEST(Hintergrunddatei, HoechstensZweiBloeckeWartenLesenWartetAufAlle) {
  std::string inhalt;
  auto* innen = new LangsameDatei(inhalt);
  Hintergrunddatei datei{std::unique_ptr<plattform::Zwischendatei>(innen)};
  std::atomic<int> uebergeben{0};
  std::string erwartet;
  for (int i = 0; i < 10; ++i) erwartet += Block(i);
  std::thread erzeuger([&] {
    for (int i = 0; i < 10; ++i) {
      std::string b = Block(i);
      datei.Uebergeben(b);
      ++uebergeben;
    }
  });
  // One block is being written and two wait: the fourth hand-over waits.
  WarteBis(uebergeben, 3);
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  EXPECT_EQ(uebergeben.load(), 3);
  // Seven written, the eighth held: the last three are handed over.
  innen->frei = 7;
  erzeuger.join();
  WarteBis(innen->geschrieben, 7);
  ASSERT_EQ(innen->geschrieben.load(), 7);
  std::atomic<int> gelesen{0};
  std::string text;
  std::thread leser([&] {
    text = AllesLesen(datei);
    gelesen = 1;
  });
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  EXPECT_EQ(gelesen.load(), 0) << "read before the last blocks were written";
  innen->frei = 10;
  leser.join();
  EXPECT_EQ(innen->geschrieben.load(), 10);
  EXPECT_EQ(text, erwartet);
}

}  // namespace
}  // namespace zk
