// The launch of a document on Windows: ShellExecuteW, from shell32 loaded when first needed.
#include <windows.h>

#include "Dokument.h"
#include "Hilfen_win32.h"

namespace zk {
namespace plattform {

Text DokumentParameter(const Text& datei) {
  if (datei.empty()) return datei;
  return u"\"" + datei + u"\"";
}

intptr_t StarteDokument(void* fenster, const Text& datei, const Text& parameter,
                        const Text& verzeichnis, const Text& operation, int anzeige) {
  using Fn = HINSTANCE(WINAPI*)(HWND, LPCWSTR, LPCWSTR, LPCWSTR, LPCWSTR, INT);
  static const Fn starten = Systemfunktion<Fn>(L"shell32.dll", "ShellExecuteW");
  if (!starten) return 0;  // as the system's "out of resources"
  Text p = DokumentParameter(parameter);
  HINSTANCE r = starten(static_cast<HWND>(fenster), W(operation), W(datei), W(p), W(verzeichnis),
                        anzeige);
  return reinterpret_cast<intptr_t>(r);
}

}  // namespace plattform
}  // namespace zk
