#!/usr/bin/env bash
# Memory on long lines: each kind of line below, one run per size, its peak
# RSS (/usr/bin/time -f %M) checked against 64 MiB, its console output and
# its log compared byte for byte with what the rule of the check gives.
#
#   scripts/speicher.sh [ARTEN...]     e.g. scripts/speicher.sh pfeile blanks
#
#   SPEICHER_GROESSE=voll    the sizes of the table below (default; up to
#                            3 GiB of input and 7.3 GB of log at a time)
#   SPEICHER_GROESSE=klein   smaller sizes that keep CI quick, still beyond
#                            64 MiB of input where the kind needs it
#   SPEICHER_GRENZE=KiB      the limit (default 65536 = 64 MiB)
#   PAARZEICHEN=PROGRAMM     the program to run (default: a Release build
#                            made here in build-perf/)
#   SPEICHER_WINE=1          also the Windows program (build-win/, built
#                            here) under Wine, on the rows marked below; its
#                            RSS is that of the Wine process, so the limit
#                            there is raised by what Wine alone takes (a run
#                            on a tiny file, about 16 MiB)
#   TMPDIR                   where the files go (removed afterwards)
#
# CI calls it (scripts/suite-12-speicher.sh) as
#   SPEICHER_GROESSE=klein scripts/speicher.sh
#
# The inputs and the expected logs come from bench/speicher.cpp: each input
# (but the lines of 1 MiB, run on all CPUs to hold many long lines at once)
# is one line whose findings, columns and excerpts follow from its pattern,
# and the generator writes the expected log from the rule of the excerpt.
# Before the big rows every kind is checked once at a few small sizes: the
# generator's log against bench/referenz.pl (an independent plain version of
# the check; not for invalid UTF-8 and lone surrogates, which Perl decodes
# otherwise) and against the program. A big row streams the expected log
# into cmp.
#
# The script reports every row (RSS, time, ok/FEHLER) and exits with 1 when
# any row failed.
set -uo pipefail
cd "$(dirname "$0")/.."

groesse=${SPEICHER_GROESSE:-voll}
grenze=${SPEICHER_GRENZE:-65536}
jobs=$(nproc)
[ "$jobs" -gt 8 ] && jobs=8

MB=1000000
GiB=1073741824
# Art | sizes in bytes (voll) | sizes (klein) | under Wine | what it is
zeilen=(
  "pfeile|$((64 * MB)) $((256 * MB))|$((32 * MB))|ja|eine Zeile \"> \" (ein Fund alle 2 Bytes)"
  "pfeile16|$((128 * MB))|$((32 * MB))|nein|dasselbe in UTF-16 LE"
  "liste|$((128 * MB)) $((512 * MB))|$((128 * MB))|nein|eine Zeile \"x -> y, \""
  "blanks|$((512 * MB)) $((1100 * MB)) $((2200 * MB))|$((256 * MB))|ja|eine Zeile nur aus Blanks"
  "blanks16|$((1100 * MB))|$((256 * MB))|nein|dasselbe in UTF-16 LE"
  "blanksfund|$((512 * MB))|$((256 * MB))|nein|Blanks, am Ende ein \">\""
  "wort|$((512 * MB)) $((3 * GiB))|$((256 * MB))|nein|eine Zeile ohne Blanks, ohne Fund"
  "wortfund|$((256 * MB)) $((1 * GiB))|$((128 * MB))|ja|ohne Blanks, ein Fund (Auszug = ganze Zeile)"
  "wortfund16|$((512 * MB))|$((128 * MB))|nein|dasselbe in UTF-16 LE"
  "ungueltig|$((128 * MB)) $((256 * MB))|$((96 * MB))|nein|ohne Blanks, ein Fund, Bytes 0xFF (kein UTF-8)"
  "ungueltig16|$((256 * MB))|$((128 * MB))|nein|dasselbe in UTF-16 LE mit einzelnen Surrogaten"
  "wortfundfremd|$((512 * MB))|$((128 * MB))|nein|ohne Blanks, Paar « », Zeichen von 1 bis 4 Bytes, ein Fund"
  "ungueltigfremd|$((256 * MB))|$((96 * MB))|nein|dasselbe, dazwischen ungültige Bytes (U+FFFD)"
  "zeilen|$((64 << 20)) $((1 << 30))|$((64 << 20))|nein|Zeilen von 1 MiB ohne Blanks, je ein Fund am Ende (Auszug = ganze Zeile), auf allen CPUs"
)
# The pair of a kind: "« »" for those named *fremd, else the default "< >"
# (no arguments, as a user starts it).
paar() { [[ $1 == *fremd ]] && printf '%s\n' '«' '»'; }

