#include "ZkVoraus.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

namespace zk {
namespace {

// The work counts how often it ran and tells the thread it ran on.
std::atomic<int> laeufe{0};
std::thread::id arbeiter;

std::thread::id Arbeit() {
  ++laeufe;
  arbeiter = std::this_thread::get_id();
  return arbeiter;
}

TEST(Voraus, OhneAnstossBeimErstenWertUndNurEinmal) {
  laeufe = 0;
  Voraus<std::thread::id> v(&Arbeit);
  EXPECT_EQ(laeufe, 0);
  EXPECT_EQ(v.Wert(), std::this_thread::get_id());
  EXPECT_EQ(v.Wert(), std::this_thread::get_id());
  // A push after the value is there starts nothing.
  v.Anstossen();
  EXPECT_EQ(v.Wert(), std::this_thread::get_id());
  EXPECT_EQ(laeufe, 1);
}

TEST(Voraus, AngestossenVonVielenFaedenLaeuftEinmalAufEinemEigenen) {
  laeufe = 0;
  Voraus<std::thread::id> v(&Arbeit);
  std::vector<std::thread> anstosser;
  for (int i = 0; i < 8; ++i)
    anstosser.emplace_back([&v] {
      for (int k = 0; k < 100; ++k) v.Anstossen();
    });
  for (auto &t : anstosser) t.join();
  const std::thread::id wert = v.Wert();
  EXPECT_EQ(laeufe, 1);
  EXPECT_NE(wert, std::this_thread::get_id());
  EXPECT_EQ(v.Wert(), wert);
  EXPECT_EQ(laeufe, 1);
}

TEST(Voraus, AngestossenUndNieGefragtWirdAmEndeAbgewartet) {
  laeufe = 0;
  {
    Voraus<std::thread::id> v(&Arbeit);
    v.Anstossen();
  }
  // Its thread ran to its end before the value went (no thread left
  // running, which would end the program).
  EXPECT_EQ(laeufe, 1);
}

}  // namespace
}  // namespace zk
