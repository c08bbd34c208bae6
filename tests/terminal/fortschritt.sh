#!/usr/bin/env bash
# The progress display in a real terminal (tmux, on a server of its own): on
# a file whose check takes a few seconds, "… % gelesen" appears while the
# check runs, and the screen afterwards is exactly what the same run writes
# into a file, where no display and no escape sequence may appear. Uses the
# program in build/ (PAARZEICHEN_BAU names another build directory) and
# builds it when it is missing.
set -euo pipefail
. "$(dirname "$0")/umgebung.sh"
terminal_umgebung fortschritt

cp "$programm" "$arbeit/paarzeichen"
cd "$arbeit"
# The file is correct and no log is written; should one be, it stays here.
export PAARZEICHEN_LOG="$arbeit/paarzeichen.log"

# A correct file in UTF-8 with « and » as the pair and letters beyond ASCII
# nearly everywhere: decoded unit by unit, the slowest way through the
# check. Grown until a run takes 2.5 s or more (at most 4 GiB).
{ yes 'Größe €€€ «Preis» ÄÖÜ äöü ß «𝄞𝄞» €€ Maß' || true; } | head -n 3000000 >stueck.txt
stueck=$(stat -c %s stueck.txt)
zeit() {
  local a b
  a=$EPOCHREALTIME
  ./paarzeichen gross.txt '«' '»' </dev/null >/dev/null
  b=$EPOCHREALTIME
  awk -v a="$a" -v b="$b" 'BEGIN { printf "%.3f", b - a }'
}
cp stueck.txt gross.txt
dauer=$(zeit)
# At most half of the space free in the folder.
frei=$(( $(df -Pk . | awk 'NR == 2 { print $4 }') * 1024 / 2 ))
mal=$(awk -v d="$dauer" -v s="$stueck" -v f="$frei" 'BEGIN { m = int(2.5 / d) + 1;
        g = int(4 * 1024 ^ 3 / s); h = int(f / s); if (h < g) g = h; if (g < 1) g = 1;
        print (m > g ? g : m) }')
: >gross.txt
for ((i = 0; i < mal; i++)); do cat stueck.txt >>gross.txt; done
rm stueck.txt
dauer=$(zeit)
echo "# $(( $(stat -c %s gross.txt) >> 20 )) MiB, ein Lauf ${dauer} s"
# The display comes after about a second; on a machine that checks even
# the largest file faster, only what follows from it is tested.
lang=1
if awk -v d="$dauer" 'BEGIN { exit !(d < 1.5) }'; then lang=; fi

# The run with its output in a file: no display, no escape sequence.
./paarzeichen gross.txt '«' '»' </dev/null >aus.txt
if grep -q $'\x1b' aus.txt || grep -q 'gelesen' aus.txt; then
  fehler "umgeleitete Ausgabe enthält die Anzeige" "$(od -c aus.txt | head -n 5)"
else
  ok "umgeleitete Ausgabe ohne Anzeige"
fi

normal() {
  sed 's/ *$//' | awk '{ z[NR] = $0 } END { n = NR; while (n > 0 && z[n] == "") n--
                                             for (i = 1; i <= n; i++) print z[i] }'
}

# The run on file $1 in the terminal, watched while it runs; afterwards the
# screen holds exactly the lines of the redirected run (aus.txt): the
# display left nothing behind. $2 names the case.
im_terminal() {
  local datei=$1 fall=$2 gesehen= bild erwartet i
  rm -f ende
  tm new-session -d -x 120 -y 40 -s pz \
    "sh -c './paarzeichen $datei « » </dev/null; echo \"ENDE \$?\" >ende; exec sleep 600'"
  for ((i = 0; i < 600; i++)); do
    bild=$(tm capture-pane -p -t pz)
    if [ -z "$gesehen" ] && grep -Eq '^[0-9]{1,3} % gelesen$' <<<"$bild"; then
      gesehen=$(grep -E '^[0-9]{1,3} % gelesen$' <<<"$bild")
    fi
    [ -e ende ] && break
    sleep 0.05
  done
  if [ ! -e ende ]; then
    fehler "$fall: der Lauf im Terminal endet nicht"
  elif [ "$(cat ende)" != "ENDE 0" ]; then
    fehler "$fall: Exit-Code im Terminal: $(cat ende)"
  fi
  if [ -n "$gesehen" ]; then
    ok "$fall: die Anzeige erscheint während der Prüfung: \"$gesehen\""
  elif [ -z "$lang" ]; then
    echo "ok - # SKIP $fall: Anzeige: die Prüfung dauert hier nur $dauer s"
  else
    fehler "$fall: keine Anzeige während der Prüfung"
  fi
  bild=$(tm capture-pane -p -t pz | normal)
  erwartet=$(normal <aus.txt)
  if [ "$bild" = "$erwartet" ]; then
    ok "$fall: der Bildschirm danach gleicht der umgeleiteten Ausgabe"
  else
    fehler "$fall: Bildschirm danach" "--- erwartet:" "$erwartet" "--- Bildschirm:" "$bild"
  fi
  tm kill-session -t pz
}
im_terminal gross.txt "ganze Datei"

# The same text, then a U+0000 and a gap of 64 GiB: the reading stops at the
# U+0000, with the display at a few per cent, and the display is erased all
# the same.
printf '\0' >>gross.txt
if truncate -s +64G gross.txt 2>/dev/null &&
  [ "$(stat -c %b gross.txt)" -lt $(( ($(stat -c %s gross.txt) >> 9) / 2 )) ]; then
  ./paarzeichen gross.txt '«' '»' </dev/null >aus.txt
  im_terminal gross.txt "Ende beim Nullzeichen"
else
  echo "ok - # SKIP Ende beim Nullzeichen: der Ordner erlaubt keine Dateien mit Lücken"
fi

exit $status
