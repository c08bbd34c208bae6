#!/usr/bin/env bash
# End-to-end tests of Paarzeichen.exe under Wine with redirected output: the
# bytes of the standard output (code page 1252, CR LF), the log, the exit
# code and the number of beeps are compared exactly.
#   tests/win32/e2e.sh <build folder>     (WINEPREFIX from umgebung.sh)
set -uo pipefail
hier=$(cd "$(dirname "$0")" && pwd)
bau=$(cd "$1" && pwd)
. "$hier/umgebung.sh"
: "${WINEPREFIX:?}"

# The program lives in C:\Paarzeichen Test (a folder with a blank).
D="$WINEPREFIX/drive_c/Paarzeichen Test"
WD='C:\Paarzeichen Test'
LOG="$D/Paarzeichen.log"
rm -rf "$D"
mkdir -p "$D/unter"
cp "$bau/Paarzeichen.exe" "$bau/pz_start.exe" "$bau/pz_sperre.exe" "$D/"
A=$(mktemp -d /tmp/pz-e2e.XXXXXX)
trap 'rm -rf "$A"' EXIT

fehler=0
faelle=0

# Text as the program writes it: UTF-8 here, CP 1252 with CR LF there.
ansi() { iconv -f UTF-8 -t CP1252 | sed 's/$/\r/'; }

KOPF='
Paarzeichen.exe V1.01 (B0101)
Copyright (c) Zk-Software 2009-2019
    E-Mail: info@zk-software.example, Internet: www.zk-software.example
'
HILFE='Dieses Programm prüft eine Datei, ob Paarzeichen richtig gesetzt sind.

Syntax: Paarzeichen.exe <Indatei> [Auf-Zeichen] [Zu-Zeichen] [/?|/H]

Indatei      =  Zu überprüfende Datei.
Auf-Zeichen  =  Anfangszeichen (Standard: "<").
Zu-Zeichen   =  Endezeichen (Standard: ">").
/? oder /H   =  Zeigt diese Hilfe.

Beispiel: Paarzeichen.exe Text.txt ( )

'
FRAGE="Soll die Logdatei \"$WD\\Paarzeichen.log\" mit WordPad gestartet werden, (J/N)? J"

zeige_unterschied() {  # erwartet tatsächlich
  diff <(od -An -c "$1") <(od -An -c "$2") | head -20
}

# lauf NAME KOMMANDOZEILE ERWARTET BEEPS [LOG]
#   Runs the command line exactly as given (through pz_start) in the
#   program's folder with standard input from /dev/null. LOG is the
#   expected log in UTF-8 lines, "-" for "unchanged" (the log is set to a
#   marker text before the run), "fehlt" for "not created" (removed before
#   the run), "=" for "left alone, not looked at".
lauf() {
  local name=$1 zeile=$2 erwartet=$3 beeps=$4 log=${5:--}
  faelle=$((faelle + 1))
  local aus="$A/$name.aus" spur="$A/$name.spur" ok=1
  case "$log" in
    fehlt) rm -f "$LOG" ;;
    =) ;;
    *) printf 'ALT\r\n' >"$LOG" ;;
  esac
  (cd "$D" && PZ_KOMMANDOZEILE="$zeile" WINEDEBUG=-all,+relay \
      w 60 wine pz_start.exe </dev/null >"$aus" 2>"$spur")
  local rc=$?
  if [ $rc -ne 0 ]; then echo "FEHLER $name: Exit-Code $rc"; ok=0; fi
  printf '%s' "$erwartet" | ansi >"$A/$name.soll"
  if ! cmp -s "$A/$name.soll" "$aus"; then
    echo "FEHLER $name: Standardausgabe weicht ab"
    zeige_unterschied "$A/$name.soll" "$aus"
    ok=0
  fi
  local n
  n=$(grep -c 'Call user32.MessageBeep(' "$spur")
  if [ "$n" -ne "$beeps" ]; then echo "FEHLER $name: $n statt $beeps Signaltöne"; ok=0; fi
  case "$log" in
    -) if [ "$(cat "$LOG")" != $'ALT\r' ]; then echo "FEHLER $name: Logdatei verändert"; ok=0; fi ;;
    fehlt) if [ -e "$LOG" ]; then echo "FEHLER $name: Logdatei angelegt"; ok=0; fi ;;
    =) ;;
    *)
      printf '%s' "$log" | ansi >"$A/$name.logsoll"
      if ! cmp -s "$A/$name.logsoll" "$LOG"; then
        echo "FEHLER $name: Logdatei weicht ab"
        zeige_unterschied "$A/$name.logsoll" "$LOG"
        ok=0
      fi ;;
  esac
  if [ $ok -eq 1 ]; then echo "ok   $name"; else fehler=$((fehler + 1)); fi
}