auswahl=" $* "
gewaehlt() { [ "$auswahl" = "  " ] || [[ $auswahl == *" $1 "* ]]; }

for werkzeug in /usr/bin/time c++ cmp; do
  command -v "$werkzeug" >/dev/null || { echo "Es fehlt: $werkzeug (scripts/install-deps.sh)"; exit 1; }
done
case $groesse in voll | klein) ;; *) echo "SPEICHER_GROESSE: voll oder klein"; exit 1 ;; esac

arbeit=$(mktemp -d "${TMPDIR:-/tmp}/paarzeichen-speicher.XXXXXX")
wine_eigen=
aufraeumen() {
  [ -n "$wine_eigen" ] && wine_umgebung_entfernen
  rm -rf "$arbeit"
}
trap aufraeumen EXIT
# The largest row holds 3.2 GB of input, another 8.4 GB of log (klein: 1 GB).
noetig=$((12 << 20))
[ "$groesse" = klein ] && noetig=$((2 << 20))
frei=$(df -Pk "$arbeit" | awk 'NR == 2 { print $4 }')
if [ "${frei:-0}" -lt "$noetig" ]; then
  echo "Zu wenig Platz in $arbeit: $((frei >> 20)) GiB frei, $((noetig >> 20)) GiB nötig (TMPDIR wählt den Ort)"
  exit 1
fi

programm=${PAARZEICHEN:-}
if [ -z "$programm" ]; then
  cmake -S . -B build-perf -DCMAKE_BUILD_TYPE=Release >/dev/null &&
    cmake --build build-perf --target paarzeichen -j"$jobs" >/dev/null || exit 1
  programm=build-perf/paarzeichen
fi
mkdir "$arbeit/linux"
cp "$programm" "$arbeit/linux/paarzeichen" || exit 1
c++ -O2 -std=c++17 -o "$arbeit/speicher" bench/speicher.cpp || exit 1
gen=$arbeit/speicher

if [ -n "${SPEICHER_WINE:-}" ]; then
  cmake -S . -B build-win -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-i686.cmake \
    -DCMAKE_BUILD_TYPE=Release >/dev/null &&
    cmake --build build-win --target paarzeichen -j"$jobs" >/dev/null || exit 1
  . tests/win32/umgebung.sh
  echo "Wine-Präfix anlegen ..." >&2
  wine_eigen=1
  wine_umgebung_anlegen || exit 1
  mkdir "$arbeit/wine"
  cp build-win/Paarzeichen.exe "$arbeit/wine/"
  # What Wine itself takes: the peak RSS of a run on a file of four bytes
  # (the first run also starts the wineserver and is not counted).
  printf 'a<b>' >"$arbeit/wine/t.txt"
  for i in 1 2; do
    (cd "$arbeit/wine" && /usr/bin/time -f '%M' -o "$arbeit/wine/zeit" \
      wine ./Paarzeichen.exe t.txt </dev/null >/dev/null 2>&1)
  done
  wine_basis=$(tail -n 1 "$arbeit/wine/zeit")
  echo "Wine allein: $((wine_basis / 1024)) MiB Spitzen-RSS; unter Wine gilt die Grenze zuzüglich dessen" >&2
