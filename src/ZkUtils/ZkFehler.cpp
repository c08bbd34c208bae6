/*
 * Turns a system error code into the German message that an EInOutError carries beside the number.
 * The platform picks the table at compile time: Windows numbers or errno names. The POSIX platform
 * code also builds such an error just to take its text for load and save failures, so a wording
 * changed here shows there too.
 */
#include "ZkFehler.h"

#include <cerrno>

namespace zk {

namespace {

// German texts for the error codes that output and files commonly meet.
Text FehlerText(int code) {
  switch (code) {
#ifdef _WIN32
    case 5: return u"Zugriff verweigert";
    case 6: return u"Das Handle ist ungültig";
    case 32: return u"Der Prozess kann nicht auf die Datei zugreifen, da sie von einem anderen Prozess verwendet wird";
    case 109: return u"Die Pipe wurde beendet";
    case 112: return u"Auf dem Datenträger ist nicht genug Speicherplatz vorhanden";
    case 232: return u"Die Pipe wird gerade geschlossen";
#else
    case ENOENT: return u"Die Datei existiert nicht";
    case EACCES: return u"Zugriff verweigert";
    case EISDIR: return u"Ist ein Ordner";
    case ENOTDIR: return u"Ein Teil des Pfads ist kein Ordner";
    case ELOOP: return u"Zu viele symbolische Verknüpfungen";
    case ENAMETOOLONG: return u"Der Name ist zu lang";
    // The process's own limit and the system-wide one share a text.
    case EMFILE:
    case ENFILE: return u"Zu viele offene Dateien";
    case ENOMEM: return u"Zu wenig Arbeitsspeicher";
    case ENXIO: return u"Kein solches Gerät";
    case EBADF: return u"Ungültiger Dateideskriptor";
    case EIO: return u"Ein-/Ausgabefehler";
    case ENOSPC: return u"Auf dem Gerät ist kein Speicherplatz mehr verfügbar";
    case EPIPE: return u"Die Pipe wurde beendet";
    case EFBIG: return u"Die Datei ist zu groß";
#endif
    // Keeps unlisted codes identifiable, zero and negative ones too: -7 gives "E/A-Fehler -7".
    default: return Formatiere(u"E/A-Fehler %s", {T(std::to_string(code).c_str())});
  }
}

}  // namespace

EInOutError::EInOutError(int code) : EZkFehler("EInOutError", FehlerText(code)), FCode(code) {}

}  // namespace zk