# ---- the files under check (bytes written exactly) ----
printf 'a <b> c\r\n<x\r\ny>\r\n' >"$D/ok.txt"
printf '<<>>\r\n<a <b <c\r\n' >"$D/befunde.txt"
printf 'f(x)) und (y\r\n' >"$D/Mein Text.txt"
printf '\xe4> x\r\n' >"$D/ansi.txt"                    # "ä" in 1252: one column
printf '\xc3\xa4> x\r\n' >"$D/utf8-ohne-marke.txt"     # UTF-8 "ä" unmarked: two
printf '\xef\xbb\xbf\xc3\xa4> x\r\n' >"$D/utf8.txt"    # with the mark: one
printf '\xef\xbb\xbf<\xc3\x28>\r\n' >"$D/utf8-kaputt.txt"
# "€Ā中 >" in UTF-16: "Ā" goes to the log as its best fit "A", "中" as "?".
printf '\xff\xfe\xac\x20\x00\x01\x2d\x4e\x20\x00\x3e\x00\r\x00\n\x00' >"$D/utf16le.txt"
printf '\xfe\xff\x20\xac\x01\x00\x4e\x2d\x00\x20\x00\x3e\x00\r\x00\n' >"$D/utf16be.txt"
printf '' >"$D/leer.txt"
cp "$D/ok.txt" "$D/gesperrt.txt"
ln -s ok.txt "$D/verweis.txt"
ln -s weg.txt "$D/verwaist.txt"

PRUEFE='Prüfe "<" und ">":'

# ---- switches and arguments ----
lauf hilfe-h 'Paarzeichen.exe /h' "$KOPF
$HILFE" 0 fehlt
lauf hilfe-fragezeichen 'Paarzeichen.exe /?' "$KOPF
$HILFE" 0
lauf hilfe-H-mit-datei 'Paarzeichen.exe ok.txt /H' "$KOPF
$HILFE" 0
lauf hilfe-unbekannt 'Paarzeichen.exe /hilfe' "$KOPF
${HILFE}Der Parameter \"/Hilfe\" existiert nicht!
" 1
lauf pfad-mit-schraegstrich 'Paarzeichen.exe C:/Texte/a.txt' "$KOPF
${HILFE}Der Parameter \"/Texte\" existiert nicht!
" 1
lauf keine-argumente 'Paarzeichen.exe' "$KOPF
${HILFE}Es wurde keine Indatei angegeben!
" 1
lauf leere-argumente 'Paarzeichen.exe "" "   " "' "$KOPF
${HILFE}Es wurde keine Indatei angegeben!
" 1

# ---- files that are not there ----
for f in fehlt.txt unter '*.txt' 'ok.tx?' verwaist.txt; do
  lauf "existiert-nicht-${f//[*?]/_}" "Paarzeichen.exe $f" "$KOPF
Die Indatei \"$f\" existiert nicht!
" 1
done

# ---- checks ----
ERGEBNIS_OK() { printf '%s\n' "$PRUEFE" "Prüfe Datei \"$1\"...OK." "" "Die Datei \"$1\" ist OK!"; }
ERGEBNIS_FEHLER() {
  printf '%s\n' "${2:-$PRUEFE}" "Prüfe Datei \"$1\"...Fehler!" "" \
    "Die Datei \"$1\" ist fehlerhaft!" "$FRAGE"
}

lauf korrekt 'Paarzeichen.exe ok.txt' "$KOPF
$(ERGEBNIS_OK ok.txt)
" 0
lauf leer 'Paarzeichen.exe leer.txt' "$KOPF
$(ERGEBNIS_OK leer.txt)
" 0
lauf verweis 'Paarzeichen.exe verweis.txt' "$KOPF
$(ERGEBNIS_OK verweis.txt)
" 0
lauf befunde 'Paarzeichen.exe befunde.txt' "$KOPF
$(ERGEBNIS_FEHLER befunde.txt)
" 1 'Zeile 1, Spalte 2: "<" statt ">" gefunden: "<<>>"
Zeile 1, Spalte 4: ">" statt "<" gefunden: "<<>>"
Zeile 2, Spalte 4: "<" statt ">" gefunden: "<a <b <c"
Zeile 2, Spalte 7: "<" statt ">" gefunden: "<a <b <c"
"<" am Ende gefunden ohne abschließendes ">"!
'
# Quoted arguments with blanks; a backslash before a quotation mark is an
# ordinary character, and a quotation mark inside an argument only groups.
LOG_KLAMMERN='Zeile 1, Spalte 5: ")" statt "(" gefunden: "f(x)) und (y"
"(" am Ende gefunden ohne abschließendes ")"!
'
lauf anfuehrungszeichen 'Paarzeichen.exe "Mein Text.txt" ( )' "$KOPF
$(ERGEBNIS_FEHLER 'Mein Text.txt' 'Prüfe "(" und ")":')
" 1 "$LOG_KLAMMERN"
lauf anfuehrungszeichen-innen 'Paarzeichen.exe "C:\Paarzeichen Test\"Mein" "Text.txt "(" ")x"' \
  "$KOPF