fi

status=0
tabelle="| Zeile | Größe | Programm | Spitzen-RSS | Zeit | Log | Ergebnis |
|---|---:|---|---:|---:|---:|---|"

# What the console shows after the header, for the file t.txt.
erwartet() {  # fehlerhaft(0/1) log-pfad [auf zu]
  printf 'Prüfe "%s" und "%s":\n' "${3:-<}" "${4:->}"
  if [ "$1" = 1 ]; then
    printf '%s\n' 'Prüfe Datei "t.txt"...Fehler!' '' 'Die Datei "t.txt" ist fehlerhaft!' \
      "Soll die Logdatei \"$2\" mit WordPad gestartet werden, (J/N)? J"
  else
    printf '%s\n' 'Prüfe Datei "t.txt"...OK.' '' 'Die Datei "t.txt" ist OK!'
  fi
}

# The expected log as the program on that platform writes it: on Windows
# in code page 1252 without a mark (every row there is ASCII).
erwarteter_log() {  # plattform art bytes
  if [ "$1" = wine ]; then "$gen" log "$2" "$3" | tail -c +4; else "$gen" log "$2" "$3"; fi
}

# One run of the program on $ordner/t.txt, its log beside it. Sets rss
# (KiB), zeit (s), befund (text, empty when all is right), logbytes.
lauf() {  # plattform art bytes
  local plattform=$1 art=$2 bytes=$3 ordner=$arbeit/$1 aus rc log logpfad paarzeichen
  mapfile -t paarzeichen < <(paar "$art")
  aus=$ordner/ausgabe
  if [ "$plattform" = wine ]; then
    log=$ordner/Paarzeichen.log
    logpfad="Z:$(printf '%s' "$log" | tr / '\\')"
  else
    log=$ordner/paarzeichen.log
    logpfad=$log
  fi
  rm -f "$log"
  if [ "$plattform" = wine ]; then
    (cd "$ordner" && w 3600 /usr/bin/time -f '%e %M' -o "$ordner/zeit" \
      wine "$ordner/Paarzeichen.exe" t.txt </dev/null >"$aus.roh" 2>"$ordner/fehler")
    rc=$?
    iconv -f CP1252 -t UTF-8 "$aus.roh" | tr -d '\r' >"$aus"
  else
    (cd "$ordner" && PAARZEICHEN_LOG="$log" /usr/bin/time -f '%e %M' -o "$ordner/zeit" \
      ./paarzeichen t.txt "${paarzeichen[@]}" </dev/null >"$aus" 2>"$ordner/fehler")
    rc=$?
  fi
  read -r zeit rss < <(tail -n 1 "$ordner/zeit")
  befund=""
  local mitFund=0 probe=1000
  [ "$art" = zeilen ] && probe=$((1 << 20))
  [ "$bytes" -lt "$probe" ] && probe=$bytes
  [ -n "$("$gen" log "$art" "$probe")" ] && mitFund=1
  # Linux: exit status 1 for a run with findings whose log was saved;
  # Windows: 0 in every case.
  local soll=0
  [ "$plattform" = linux ] && soll=$mitFund
  [ "$rc" = "$soll" ] || befund+="Exit-Code $rc statt $soll ($(tail -n 2 "$ordner/zeit" | head -n 1)); "
  [ -s "$ordner/fehler" ] && [ "$plattform" = linux ] && befund+="stderr: $(head -c 200 "$ordner/fehler"); "
  if ! cmp -s <(tail -n +6 "$aus") <(erwartet "$mitFund" "$logpfad" "${paarzeichen[@]}"); then
    befund+="Ausgabe: $(tail -n +6 "$aus" | tr '\n' '|' | head -c 300); "
  fi
  logbytes=0
  if [ "$mitFund" = 1 ]; then
    if [ ! -f "$log" ]; then
      befund+="kein Log; "
    else
      logbytes=$(stat -c %s "$log")
      local unterschied
      unterschied=$(cmp "$log" <(erwarteter_log "$plattform" "$art" "$bytes") 2>&1)
      [ -n "$unterschied" ] && befund+="Log: ${unterschied//$arbeit\//}; "
    fi
  elif [ -e "$log" ]; then
    befund+="ein Log, wo keiner sein darf; "
  fi
  rm -f "$log"
}

