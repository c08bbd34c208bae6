// The limits of the process on POSIX as the platform reads them, set in a child of the test.
#ifndef _WIN32
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>

#include "Betriebsmittel.h"

namespace zk {
namespace {

constexpr uint64_t kKeine = plattform::Speichergrenzen::kKeine;

// What a child read: the limits it set and what the platform gave for them.
struct Gelesen {
  uint64_t adressraum, daten, dateien;
  plattform::Speichergrenzen speicher;
  unsigned dateienHoechstens;
  bool ohneGrenze;  // the address space's soft limit could be lifted
  plattform::Speichergrenzen speicherOhne;
};

// Lowers the soft limit `art` to `wert` where the hard one allows; returns
// the soft limit then in force (kKeine for none: qemu-user, say, takes no
// limit of the memory).
uint64_t Setze(int art, uint64_t wert) {
  struct rlimit g;
  if (::getrlimit(art, &g) != 0) return 0;
  if (g.rlim_max != RLIM_INFINITY) wert = std::min<uint64_t>(wert, g.rlim_max);
  g.rlim_cur = static_cast<rlim_t>(wert);
  ::setrlimit(art, &g);
  ::getrlimit(art, &g);
  return g.rlim_cur == RLIM_INFINITY ? kKeine : static_cast<uint64_t>(g.rlim_cur);
}

// The limits are set in a child process: one lowered there stays with that
// process only. A soft limit lifted to none reads as kKeine.
TEST(PosixBetriebsmittel, GrenzenWieGesetzt) {
  int rohr[2];
  ASSERT_EQ(::pipe(rohr), 0);
  const pid_t kind = ::fork();
  ASSERT_GE(kind, 0);
  if (kind == 0) {
    // Only system calls here, then out.
    Gelesen g{};
    struct rlimit as;
    ::getrlimit(RLIMIT_AS, &as);
    if (as.rlim_max == RLIM_INFINITY) {
      as.rlim_cur = RLIM_INFINITY;
      g.ohneGrenze = ::setrlimit(RLIMIT_AS, &as) == 0;
      g.speicherOhne = plattform::SpeichergrenzenLesen();
    }
    g.adressraum = Setze(RLIMIT_AS, (48ull << 30) + 4097);
    g.daten = Setze(RLIMIT_DATA, (40ull << 30) + 3);
    g.dateien = Setze(RLIMIT_NOFILE, 37);
    g.speicher = plattform::SpeichergrenzenLesen();
    g.dateienHoechstens = plattform::DateienHoechstens();
    const ssize_t n = ::write(rohr[1], &g, sizeof g);
    ::_exit(n == static_cast<ssize_t>(sizeof g) ? 0 : 1);
  }
  ::close(rohr[1]);
  Gelesen g{};
  const ssize_t n = ::read(rohr[0], &g, sizeof g);
  ::close(rohr[0]);
  int status = 0;
  ASSERT_EQ(::waitpid(kind, &status, 0), kind);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  ASSERT_EQ(n, static_cast<ssize_t>(sizeof g));
  EXPECT_EQ(g.speicher.adressraum, g.adressraum);
  EXPECT_EQ(g.speicher.daten, g.daten);
  EXPECT_EQ(g.dateienHoechstens, g.dateien);
  if (g.ohneGrenze) {
    EXPECT_EQ(g.speicherOhne.adressraum, kKeine);
  }
  if (g.adressraum == kKeine || g.daten == kKeine)
    GTEST_SKIP() << "this system sets no limit of the memory (qemu-user ignores them)";
}

}  // namespace
}  // namespace zk
#endif