$(ERGEBNIS_FEHLER 'C:\Paarzeichen Test\Mein Text.txt' 'Prüfe "(" und ")":')
" 1 "$LOG_KLAMMERN"
lauf leeres-zweites-argument 'Paarzeichen.exe ok.txt "  " x' "$KOPF
$(ERGEBNIS_FEHLER ok.txt 'Prüfe "x" und ">":')
" 1 'Zeile 1, Spalte 5: ">" statt "x" gefunden: "a <b> c"
'
# The arguments stay as they are where a second one names a file: its first
# character is the opening one (several files are Linux's list form alone).
lauf zweite-datei-als-zeichen 'Paarzeichen.exe ok.txt befunde.txt' "$KOPF
$(ERGEBNIS_FEHLER ok.txt 'Prüfe "b" und ">":')
" 1 'Zeile 3, Spalte 2: ">" statt "b" gefunden: "y>"
'

# ---- encodings and columns ----
lauf ansi-1252 'Paarzeichen.exe ansi.txt' "$KOPF
$(ERGEBNIS_FEHLER ansi.txt)
" 1 'Zeile 1, Spalte 2: ">" statt "<" gefunden: "ä> x"
'
lauf utf8-ohne-marke 'Paarzeichen.exe utf8-ohne-marke.txt' "$KOPF
$(ERGEBNIS_FEHLER utf8-ohne-marke.txt)
" 1 'Zeile 1, Spalte 3: ">" statt "<" gefunden: "Ã¤> x"
'
lauf utf8-mit-marke 'Paarzeichen.exe utf8.txt' "$KOPF
$(ERGEBNIS_FEHLER utf8.txt)
" 1 'Zeile 1, Spalte 2: ">" statt "<" gefunden: "ä> x"
'
for f in utf16le utf16be; do
  lauf "$f" "Paarzeichen.exe $f.txt" "$KOPF
$(ERGEBNIS_FEHLER $f.txt)
" 1 'Zeile 1, Spalte 5: ">" statt "<" gefunden: "€A? >"
'
done
# 1233 empty lines, then ">": line numbers grouped, in both kinds of scan.
utf16() { printf '\xff\xfe'; iconv -f UTF-8 -t UTF-16LE; }
{ yes $'\r' | head -n 1233; printf '>\r\n'; } >"$D/leerzeilen.txt"
utf16 <"$D/leerzeilen.txt" >"$D/leerzeilen16.txt"
for f in leerzeilen leerzeilen16; do
  lauf "$f" "Paarzeichen.exe $f.txt" "$KOPF
$(ERGEBNIS_FEHLER $f.txt)
" 1 'Zeile 1.234, Spalte 1: ">" statt "<" gefunden: ">"
'
done
# Findings in a file of several MiB, read in many pieces.
for _ in 1 2 3; do
  yes $'\r' | head -n 1000000
  printf 'ab<cd\r\n>x>\r\n'
done >"$D/stuecke.txt"
utf16 <"$D/stuecke.txt" >"$D/stuecke16.txt"
for f in stuecke stuecke16; do
  lauf "$f" "Paarzeichen.exe $f.txt" "$KOPF
$(ERGEBNIS_FEHLER $f.txt)
" 1 'Zeile 1.000.002, Spalte 3: ">" statt "<" gefunden: ">x>"
Zeile 2.000.004, Spalte 3: ">" statt "<" gefunden: ">x>"
Zeile 3.000.006, Spalte 3: ">" statt "<" gefunden: ">x>"
'
done
# Findings beyond what the program holds in memory (a log of 7 MB): they
# go to a temporary file, written on a thread of its own while the check
# runs, and from there into the log.
awk 'BEGIN { for (i = 0; i < 150000; i++) printf "a > b\r\n" }' >"$D/viele.txt"
lauf viele-befunde 'Paarzeichen.exe viele.txt' "$KOPF
$(ERGEBNIS_FEHLER viele.txt)
" 1 "$(awk 'BEGIN {
  for (i = 1; i <= 150000; i++) {
    s = sprintf("%d", i); t = ""
    while (length(s) > 3) { t = "." substr(s, length(s) - 2) t; s = substr(s, 1, length(s) - 3) }
    printf "Zeile %s%s, Spalte 3: \">\" statt \"<\" gefunden: \"a > b\"\n", s, t
  } }')
