#!/usr/bin/env bash
# The question in a real console: Paarzeichen.exe under Wine in a tmux
# terminal, keys sent with tmux, the screen and the cursor read back.
#   tests/win32/konsole.sh <build folder>     (WINEPREFIX from umgebung.sh)
set -uo pipefail
hier=$(cd "$(dirname "$0")" && pwd)
bau=$(cd "$1" && pwd)
. "$hier/umgebung.sh"
: "${WINEPREFIX:?}"

D="$WINEPREFIX/drive_c/Konsole Test"
WD='C:\Konsole Test'
PROTOKOLL="$D/wordpad.txt"
rm -rf "$D"
mkdir -p "$D"
# The stand-in "WordPad.exe" beside the program is what the shell finds
# first for "WordPad"; it writes down the command line it was given.
cp "$bau/Paarzeichen.exe" "$bau/WordPad.exe" "$D/"
printf '<<>>\r\n' >"$D/befunde.txt"

# Every run gets a tmux server of its own (a socket named after this
# script's process and the run).
lauf=0
SOCKET="pz-konsole-$$-0"
t() { tmux -L "$SOCKET" "$@"; }
trap 't kill-server 2>/dev/null' EXIT

FRAGE="Soll die Logdatei \"$WD\\Paarzeichen.log\" mit WordPad gestartet werden, (J/N)? "
fehler=0

bildschirm() { t capture-pane -p -t pz 2>/dev/null; }
cursor() { t display-message -p -t pz '#{cursor_x} #{cursor_y}' 2>/dev/null; }
# The row of the question and the text on it.
fragezeile() { bildschirm | grep -n -F "$FRAGE" | head -1; }

warte_auf() {  # warte_auf TEXT SEKUNDEN: true once TEXT is on the screen
  local i
  for ((i = 0; i < $2 * 10; i++)); do
    bildschirm | grep -q -F "$1" && return 0
    t has-session -t pz 2>/dev/null || return 1
    sleep 0.1
  done
  return 1
}

falsch() { echo "FEHLER $fall: $*"; bildschirm | grep -v '^$' | sed 's/^/    | /'; ok=0; }

# starte: runs the program in a new terminal and waits for the question.
starte() {
  rm -f "$PROTOKOLL" "$D/Paarzeichen.log"
  t kill-server 2>/dev/null
  lauf=$((lauf + 1))
  SOCKET="pz-konsole-$$-$lauf"
  t new-session -d -s pz -x 130 -y 30 \
    "cd '$D' && env WINEPREFIX='$WINEPREFIX' WINEDEBUG=-all WINEARCH=win32 LANG=C.UTF-8 \
     LC_ALL=C.UTF-8 WINEDLLOVERRIDES='$WINEDLLOVERRIDES' \
     PZ_WORDPAD_PROTOKOLL='$WD\\wordpad.txt' timeout --foreground 120 wine Paarzeichen.exe befunde.txt; \
     echo \"ENDE:\$?\"; exec sleep 600"
  if ! warte_auf "$FRAGE" 60; then falsch "keine Frage"; return 1; fi
  local zeile
  zeile=$(fragezeile)
  # The pre-selected "J" stands behind the question, the cursor on it.
  FZEILE=$((${zeile%%:*} - 1))
  FSPALTE=${#FRAGE}
  if [ "${zeile#*:}" != "${FRAGE}J" ]; then falsch "Frage zeigt «${zeile#*:}»"; fi
  if [ "$(cursor)" != "$FSPALTE $FZEILE" ]; then
    falsch "Cursor bei $(cursor) statt $FSPALTE $FZEILE"
  fi
}

# zeigt ANTWORT: the question shows ANTWORT and the cursor is on it.
zeigt() {
  if ! warte_auf "${FRAGE}$1" 20; then falsch "«$1» nicht gezeigt"; return; fi
  if [ "$(fragezeile | cut -d: -f2-)" != "${FRAGE}$1" ]; then falsch "Zeile nicht «…$1»"; fi
  if [ "$(cursor)" != "$FSPALTE $FZEILE" ]; then falsch "Cursor bei $(cursor)"; fi
}

# endet [gestartet]: the program ends with code 0; the log went to the
# stand-in word processor, in quotation marks, or it did not.
endet() {
  if ! warte_auf "ENDE:0" 30; then falsch "Programm endet nicht mit 0"; return; fi
  if [ "${1:-}" = gestartet ]; then
    local i
    for ((i = 0; i < 200; i++)); do
      [ -s "$PROTOKOLL" ] && break
      sleep 0.1
    done
    local zeile
    zeile=$(cat "$PROTOKOLL" 2>/dev/null)
    # After the program's own name (as the shell wrote it) the parameters.
    local parameter=${zeile#\"*\" }
    [ "$parameter" = "$zeile" ] && parameter=${zeile#* }
    if [ "$parameter" != "\"$WD\\Paarzeichen.log\"" ]; then
      falsch "WordPad erhielt «$zeile»"
    fi
  else
    sleep 1
    if [ -e "$PROTOKOLL" ]; then falsch "WordPad gestartet: $(cat "$PROTOKOLL")"; fi
  fi
}

fall=anzeige
ok=1
if starte; then
  # The console gets the console's code page: the umlauts arrive whole.
  for z in 'Prüfe "<" und ">":' 'Prüfe Datei "befunde.txt"...Fehler!' \
    'Die Datei "befunde.txt" ist fehlerhaft!'; do
    bildschirm | grep -q -x -F "$z" || falsch "Zeile «$z» fehlt"
  done
  t send-keys -t pz Enter
  endet gestartet
fi
[ $ok -eq 1 ] && echo "ok   anzeige und Eingabe übernimmt J: WordPad mit der Logdatei in Anführungszeichen"
[ $ok -eq 1 ] || fehler=$((fehler + 1))

fall=andere-tasten-dann-n
ok=1
if starte; then
  # Keys that are not allowed change nothing; the keys are read in order,
  # so once "N" shows, they have been read.
  t send-keys -t pz x Up Left F1 1 Space
  t send-keys -t pz n
  zeigt N
  t send-keys -t pz j
  zeigt J
  t send-keys -t pz N
  zeigt N
  t send-keys -t pz Enter
  endet
fi
[ $ok -eq 1 ] && echo "ok   x, Cursortasten, F1 ändern nichts; n/j/N überschreiben an der Stelle; Eingabe mit N"
[ $ok -eq 1 ] || fehler=$((fehler + 1))

fall=escape
ok=1
if starte; then
  t send-keys -t pz Escape
  endet
  if ! bildschirm | grep -q -x -F "${FRAGE}J"; then falsch "«J» nicht mehr gezeigt"; fi
fi
[ $ok -eq 1 ] && echo "ok   Escape beendet die Frage ohne Start, die Antwort bleibt stehen"
[ $ok -eq 1 ] || fehler=$((fehler + 1))

echo "Wine-Konsole: 3 Fälle, $fehler fehlgeschlagen"
[ $fehler -eq 0 ]