# ---- the generator against the plain version and the program, small ----
echo "Probe des Generators (kleine Größen) ..." >&2
probe=$arbeit/linux
for z in "${zeilen[@]}"; do
  IFS='|' read -r art _ _ _ _ <<<"$z"
  gewaehlt "$art" || continue
  for bytes in 10 997 3001 70001; do
    "$gen" eingabe "$art" "$bytes" "$probe/t.txt" || exit 1
    lauf linux "$art" "$bytes"
    if [ -n "$befund" ]; then
      echo "Probe $art $bytes Bytes, Programm: FEHLER: $befund"
      status=1
    fi
    # The plain version takes quadratic time on a line full of findings; it
    # decodes invalid UTF-8 otherwise and counts columns in code points.
    if [[ $art != ungueltig* && $art != *fremd ]] && [ "$bytes" -lt 10000 ] && command -v perl >/dev/null; then
      perl bench/referenz.pl "$probe/t.txt" '<' '>' "$probe/referenz.log" >/dev/null 2>&1
      if ! cmp -s "$probe/referenz.log" <("$gen" log "$art" "$bytes"); then
        echo "Probe $art $bytes Bytes: FEHLER: der Generator und bench/referenz.pl geben verschiedene Logs"
        status=1
      fi
      rm -f "$probe/referenz.log"
    fi
  done
done
[ $status = 0 ] && echo "Probe: Generator, Perl-Fassung und Programm gleich." >&2

# ---- the rows ----
for z in "${zeilen[@]}"; do
  IFS='|' read -r art voll klein wine text <<<"$z"
  gewaehlt "$art" || continue
  groessen=$voll
  [ "$groesse" = klein ] && groessen=$klein
  for bytes in $groessen; do
    plattformen=(linux)
    [ -n "${SPEICHER_WINE:-}" ] && [ "$wine" = ja ] && plattformen+=(wine)
    for plattform in "${plattformen[@]}"; do
      beginn=$EPOCHREALTIME
      echo "$art, $(numfmt --to=si "$bytes")B, $plattform ..." >&2
      "$gen" eingabe "$art" "$bytes" "$arbeit/$plattform/t.txt" || exit 1
      sync
      dateibytes=$(stat -c %s "$arbeit/$plattform/t.txt")
      lauf "$plattform" "$art" "$bytes"
      rm -f "$arbeit/$plattform/t.txt"
      gesamt=$(awk -v a="$beginn" -v b="$EPOCHREALTIME" 'BEGIN { printf "%.0f", b - a }')
      rss_mib=$(awk -v r="$rss" 'BEGIN { printf "%.1f MiB", r / 1024 }')
      erlaubt=$grenze
      if [ "$plattform" = wine ]; then
        erlaubt=$((grenze + wine_basis))
        rss_mib+=" (Wine allein $((wine_basis / 1024)) MiB)"
      fi
      [ "$rss" -gt "$erlaubt" ] && befund+="RSS über $((erlaubt / 1024)) MiB; "
      if [ -z "$befund" ]; then ergebnis=ok; else ergebnis="FEHLER: ${befund%; }"; status=1; fi
      zeile="| $text | $(numfmt --grouping "$dateibytes") | $plattform | $rss_mib | $zeit s | $(numfmt --grouping "$logbytes") | $ergebnis |"
      echo "$zeile   [Zeile samt Erzeugen und Vergleich: $gesamt s]"
      tabelle+=$'\n'"$zeile"
    done
  done
done

echo
echo "$tabelle"
exit $status
