// Speed of the check alone: a file is read into memory once and then fed
// through Pruefer in pieces of a Happen of bytes (Grenzen, as the program
// reads it), several rounds; the log lines go to a sink that only counts their
// bytes (with --hash it also keeps a hash of them, to compare two builds).
// Prints, per round and as the best round, the wall and user time and the
// throughput in MB/s of input. Not a test: nothing here fails on a figure.
//
// Built with the program's Release flags (-O3) as a target of its own that
// the default build leaves out:
//   cmake -S . -B build-perf -DCMAKE_BUILD_TYPE=Release && cmake --build build-perf --target pruefer_bench
// Run:
//   build-perf/pruefer_bench DATEI [RUNDEN] [--hash] [--verfahren NAME,NAME...]
// With --verfahren (skalar, sse2, avx2, avx512, neon) each round runs the
// check once with each of these block methods (one the processor lacks
// falls back as in the program), and the best rounds of each are compared
// with the first's; without it, the method the program would choose.
// A file of the benchmark's kind (d), a finding about every 20 bytes:
//   c++ -O2 -std=c++17 -o /tmp/korpus bench/korpus.cpp && /tmp/korpus dicht /tmp/d.txt 256
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "Blockverfahren/Bits.h"
#include "Blockverfahren/Blockverfahren.h"
#include "Pruefung/Pruefer.h"
#include "ZkUtils/ZkFehler.h"

namespace {

class Zaehler : public zk::Befundsenke {
 public:
  explicit Zaehler(bool hash) : FMitHash(hash) {}
  void Anhaengen(const std::string& zeilen) override {
    FBytes += zeilen.size();
    ++FPortionen;
    FGroesste = std::max<uint64_t>(FGroesste, zeilen.size());
    if (!FMitHash) return;
    // FNV-1a over 8-byte words, then the rest byte by byte; the portions
    // are cut the same way by both builds, so the hash over them is too.
    const char* p = zeilen.data();
    size_t n = zeilen.size(), i = 0;
    for (; i + 8 <= n; i += 8) {
      const uint64_t w = zk::Lade64(p + i);  // the same hash on every byte order
      FHash = (FHash ^ w) * 0x100000001B3ull;
    }
    for (; i < n; ++i) FHash = (FHash ^ static_cast<uint8_t>(p[i])) * 0x100000001B3ull;
  }
  bool FMitHash;
  uint64_t FBytes = 0, FPortionen = 0, FGroesste = 0;
  uint64_t FHash = 0xCBF29CE484222325ull;
};

struct Name {
  const char* name;
  zk::Verfahren verfahren;
};
const Name kNamen[] = {{"skalar", zk::Verfahren::Skalar}, {"sse2", zk::Verfahren::Sse2},
                       {"avx2", zk::Verfahren::Avx2},     {"avx512", zk::Verfahren::Avx512},
                       {"neon", zk::Verfahren::Neon}};

const char* NameVon(zk::Verfahren v) {
  for (const Name& n : kNamen)
    if (n.verfahren == v) return n.name;
  return "?";
}

// The methods of a list like "skalar,neon"; false for an unknown name.
bool Verfahrensliste(const char* text, std::vector<zk::Verfahren>& liste) {
  std::string rest = text;
  while (!rest.empty()) {
    const size_t komma = std::min(rest.find(','), rest.size());
    const std::string name = rest.substr(0, komma);
    rest.erase(0, std::min(komma + 1, rest.size()));
    bool gefunden = false;
    for (const Name& n : kNamen)
      if (name == n.name) liste.push_back(n.verfahren), gefunden = true;
    if (!gefunden) return false;
  }
  return !liste.empty();
}

double Nutzerzeit() {
  rusage r;
  getrusage(RUSAGE_SELF, &r);
  return static_cast<double>(r.ru_utime.tv_sec) + r.ru_utime.tv_usec / 1e6;
}

}  // namespace

