// The failure kinds: class name and German message.
#include "ZkFehler.h"

#include <gtest/gtest.h>

namespace zk {
namespace {

TEST(ZkFehler, KlassennamenUndNachrichten) {
  // A code without a text of its own.
  EInOutError unbekannt(123456);
  EXPECT_EQ(unbekannt.Klasse(), "EInOutError");
  EXPECT_EQ(NachUtf8(unbekannt.Nachricht()), "E/A-Fehler 123456");
  EXPECT_EQ(unbekannt.Code(), 123456);
  EXPECT_STREQ(unbekannt.what(), "EInOutError");

  EXPECT_EQ(ELadefehler(u"x").Klasse(), "ELadefehler");
  EXPECT_EQ(ESpeicherfehler(u"y").Klasse(), "ESpeicherfehler");
  EXPECT_EQ(NachUtf8(ESpeicherfehler(u"y").Nachricht()), "y");
  EXPECT_EQ(EKeineEingabe().Klasse(), "EKeineEingabe");
  EXPECT_FALSE(EKeineEingabe().Nachricht().empty());
}

}  // namespace
}  // namespace zk
