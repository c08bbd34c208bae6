# Wine for the tests (sourced): a private prefix under /tmp, made once per
# run, no debug output, the ANSI code page 1252 and no display needed.
#
#   wine_umgebung_anlegen      creates the prefix (wineboot, 10-60 s)
#   wine_umgebung_entfernen    stops its wineserver and removes it
#   w <sekunden> <befehl...>   runs a command with a time limit

# C.UTF-8 exists on every machine; Wine takes its region from the name and
# gives en-US with the ANSI code page 1252 (and OEM 437), the Unix side stays
# UTF-8 for the terminal. en_US.UTF-8 gives the same code pages but need
# not be installed.
export LANG=C.UTF-8 LC_ALL=C.UTF-8
unset LANGUAGE
export WINEDEBUG=-all
export WINEARCH=win32
# No Mono and no Gecko: nothing here needs them, and wineboot would ask.
# No debugger either: a program that crashes ends at once with its
# exception code, instead of waiting in winedbg.
export WINEDLLOVERRIDES="mscoree,mshtml=;winedbg.exe=d"
unset DISPLAY WAYLAND_DISPLAY

w() {
  local sekunden=$1
  shift
  timeout -k 5 "$sekunden" "$@"
}

wine_umgebung_anlegen() {
  WINEPREFIX=$(mktemp -d /tmp/pz-wine.XXXXXX)
  export WINEPREFIX
  # wineboot wants to create the folder itself.
  rmdir "$WINEPREFIX"
  if ! w 300 wineboot --init </dev/null >"${WINEPREFIX}.boot.log" 2>&1; then
    echo "wineboot fehlgeschlagen:" >&2
    tail -20 "${WINEPREFIX}.boot.log" >&2
    return 1
  fi
  w 120 wineserver -w || true
  # The tests count the beeps: calls of MessageBeep are traced on the
  # standard error stream when WINEDEBUG holds +relay, and nothing else is.
  w 60 wine reg add 'HKCU\Software\Wine\Debug' /v RelayInclude /t REG_SZ \
    /d 'user32.MessageBeep' /f </dev/null >/dev/null 2>&1
  # Wine must find nothing of the display: no window opens.
  w 60 wine reg add 'HKCU\Software\Wine\Drivers' /v Graphics /t REG_SZ /d 'null' /f \
    </dev/null >/dev/null 2>&1
  w 60 wineserver -w || true
}

wine_umgebung_entfernen() {
  if [ -n "${WINEPREFIX:-}" ] && [ -d "$WINEPREFIX" ]; then
    w 30 wineserver -k >/dev/null 2>&1 || true
    w 30 wineserver -w >/dev/null 2>&1 || true
    rm -rf "$WINEPREFIX" "${WINEPREFIX}.boot.log"
  fi
}