int main(int argc, char** argv) {
  const char* datei = nullptr;
  int runden = 5;
  bool hash = false, fehler = false;
  std::vector<zk::Verfahren> verfahren;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--hash") == 0)
      hash = true;
    else if (std::strcmp(argv[i], "--verfahren") == 0)
      fehler = fehler || i + 1 == argc || !Verfahrensliste(argv[++i], verfahren);
    else if (!datei)
      datei = argv[i];
    else
      runden = std::max(1, std::atoi(argv[i]));
  }
  if (!datei || fehler) {
    std::fprintf(stderr,
                 "Aufruf: %s DATEI [RUNDEN] [--hash] [--verfahren skalar,sse2,avx2,avx512,neon]\n",
                 argv[0]);
    return 2;
  }
  std::FILE* f = std::fopen(datei, "rb");
  if (!f) {
    std::perror(datei);
    return 1;
  }
  std::vector<uint8_t> inhalt;
  std::fseek(f, 0, SEEK_END);
  const long groesse = std::ftell(f);
  std::fseek(f, 0, SEEK_SET);
  inhalt.resize(groesse > 0 ? static_cast<size_t>(groesse) : 0);
  inhalt.resize(std::fread(inhalt.data(), 1, inhalt.size(), f));
  std::fclose(f);

  static const zk::Utf8Logkodierer log;
  static const zk::Systemcodepage cp = zk::Systemcodepage::Utf8();
  const double mb = static_cast<double>(inhalt.size()) / 1e6;
  const bool liste = !verfahren.empty();
  if (!liste) verfahren.push_back(zk::Blockverfahren());
  std::vector<double> besteWand(verfahren.size(), 1e30), besteNutzer(verfahren.size(), 1e30);
  for (int r = 0; r < runden; ++r) {
    for (size_t v = 0; v < verfahren.size(); ++v) {
      zk::SetzeBlockverfahren(verfahren[v]);
      Zaehler senke(hash);
      const double u0 = Nutzerzeit();
      const auto t0 = std::chrono::steady_clock::now();
      uint64_t befunde = 0;
      try {
        zk::Pruefer p(u'<', u'>', cp, log, senke);
        for (size_t i = 0; i < inhalt.size();) {
          size_t platz;
          uint8_t* ziel = p.Puffer(platz);
          const size_t n = std::min({platz, zk::Grenzen().happen, inhalt.size() - i});
          std::memcpy(ziel, inhalt.data() + i, n);
          p.Verarbeite(n);
          i += n;
        }
        p.Abschliessen();
        befunde = p.Befunde();
      } catch (const zk::EZkFehler&) {
        std::fprintf(stderr, "Ladefehler\n");
        return 1;
      }
      const double wand =
          std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
      const double nutzer = Nutzerzeit() - u0;
      besteWand[v] = std::min(besteWand[v], wand);
      besteNutzer[v] = std::min(besteNutzer[v], nutzer);
      if (liste) std::printf("%s, ", NameVon(zk::Blockverfahren()));
      std::printf("Runde %d: %.3f s Wand, %.3f s Nutzer, %.0f MB/s; %llu Befunde, %llu Bytes Log, "
                  "%llu Portionen (größte %llu)",
                  r + 1, wand, nutzer, mb / wand, static_cast<unsigned long long>(befunde),
                  static_cast<unsigned long long>(senke.FBytes),
                  static_cast<unsigned long long>(senke.FPortionen),
                  static_cast<unsigned long long>(senke.FGroesste));
      if (hash) std::printf(", Hash %016llx", static_cast<unsigned long long>(senke.FHash));
      std::printf("\n");
    }
  }
  for (size_t v = 0; v < verfahren.size(); ++v) {
    if (liste) std::printf("%s, ", NameVon(verfahren[v]));
    std::printf("Beste Runde: %.3f s Wand (%.0f MB/s), %.3f s Nutzer, %.1f MB", besteWand[v],
                mb / besteWand[v], besteNutzer[v], mb);
    if (v > 0)
      std::printf("; %s braucht %.2f-mal die Zeit von %s", NameVon(verfahren[v]),
                  besteWand[v] / besteWand[0], NameVon(verfahren[0]));
    std::printf("\n");
  }
  return 0;
}
