#include "ZkSprache.h"

#ifdef PAARZEICHEN_GETTEXT
#include <libintl.h>
#include <locale.h>
#include <sys/stat.h>

#include <string>
#endif

namespace zk {

namespace {

#ifdef PAARZEICHEN_GETTEXT
const char kDomaene[] = "paarzeichen";
bool gEin = false;  // set before the threads start, read only after

bool IstOrdner(const std::string& pfad) {
  struct stat st;
  return ::stat(pfad.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}
#endif

}  // namespace

Text Ue(const char* deutsch) {
#ifdef PAARZEICHEN_GETTEXT
  if (gEin) return T(::dgettext(kDomaene, deutsch));
#endif
  return T(deutsch);
}

void KatalogEinschalten(const Text& programm) {
#ifdef PAARZEICHEN_GETTEXT
  // A locale that is not installed leaves "C": German, and LANGUAGE is
  // not read (glibc).
  ::setlocale(LC_MESSAGES, "");
  std::string ordner = NachBytesVerlustfrei(programm);
  ordner.erase(ordner.find_last_of('/') + 1);
  // Installed: the catalogs at the same place relative to the program
  // (a DESTDIR, another prefix, the unpacked package); the build folder's
  // share/locale; the prefix the build was made for.
  std::string katalog = PAARZEICHEN_KATALOG;
  for (const std::string& k : {ordner + PAARZEICHEN_KATALOG_RELATIV, ordner + "share/locale"})
    if (!ordner.empty() && IstOrdner(k)) {
      katalog = k;
      break;
    }
  ::bindtextdomain(kDomaene, katalog.c_str());
  // UTF-8 whatever LC_CTYPE says (it stays "C").
  ::bind_textdomain_codeset(kDomaene, "UTF-8");
  ::textdomain(kDomaene);
  gEin = true;
#else
  (void)programm;
#endif
}

}  // namespace zk
