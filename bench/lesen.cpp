// Reads a file the way the check in pieces reads it, and does nothing else:
// the same number of threads (the CPUs this process may use, at most 16, at
// most one per 2 MiB of the file), pieces handed out in order (64 KiB each
// for the first 512 KiB, then 512 KiB, the sizes the check takes for a file
// with few findings) and read with pread from one descriptor opened with
// sequential read-ahead.
// What the system takes to deliver the file to the check, beside the check
// itself in scripts/benchmark.sh (the cold row).
//
//   c++ -O2 -std=c++17 -pthread -o lesen bench/lesen.cpp
//   ./lesen DATEI [THREADS]
//
// Prints the threads used and the sum of the bytes read (so that nothing is
// left out); the exit status is 1 when the file cannot be read whole.
#include <fcntl.h>
#include <sched.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <thread>
#include <vector>

namespace {

constexpr size_t kKlein = 64 << 10, kGross = 512 << 10;

unsigned Prozessoren() {
  cpu_set_t menge;
  if (sched_getaffinity(0, sizeof menge, &menge) == 0) return std::max(1, CPU_COUNT(&menge));
  return std::max(1u, std::thread::hardware_concurrency());
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2 || argc > 3) {
    std::fprintf(stderr, "Aufruf: %s DATEI [THREADS]\n", argv[0]);
    return 2;
  }
  const int fd = open(argv[1], O_RDONLY | O_CLOEXEC);
  struct stat st;
  if (fd < 0 || fstat(fd, &st) != 0) {
    std::perror(argv[1]);
    return 1;
  }
  posix_fadvise(fd, 0, 0, POSIX_FADV_SEQUENTIAL);
  const uint64_t groesse = static_cast<uint64_t>(st.st_size);
  unsigned faeden = argc == 3 ? static_cast<unsigned>(std::strtoul(argv[2], nullptr, 10))
                              : static_cast<unsigned>(std::min<uint64_t>(
                                    {groesse / (2u << 20), Prozessoren(), 16}));
  if (faeden < 2) faeden = 1;

  // Piece i begins at von(i): the first eight are small.
  auto von = [](uint64_t i) { return i < 8 ? i * kKlein : 8 * kKlein + (i - 8) * kGross; };
  std::atomic<uint64_t> naechstes{0}, gelesen{0};
  std::atomic<bool> fehler{false};
  auto lesen = [&] {
    std::vector<char> puffer(kGross);
    uint64_t summe = 0;
    for (uint64_t i; von(i = naechstes.fetch_add(1)) < groesse;) {
      const uint64_t anfang = von(i);
      const size_t n = static_cast<size_t>(std::min<uint64_t>(von(i + 1) - anfang, groesse - anfang));
      size_t da = 0;
      while (da < n) {
        const ssize_t k = pread(fd, puffer.data() + da, n - da, static_cast<off_t>(anfang + da));
        if (k < 0 && errno == EINTR) continue;
        if (k <= 0) {
          fehler = true;
          return;
        }
        da += static_cast<size_t>(k);
      }
      summe += da;
    }
    gelesen += summe;
  };
  std::vector<std::thread> alle;
  for (unsigned k = 0; k < faeden; ++k) alle.emplace_back(lesen);
  for (auto& t : alle) t.join();
  std::printf("%u Threads, %llu Bytes\n", faeden, static_cast<unsigned long long>(gelesen.load()));
  return fehler || gelesen != groesse ? 1 : 0;
}
