// The log's place on POSIX: per user, where POSIX programs keep their state.
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <string>
#include <vector>

#include "../ZkUtils/ZkFehler.h"
#include "Hilfen_posix.h"
#include "Logort.h"

namespace zk {
namespace plattform {

namespace {

// The current folder; empty when it cannot be told (removed, say).
std::string AktuellerOrdner() {
  std::vector<char> puffer(PATH_MAX);
  for (;;) {
    if (::getcwd(puffer.data(), puffer.size())) return puffer.data();
    if (errno != ERANGE) return "";
    puffer.resize(puffer.size() * 2);
  }
}

// A relative path taken from the current folder, "." and empty pieces
// dropped. ".." stays as written: after a link it is not the folder before.
// A path that names a folder (ending in "/" or "/.") keeps its "/".
std::string Absolut(const std::string& pfad) {
  if (pfad.empty() || pfad[0] == '/') return pfad;
  const std::string ordner = AktuellerOrdner();
  if (ordner.empty()) return pfad;
  std::string aus = OhneSchlussstriche(ordner);
  std::string stueck;
  for (size_t i = 0; i <= pfad.size(); ++i) {
    if (i < pfad.size() && pfad[i] != '/') {
      stueck += pfad[i];
      continue;
    }
    if (!stueck.empty() && stueck != ".") aus += "/" + stueck;
    if (i == pfad.size() && (stueck.empty() || stueck == ".")) aus += "/";
    stueck.clear();
  }
  return aus;
}

// The user's home: $HOME, else the password database; empty when neither
// names an absolute folder.
std::string Heimordner() {
  const std::string home = Umgebung("HOME");
  if (!home.empty() && home[0] == '/') return home;
  const struct passwd* eintrag = ::getpwuid(::getuid());
  if (eintrag && eintrag->pw_dir && eintrag->pw_dir[0] == '/') return eintrag->pw_dir;
  return "";
}

// Makes `pfad` with its missing parents; 0 or the error code.
int Anlegen(const std::string& pfad) {
  if (::mkdir(pfad.c_str(), 0700) == 0) {
    // Exactly for the user, whatever the umask.
    ::chmod(pfad.c_str(), 0700);
    return 0;
  }
  if (errno == EEXIST) return 0;
  if (errno != ENOENT) return errno;
  const std::string eltern = OhneSchlussstriche(pfad.substr(0, pfad.rfind('/')));
  if (eltern.empty() || eltern == pfad) return ENOENT;
  if (int code = Anlegen(eltern)) return code;
  if (::mkdir(pfad.c_str(), 0700) != 0) return errno == EEXIST ? 0 : errno;
  ::chmod(pfad.c_str(), 0700);
  return 0;
}

}  // namespace

Logort LogortBestimmen() {
  const std::string gesetzt = Umgebung("PAARZEICHEN_LOG");
  if (!gesetzt.empty()) return {AusBytesVerlustfrei(Absolut(gesetzt)), u""};
  std::string basis = Umgebung("XDG_STATE_HOME");
  if (basis.empty() || basis[0] != '/') {
    // Without any home the path stays relative, and OrdnerAnlegen refuses it.
    const std::string home = Heimordner();
    basis = (home.empty() ? "~" : OhneSchlussstriche(home)) + "/.local/state";
  }
  const std::string ordner = OhneSchlussstriche(basis) + "/paarzeichen";
  return {AusBytesVerlustfrei(ordner + "/paarzeichen.log"), AusBytesVerlustfrei(ordner)};
}

void OrdnerAnlegen(const Text& ordner) {
  const std::string pfad = Bytes(ordner);
  if (pfad.empty() || pfad[0] != '/') throw ESpeicherfehler(u"Kein Heimordner");
  if (int code = Anlegen(pfad)) throw ESpeicherfehler(Systemmeldung(code));
}

}  // namespace plattform
}  // namespace zk
