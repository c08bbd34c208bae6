// The grouping of numbers; the excerpt of a finding is tested as the check
// writes it (Pruefer_test.cpp).
#include "Meldungen.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>

namespace zk {
namespace {

struct Gruppierung {
  uint64_t zahl;
  const char* text;
};

const Gruppierung kGruppierungen[] = {
    {0, "0"},
    {7, "7"},
    {10, "10"},
    {999, "999"},
    {1000, "1.000"},
    {12345, "12.345"},
    {100000, "100.000"},
    {999999, "999.999"},
    {1000000, "1.000.000"},
    {1234567, "1.234.567"},
    {4294967295u, "4.294.967.295"},
    {4294967296u, "4.294.967.296"},
    {1234567890123ull, "1.234.567.890.123"},
    {10000000000000000000ull, "10.000.000.000.000.000.000"},
    {UINT64_MAX, "18.446.744.073.709.551.615"},
};

TEST(Tausenderpunkte, GruppiertVonRechts) {
  for (const auto& g : kGruppierungen) {
    SCOPED_TRACE(g.zahl);
    char puffer[27 + 8];
    std::memset(puffer, '#', sizeof puffer);
    size_t n = TausenderpunkteAscii(g.zahl, puffer);
    EXPECT_EQ(std::string(puffer, n), g.text);
    // Nothing is written past the result.
    for (size_t i = n; i < sizeof puffer; ++i) EXPECT_EQ(puffer[i], '#') << i;
  }
}

}  // namespace
}  // namespace zk
