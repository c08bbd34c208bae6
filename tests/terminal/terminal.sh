#!/usr/bin/env bash
# The program in a real terminal (tmux, detached, on a server of its own):
# the question with the pre-selected "J" under the cursor, the answer keys,
# the launch of the log viewer, the terminal settings after Ctrl+C and
# Ctrl+Z, the bell, and the exit status (1 for findings in a saved log,
# whatever the answer and the viewer do). Uses the program in build/
# (PAARZEICHEN_BAU names another build directory) and builds it when it is
# missing (umgebung.sh).
set -euo pipefail
. "$(dirname "$0")/umgebung.sh"
terminal_umgebung terminal

# Runs in each window: notes the terminal settings before and after the
# program and its exit code, then keeps the window open. A trap (not an
# ignored signal, which the program would inherit) lets the script live on
# after Ctrl+C. The kind of run:
#   tty     the program in the terminal
#   datei   its standard output redirected to aus.txt
#   keine   its standard input from /dev/null
#   vorrat  started only once the file "los" exists (keys typed before)
#   igncr   the terminal set to drop carriage returns
#   pause   with job control, for Ctrl+Z
cat >"$arbeit/lauf.sh" <<'EOF'
#!/bin/sh
cd "$1" || exit 1
art=$2
shift 2
trap ':' INT
PATH="$PWD/werkzeug:$PATH"
# The log in the window's folder; the question names it with that path.
PAARZEICHEN_LOG=paarzeichen.log
export PATH PAARZEICHEN_LOG
if [ "$art" = igncr ]; then stty igncr; fi
stty -g >stty.vor
if [ "$art" = vorrat ]; then
  echo BEREIT
  while [ ! -e los ]; do sleep 0.05; done
fi
if [ "$art" = datei ]; then
  ./paarzeichen "$@" >aus.txt
  rc=$?
elif [ "$art" = keine ]; then
  ./paarzeichen "$@" </dev/null
  rc=$?
elif [ "$art" = pause ]; then
  # With job control, so that Ctrl+Z stops the program and "fg" continues
  # it; the shell's own notes stay off the screen.
  exec 2>/dev/null
  set -m
  ./paarzeichen "$@"
  rc=$?
  if [ $rc -eq 148 ]; then
    stty -g >stty.angehalten
    while [ ! -e weiter ]; do sleep 0.05; done
    fg >/dev/null
    rc=$?
  fi
else
  ./paarzeichen "$@"
  rc=$?
fi
echo $rc >rc
stty -g >stty.nach
echo FERTIG
exec sleep 600
EOF

# A folder of its own per window: the program and its log, a
# file with one finding, and a stand-in for xdg-open that writes down its
# arguments.
ordner() {
  local d="$arbeit/$1"
  mkdir -p "$d/werkzeug"
  cp "$programm" "$d/paarzeichen"
  printf 'a > b\n' >"$d/Text.txt"
  cat >"$d/werkzeug/xdg-open" <<'EOF'
#!/bin/sh
d=$(dirname "$0")
printf '%s\n' "$#" "$@" >"$d/argumente.neu"
mv "$d/argumente.neu" "$d/argumente"
EOF
  chmod +x "$d/werkzeug/xdg-open"
}

# Each window is named after its folder; the window "rand" lives in a
# session of its own, "kurz" too.
sitzung_von() {
  case $1 in
    kurz) echo pzkurz ;;
    rand) echo pzrand ;;
    *) echo pz ;;
  esac
}
ziel() { echo "$(sitzung_von "$1"):$1"; }

# starte NAME ART ARGUMENTE...
starte() {
  local name=$1 art=$2
  shift 2
  [ -d "$arbeit/$name" ] || ordner "$name"
  local befehl="sh '$arbeit/lauf.sh' '$arbeit/$name' $art"
  for a in "$@"; do befehl+=" '$a'"; done
  tm new-window -d -t "$(sitzung_von "$name"):" -n "$name" "$befehl"
}

bild() { tm capture-pane -p -t "$(ziel "$1")"; }
# The screen with wrapped lines joined.
zeilen() { tm capture-pane -p -J -t "$(ziel "$1")" | sed 's/ *$//'; }
info() { tm display -p -t "$(ziel "$1")" "$2"; }
cursor() { info "$1" '#{cursor_x} #{cursor_y}'; }
glocke() { info "$1" '#{window_bell_flag}'; }

