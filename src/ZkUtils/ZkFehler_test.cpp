// The failure kinds: class name and German message.
#include "ZkFehler.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <functional>
#include <set>
#include <string>

namespace zk {
namespace {

// The system's error codes that output and files commonly meet, in German;
// any other code by its number.
TEST(ZkFehler, EAFehlerNachCode) {
  const struct {
    int code;
    std::string nachricht;
  } faelle[] = {
#ifdef _WIN32
      {5, "Zugriff verweigert"},
      {6, "Das Handle ist ungültig"},
      {32, "Der Prozess kann nicht auf die Datei zugreifen, da sie von einem anderen Prozess "
           "verwendet wird"},
      {109, "Die Pipe wurde beendet"},
      {112, "Auf dem Datenträger ist nicht genug Speicherplatz vorhanden"},
      {232, "Die Pipe wird gerade geschlossen"},
      {2, "E/A-Fehler 2"},
#else
      {EACCES, "Zugriff verweigert"},
      {EBADF, "Ungültiger Dateideskriptor"},
      {EIO, "Ein-/Ausgabefehler"},
      {ENOSPC, "Auf dem Gerät ist kein Speicherplatz mehr verfügbar"},
      {EPIPE, "Die Pipe wurde beendet"},
      {EFBIG, "Die Datei ist zu groß"},
      {ENOENT, "Die Datei existiert nicht"},
      {EISDIR, "Ist ein Ordner"},
      {EMFILE, "Zu viele offene Dateien"},
      {EROFS, "E/A-Fehler " + std::to_string(EROFS)},
#endif
      {0, "E/A-Fehler 0"},
      {123456, "E/A-Fehler 123456"},
      {-7, "E/A-Fehler -7"},
  };
  for (const auto& f : faelle) {
    SCOPED_TRACE(f.code);
    const EInOutError e(f.code);
    EXPECT_EQ(NachUtf8(e.Nachricht()), f.nachricht);
    EXPECT_EQ(e.Code(), f.code);
  }
}

// Every kind reaches the entry's guard (which catches EZkFehler) with a class
// name of its own, also as what(), and the message it was raised with. (That
// the handlers which catch one kind let the others pass is tested where
// they are: Befundspeicher.NurDerFehlerDesLogsBleibt, Dateipruefung.)
TEST(ZkFehler, ArtenMitEigenemNamenUndIhrerNachricht) {
  const struct {
    std::function<void()> wirf;
    const char* nachricht;
  } arten[] = {
      {[] { throw EInOutError(123456); }, "E/A-Fehler 123456"},
      {[] { throw ELadefehler(u"Keine Datei"); }, "Keine Datei"},
      {[] { throw ESpeicherfehler(u"Kein Heimordner"); }, "Kein Heimordner"},
      {[] { throw EKeineEingabe(); }, "Keine Tastatureingabe möglich"},
  };
  std::set<std::string> namen;
  for (const auto& a : arten) {
    SCOPED_TRACE(a.nachricht);
    try {
      a.wirf();
      ADD_FAILURE() << "nichts geworfen";
    } catch (const EZkFehler& e) {
      EXPECT_FALSE(e.Klasse().empty());
      EXPECT_EQ(std::string(e.what()), e.Klasse());
      EXPECT_EQ(NachUtf8(e.Nachricht()), a.nachricht);
      namen.insert(e.Klasse());
    }
  }
  EXPECT_EQ(namen.size(), 4u) << "two kinds with one name";
}

}  // namespace
}  // namespace zk
