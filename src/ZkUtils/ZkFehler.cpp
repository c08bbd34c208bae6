/*
 * Turns a system error code into an exception with a readable message. The constructor has
 * FehlerText choose the text and hands it to the base class, while the number stays available
 * beside it.
 */
#include "ZkFehler.h"

#include <cerrno>

#include "ZkSprache.h"

namespace zk {

namespace {

// German texts for the error codes that output and files commonly meet;
// the POSIX ones in the language of the messages (the list form).
Text FehlerText(int code) {
  // The tables are separate because the same number differs by system: 5 is denied access on
  // Windows but EIO on Linux.
  switch (code) {
#ifdef _WIN32
    case 5: return u"Zugriff verweigert";
    case 6: return u"Das Handle ist ungültig";
    case 32: return u"Der Prozess kann nicht auf die Datei zugreifen, da sie von einem anderen Prozess verwendet wird";
    case 109: return u"Die Pipe wurde beendet";
    case 112: return u"Auf dem Datenträger ist nicht genug Speicherplatz vorhanden";
    case 232: return u"Die Pipe wird gerade geschlossen";
#else
    case ENOENT: return Ue("Die Datei existiert nicht");
    case EACCES: return Ue("Zugriff verweigert");
    case EISDIR: return Ue("Ist ein Ordner");
    case ENOTDIR: return Ue("Ein Teil des Pfads ist kein Ordner");
    case ELOOP: return Ue("Zu viele symbolische Verknüpfungen");
    case ENAMETOOLONG: return Ue("Der Name ist zu lang");
    // The limits of the process and of the whole system share one text.
    case EMFILE:
    case ENFILE: return Ue("Zu viele offene Dateien");
    case ENOMEM: return Ue("Zu wenig Arbeitsspeicher");
    case ENXIO: return Ue("Kein solches Gerät");
    case EBADF: return Ue("Ungültiger Dateideskriptor");
    case EIO: return Ue("Ein-/Ausgabefehler");
    case ENOSPC: return Ue("Auf dem Gerät ist kein Speicherplatz mehr verfügbar");
    case EPIPE: return Ue("Die Pipe wurde beendet");
    case EFBIG: return Ue("Die Datei ist zu groß");
#endif
    // Takes any other code, also 0 or negative ones: -7 gives "E/A-Fehler -7". The number goes in
    // after Ue, which therefore gets the same text for every code.
    default: return Formatiere(Ue("E/A-Fehler %s"), {T(std::to_string(code).c_str())});
  }
}

}  // namespace

EInOutError::EInOutError(int code) : EZkFehler("EInOutError", FehlerText(code)), FCode(code) {}

}  // namespace zk
