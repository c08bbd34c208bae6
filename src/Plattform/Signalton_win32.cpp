// The beep on Windows: MessageBeep, from user32 loaded ahead on a thread of its own.
#include <windows.h>

#include "../ZkUtils/ZkVoraus.h"
#include "Hilfen_win32.h"
#include "Signalton.h"

namespace zk {
namespace plattform {

namespace {

using Signalfunktion = BOOL(WINAPI*)(UINT);
// user32 finishes setting itself up (the desktop, its theme) at the first
// of its functions called, not when it is loaded: under Wine that made the
// bell take some 20 ms. A query of the screen's width does it here, ahead.
Signalfunktion LadeSignal() {
  using Abfrage = int(WINAPI*)(int);
  if (Abfrage abfrage = Systemfunktion<Abfrage>(L"user32.dll", "GetSystemMetrics"))
    abfrage(SM_CXSCREEN);
  return Systemfunktion<Signalfunktion>(L"user32.dll", "MessageBeep");
}
// Waited for at the program's end if it is still loading.
Voraus<Signalfunktion> glocke(&LadeSignal);

}  // namespace

void Signalton() {
  if (Signalfunktion nachricht = glocke.Wert()) nachricht(MB_OK);
}

void SignaltonVorbereiten() { glocke.Anstossen(); }

}  // namespace plattform
}  // namespace zk