# The question as the program writes it, up to the pre-selected answer.
frage() {
  printf 'Soll die Logdatei "%s" mit WordPad gestartet werden, (J/N)? ' "$arbeit/$1/paarzeichen.log"
}

# warte SEKUNDEN BEFEHL...: polls every 50 ms until the command succeeds.
warte() {
  local bis=$((SECONDS + $1 + 1))
  shift
  until "$@"; do
    [ $SECONDS -lt $bis ] || return 1
    sleep 0.05
  done
}

# True when the question (over as many rows as it takes) ends in the
# answer $2 and the cursor stands on that answer.
zeigt_antwort() {
  local name=$1 antwort=$2 f breite start=-1 i=0 x y text="" zeilen_zahl k
  f=$(frage "$name")
  breite=$(info "$name" '#{pane_width}')
  local -a z
  mapfile -t z < <(bild "$name")
  for ((i = 0; i < ${#z[@]}; i++)); do
    case ${z[i]} in "Soll die Logdatei"*) start=$i ;; esac
  done
  [ $start -ge 0 ] || return 1
  zeilen_zahl=$(((${#f} + 1 + breite - 1) / breite))
  for ((k = 0; k < zeilen_zahl; k++)); do
    local r=${z[start + k]:-}
    if [ $k -lt $((zeilen_zahl - 1)) ]; then
      while [ ${#r} -lt "$breite" ]; do r+=" "; done
    fi
    text+=$r
  done
  [ "$text" = "$f$antwort" ] || return 1
  read -r x y < <(cursor "$name")
  [ "$x" -eq $((${#f} % breite)) ] && [ "$y" -eq $((start + ${#f} / breite)) ]
}
fertig() { bild "$1" | grep -q "FERTIG$"; }
zeigt_zeile() { bild "$1" | grep -q "$2"; }
gestartet() { [ -f "$arbeit/$1/werkzeug/argumente" ]; }
glocke_an() { [ "$(glocke "$1")" = 1 ]; }

# The screen from the question on, for messages.
zeige() {
  bild "$1" | sed -n '/Soll die Logdatei/,$p' | sed '/^$/d' | sed 's/^/      | /'
}

pruefe_frage() {
  local name=$1 antwort=$2
  if warte 5 zeigt_antwort "$name" "$antwort"; then
    return 0
  fi
  fehler "$name: die Frage zeigt \"$antwort\" mit dem Cursor darauf" \
    "Cursor: $(cursor "$name")" "$(zeige "$name")"
  return 1
}

# pruefe_ende NAME EXITCODE ANTWORT STARTET: the program ended with the
# code, the question shows the answer and its line is ended, the terminal
# settings are those from before, the log viewer was started or not.
pruefe_ende() {
  local name=$1 code=$2 antwort=$3 startet=$4 d="$arbeit/$1" anfang=$status
  if ! warte 5 fertig "$name"; then
    fehler "$name: das Programm endet" "$(zeige "$name")"
    return 1
  fi
  [ "$(cat "$d/rc")" = "$code" ] || fehler "$name: Exitcode $(cat "$d/rc") statt $code"
  if ! cmp -s "$d/stty.vor" "$d/stty.nach"; then
    fehler "$name: die Terminaleinstellungen sind wie zuvor" \
      "vorher:  $(cat "$d/stty.vor")" "nachher: $(cat "$d/stty.nach")"
  fi
  if [ -n "$antwort" ]; then
    local erwartet
    erwartet=$(printf '%s%s\nFERTIG' "$(frage "$name")" "$antwort")
    if [[ "$(zeilen "$name")" != *"$erwartet"* ]]; then
      fehler "$name: die Zeile der Frage endet in \"$antwort\"" "$(zeige "$name")"
    fi
  fi
  if [ "$startet" = ja ]; then
    if warte 5 gestartet "$name"; then
      local erwartet
      erwartet=$(printf '1\n%s' "$d/paarzeichen.log")
      [ "$(cat "$d/werkzeug/argumente")" = "$erwartet" ] ||
        fehler "$name: xdg-open erhält den Pfad der Logdatei als einziges Argument" \
          "$(cat "$d/werkzeug/argumente")"
    else
      fehler "$name: xdg-open wird gestartet"
    fi
  else
    # The viewer would have been started before the program ended; a
    # moment more for the stand-in to write.
    sleep 0.2
    if gestartet "$name"; then fehler "$name: xdg-open wird nicht gestartet"; fi
  fi
  [ "$status" -eq "$anfang" ]
}

tm new-session -d -s pz -x 160 -y 40 -n ruhe 'sleep 600'
socket=$(tm display -p '#{socket_path}')
tm new-session -d -s pzkurz -x 160 -y 8 -n ruhe 'sleep 600'
# A window exactly as wide as the question and as short as the output: the
# answer goes to the start of the next row, which scrolls the window.
ordner rand
tm new-session -d -s pzrand -x "$(frage rand | wc -m)" -y 8 -n ruhe 'sleep 600'
tm set -g remain-on-exit on
tm set -g monitor-bell on
tm set -g bell-action any

# All windows start together; each is then checked in turn.
starte enter tty Text.txt
starte kurz tty Text.txt
starte rand tty Text.txt
starte tasten tty Text.txt
starte escape tty Text.txt
starte abbruch tty Text.txt
starte pause pause Text.txt
starte vorrat vorrat Text.txt
starte igncr igncr Text.txt
starte ohnetastatur keine Text.txt
# A viewer that notes its arguments and then fails loudly.
ordner kaputt
cat >>"$arbeit/kaputt/werkzeug/xdg-open" <<'EOF'
echo KAPUTT
echo KAPUTT >&2
exit 3
EOF
starte kaputt tty Text.txt
starte umgeleitet datei Text.txt
starte hilfe tty -h
starte ohne tty

# Enter alone takes the pre-selected answer; the log goes to the viewer.
if pruefe_frage enter J; then
  tm send-keys -t "$(ziel enter)" Enter
  pruefe_ende enter 1 J ja && ok "enter: \"J\" unter dem Cursor, Enter startet xdg-open mit der Logdatei"
fi

# With the question on the last row of the window: "n" overwrites "J" in
# place, "x" and cursor keys change nothing, Enter takes "N".
if pruefe_frage kurz J; then
  tm send-keys -t "$(ziel kurz)" n
  if pruefe_frage kurz N; then
    tm send-keys -t "$(ziel kurz)" x Up Left
    tm send-keys -t "$(ziel kurz)" Enter
    pruefe_ende kurz 1 N nein && ok "kurz: \"n\" zeigt \"N\" an derselben Stelle, Enter startet nichts"
  fi
fi

# The question fills its row to the last column.
if pruefe_frage rand J; then
  tm send-keys -t "$(ziel rand)" n
  if pruefe_frage rand N; then
    tm send-keys -t "$(ziel rand)" Enter
    pruefe_ende rand 1 N nein && ok "rand: die Antwort am Anfang der nächsten Zeile, unter dem Cursor"
  fi
fi

# A failing viewer is silent: nothing of it reaches the terminal.
if pruefe_frage kaputt J; then
  tm send-keys -t "$(ziel kaputt)" Enter
  if pruefe_ende kaputt 1 J ja; then
    sleep 0.2
    if bild kaputt | grep -q KAPUTT; then
      fehler "kaputt: ein scheiternder Betrachter bleibt stumm" "$(zeige kaputt)"
    else
      ok "kaputt: ein scheiternder Betrachter bleibt stumm"
    fi
  fi
fi

# Keys that are no answer are dropped whole, escape sequences included
# (none of them counts as Escape): Enter still takes "J".
if pruefe_frage tasten J; then
  tm send-keys -t "$(ziel tasten)" x Up Left Right F1 PageUp Home ä
  tm send-keys -t "$(ziel tasten)" Enter
  pruefe_ende tasten 1 J ja && ok "tasten: x, Cursor- und Funktionstasten ändern nichts"
fi

# Escape means no; the answer shown stays.
if pruefe_frage escape J; then
  tm send-keys -t "$(ziel escape)" Escape
  pruefe_ende escape 1 J nein && ok "escape: Escape heißt nein"
fi

# Ctrl+C at the question ends the program; the terminal is as before.
if pruefe_frage abbruch J; then
  tm send-keys -t "$(ziel abbruch)" C-c
  pruefe_ende abbruch 130 "" nein && ok "abbruch: nach Strg+C sind die Terminaleinstellungen wie zuvor"
fi

# Ctrl+Z at the question: while the program is stopped the terminal has
# its settings from before; continued, the question works as before.
if pruefe_frage pause J; then
  d="$arbeit/pause"
  vorher=$status
  tm send-keys -t "$(ziel pause)" C-z
  if warte 5 test -s "$d/stty.angehalten"; then
    cmp -s "$d/stty.vor" "$d/stty.angehalten" ||
      fehler "pause: angehalten hat das Terminal die Einstellungen von zuvor" \
        "vorher: $(cat "$d/stty.vor")" "jetzt:  $(cat "$d/stty.angehalten")"
    touch "$d/weiter"
    tm send-keys -t "$(ziel pause)" n
    if pruefe_frage pause N; then
      tm send-keys -t "$(ziel pause)" Enter
      pruefe_ende pause 1 N nein && [ $status -eq $vorher ] && ok "pause: Strg+Z gibt das Terminal frei, nach dem Fortsetzen geht die Frage weiter"
    fi
  else
    fehler "pause: Strg+Z hält das Programm an"
  fi
fi

# A key typed before the question is its answer.
if warte 5 zeigt_zeile vorrat '^BEREIT$'; then
  tm send-keys -t "$(ziel vorrat)" n
  if warte 5 zeigt_zeile vorrat '^n$'; then
    touch "$arbeit/vorrat/los"
    if pruefe_frage vorrat N; then
      tm send-keys -t "$(ziel vorrat)" Enter
      pruefe_ende vorrat 1 N nein && ok "vorrat: eine vorher getippte Taste beantwortet die Frage"
    fi
  else
    fehler "vorrat: das Terminal zeigt die getippte Taste"
  fi
else
  fehler "vorrat: das Fenster ist bereit"
fi

# Enter is Enter even when the terminal drops carriage returns.
if pruefe_frage igncr J; then
  tm send-keys -t "$(ziel igncr)" Enter
  pruefe_ende igncr 1 J ja && ok "igncr: Enter gilt auch bei \"stty igncr\""
fi

# Without a keyboard the question is answered "no" at once.
pruefe_ende ohnetastatur 1 J nein && ok "ohnetastatur: ohne Tastatur heißt die Antwort sofort nein"

# Output redirected to a file, the keyboard on the terminal (make run from a
# terminal with its output in a file): nobody sees the question, so it is
# answered "no" at once, without waiting for a key; the pre-selected answer
# stays written behind it in the file, without any control sequence, and
# the bell goes to the terminal, not into the file.
d="$arbeit/umgeleitet"
vorher=$status
pruefe_ende umgeleitet 1 "" nein || true
case "$(tail -n 1 "$d/aus.txt" 2>/dev/null)" in
  *"(J/N)? J") ;;
  *) fehler "umgeleitet: die Datei endet in \"(J/N)? J\"" "$(tail -n 1 "$d/aus.txt" 2>/dev/null)" ;;
esac
if LC_ALL=C grep -q "$(printf '[\001-\011\013-\037\177]')" "$d/aus.txt"; then
  fehler "umgeleitet: keine Steuerzeichen in der umgeleiteten Ausgabe" "$(od -c "$d/aus.txt" | head)"
fi
warte 2 glocke_an umgeleitet || fehler "umgeleitet: der Signalton erreicht das Terminal"
[ $status -ne $vorher ] || ok "umgeleitet: die Frage ohne Terminal als Ausgabe gleich mit nein beantwortet, Signalton auf dem Terminal"

# The bell: with findings and without arguments it rings, the help asked
# for does not.
if warte 2 glocke_an enter && warte 2 glocke_an ohne; then
  ok "glocke: der Signalton erreicht das Terminal"
else
  fehler "glocke: der Signalton erreicht das Terminal (Befunde: $(glocke enter), ohne Argumente: $(glocke ohne))"
fi
if warte 5 fertig hilfe && warte 5 fertig ohne; then
  sleep 0.2
  if [ "$(glocke hilfe)" = 0 ]; then ok "hilfe: kein Signalton"; else fehler "hilfe: kein Signalton bei -h"; fi
  grep -qx 0 "$arbeit/hilfe/rc" || fehler "hilfe: Exitcode $(cat "$arbeit/hilfe/rc")"
  grep -qx 2 "$arbeit/ohne/rc" || fehler "ohne: Exitcode $(cat "$arbeit/ohne/rc") statt 2"
else
  fehler "hilfe: das Programm endet"
fi

exit $status
