// The limits named field by field: each setter sets its own field and
// leaves the others as they were.
#include "Grenzen.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <tuple>
#include <type_traits>

namespace zk {
namespace {

// Happen, Viele, Schritt, Kappe, Warten.
using Felder = std::tuple<size_t, size_t, size_t, size_t, size_t>;

Felder Von(const Grenzen& g) { return Felder(g.happen, g.viele, g.schritt, g.kappe, g.warten); }

// No brace list sets the fields by their place.
static_assert(!std::is_aggregate<Grenzen>::value, "Grenzen are given by name");

TEST(Grenzen, JederSetzerSeinFeld) {
  const Grenzen u;
  size_t happen, viele, schritt, kappe, warten;  // the usual ones
  std::tie(happen, viele, schritt, kappe, warten) = Von(u);
  const struct {
    const char* name;
    Grenzen g;
    Felder soll;
  } faelle[] = {
      {"Happen", u.MitHappen(7), {7, viele, schritt, kappe, warten}},
      {"Viele", u.MitViele(7), {happen, 7, schritt, kappe, warten}},
      {"Schritt", u.MitSchritt(7), {happen, viele, 7, kappe, warten}},
      {"Kappe", u.MitKappe(7), {happen, viele, schritt, 7, warten}},
      {"Warten", u.MitWarten(7), {happen, viele, schritt, kappe, 7}},
      {"HappenBis kleiner", u.HappenBis(5), {5, viele, schritt, kappe, warten}},
      {"HappenBis groesser", grenzen::kKlein.HappenBis(1000), {64, 3, 16, 256, 4}},
      {"kKlein", grenzen::kKlein, {64, 3, 16, 256, 4}},
  };
  for (const auto& f : faelle) {
    SCOPED_TRACE(f.name);
    EXPECT_EQ(Von(f.g), f.soll);
  }
}

}  // namespace
}  // namespace zk