"
rm -f "$D/viele.txt"
LADEFEHLER() { printf '%s\n' "$PRUEFE" "" "Es trat ein Fehler beim Laden der Indatei \"$1\" auf!"; }
lauf utf8-ungueltig 'Paarzeichen.exe utf8-kaputt.txt' "$KOPF
$(LADEFEHLER utf8-kaputt.txt)
" 1

# ---- a file that another process holds open ----
sperre() {  # sperre schreiben|lesen NAME BEFEHL...: runs BEFEHL while the file is held
  local art=$1 datei=$2
  shift 2
  rm -f "$D/bereit" "$D/ende"
  (cd "$D" && w 90 wine pz_sperre.exe "$art" "$datei" bereit ende </dev/null >/dev/null 2>&1) &
  local halter=$!
  for _ in $(seq 300); do [ -e "$D/bereit" ] && break; sleep 0.1; done
  if [ ! -e "$D/bereit" ]; then echo "FEHLER: pz_sperre kam nicht in Gang"; fehler=$((fehler + 1)); fi
  "$@"
  touch "$D/ende"
  wait "$halter"
}
sperre schreiben gesperrt.txt lauf offen-zum-schreiben 'Paarzeichen.exe gesperrt.txt' "$KOPF
$(LADEFEHLER gesperrt.txt)
" 1
sperre lesen gesperrt.txt lauf offen-zum-lesen 'Paarzeichen.exe gesperrt.txt' "$KOPF
$(ERGEBNIS_OK gesperrt.txt)
" 0

# ---- the log file ----
# A log that cannot be created: the save message, no further beep.
rm -f "$LOG"
mkdir "$LOG"
lauf log-nicht-schreibbar 'Paarzeichen.exe ansi.txt' "$KOPF
$PRUEFE
Prüfe Datei \"ansi.txt\"...Fehler!

Die Datei \"ansi.txt\" ist fehlerhaft!
Es trat ein Fehler beim Speichern der Logdatei \"$WD\\Paarzeichen.log\" auf!
" 1 =
rmdir "$LOG"
# A log that another process holds open stays as it is: the new log does
# not take its place, and writing it over is refused. The save message.
printf 'ALT\r\n' >"$LOG"
sperre lesen Paarzeichen.log lauf log-offen 'Paarzeichen.exe ansi.txt' "$KOPF
$PRUEFE
Prüfe Datei \"ansi.txt\"...Fehler!

Die Datei \"ansi.txt\" ist fehlerhaft!
Es trat ein Fehler beim Speichern der Logdatei \"$WD\\Paarzeichen.log\" auf!
" 1
# No new log of any run is left beside the log.
faelle=$((faelle + 1))
reste=$(cd "$D" && ls -A | grep '^\.Paarzeichen\.log\.')
if [ -z "$reste" ]; then echo "ok   keine-reste"
else echo "FEHLER keine-reste: $reste"; fehler=$((fehler + 1)); fi

# Killed at random moments while a large log (8 MB, written beside the log
# during the check) and a smaller one (3 MB, held in memory) replace an old
# one: each time the old log is whole or the new one complete. Once Wine
# has seen the process end, the new log is gone, or, killed in the moment
# between making it and marking it for deletion or between taking the mark
# back and the rename, left as ".Paarzeichen.log.<pid>.<n>", which the next
# run removes; after a last complete run nothing is left. Wine's start
# varies too much for a plain random delay: the kill falls at a random
# moment after the new log appeared, up to the time a whole run needs from
# there.
entwurf_da() { compgen -G "$D/.Paarzeichen.log.*" >/dev/null; }
starte_bis_entwurf() {  # file under check; the pid in $p
  (cd "$D" && exec wine Paarzeichen.exe "$1" </dev/null >/dev/null 2>&1) &
  p=$!
  until entwurf_da || ! kill -0 "$p" 2>/dev/null; do :; done
}
toeten() {  # name, file under check, kills
  local name=$1 datei=$2 anzahl=$3 i beginn dauer warte alt=0 neu=0 reste=0 grund="" n
  faelle=$((faelle + 1))
  rm -f "$LOG" "$D"/.Paarzeichen.log.*
  starte_bis_entwurf "$datei"
  beginn=$(date +%s%N)
  wait "$p"
  dauer=$((($(date +%s%N) - beginn) / 1000))
  cp "$LOG" "$A/$name.neu"
  for ((i = 0; i < anzahl; i++)); do
    printf 'ALT\r\n' >"$LOG"
    warte=$(((RANDOM * 32768 + RANDOM) % (dauer * 12 / 10 + 1)))
    starte_bis_entwurf "$datei"
    sleep "$((warte / 1000000)).$(printf '%06d' $((warte % 1000000)))"
    kill -KILL "$p" 2>/dev/null
    wait "$p" 2>/dev/null
    for n in $(seq 20); do
      entwurf_da || break
      sleep 0.1
    done
    if [ "$(cat "$LOG")" = $'ALT\r' ]; then alt=$((alt + 1))
    elif cmp -s "$LOG" "$A/$name.neu"; then neu=$((neu + 1))
    else grund="$grund; Kill $i nach $warte µs: Log mit $(stat -c %s "$LOG") Bytes"; fi
    entwurf_da && reste=$((reste + 1))
  done
  (cd "$D" && w 60 wine Paarzeichen.exe "$datei" </dev/null >/dev/null 2>&1)
  cmp -s "$LOG" "$A/$name.neu" || grund="$grund; letzter Lauf: Log weicht ab"
  entwurf_da && grund="$grund; nach dem letzten Lauf: $(cd "$D" && ls -A | grep '^\.Paarzeichen')"
  if [ -z "$grund" ]; then
    echo "ok   $name: $anzahl Kills ($alt alter Log, $neu neuer, $reste mit Rest, $((dauer / 1000)) ms ab dem Entwurf)"
  else
    echo "FEHLER $name:$grund"
    fehler=$((fehler + 1))
  fi
}
awk 'BEGIN { for (i = 0; i < 150000; i++) printf "a > b\r\n" }' >"$D/viele.txt"
toeten kill-grosser-log viele.txt 20
awk 'BEGIN { for (i = 0; i < 60000; i++) printf "a > b\r\n" }' >"$D/viele.txt"
toeten kill-kleiner-log viele.txt 20
rm -f "$D/viele.txt"

# ---- a file beyond 2 GiB, read whole by the 32-bit program ----
# 22,310,000 lines of 101 bytes (2.1 GiB), then the line with the finding.
frei=$(df -Pk "$D" | awk 'NR == 2 { print $4 }')
if [ "${frei:-0}" -gt $((5 * 1024 * 1024)) ]; then
  { yes "<$(printf 'a%.0s' $(seq 97))>"$'\r' | head -n 22310000; printf 'x > y\r\n'; } \
    >"$D/gross.txt"
  lauf ueber-2-gib 'Paarzeichen.exe gross.txt' "$KOPF
$(ERGEBNIS_FEHLER gross.txt)
" 1 'Zeile 22.310.001, Spalte 3: ">" statt "<" gefunden: "x > y"
'
  rm -f "$D/gross.txt"
else
  echo "übersprungen: ueber-2-gib (weniger als 5 GiB frei)"
fi

# ---- output that cannot be written: a message on stderr, exit code 1 ----
faelle=$((faelle + 1))
(cd "$D" && w 60 wine Paarzeichen.exe /h </dev/null >&- 2>"$A/geschlossen.err")
rc=$?
if [ $rc -eq 1 ] && grep -q '^EInOutError: ' "$A/geschlossen.err"; then echo "ok   ausgabe-geschlossen"
else echo "FEHLER ausgabe-geschlossen: Exit-Code $rc, $(cat "$A/geschlossen.err")"; fehler=$((fehler + 1)); fi

# Output on a full device with findings: the header is passed on before
# the check, so the run ends there and the old log stays.
faelle=$((faelle + 1))
printf 'ALT\r\n' >"$LOG"
(cd "$D" && w 60 wine Paarzeichen.exe befunde.txt </dev/null >/dev/full 2>"$A/voll.err")
rc=$?
if [ $rc -eq 1 ] && grep -q '^EInOutError: ' "$A/voll.err" && [ "$(cat "$LOG")" = $'ALT\r' ]; then
  echo "ok   ausgabe-voll"
else
  echo "FEHLER ausgabe-voll: Exit-Code $rc, $(cat "$A/voll.err"), Log: $(head -c 100 "$LOG")"
  fehler=$((fehler + 1))
fi

echo "Wine-Ende-zu-Ende: $faelle Fälle, $fehler fehlgeschlagen"
[ $fehler -eq 0 ]
