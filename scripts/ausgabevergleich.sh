#!/usr/bin/env bash
# Two builds of the program on the same files, byte for byte: the log, the
# console (standard output and error) and the exit status of the interactive
# form, and the lines of the list form in all three formats, file by file
# and for all files in one call; with the default pair and with others.
#   scripts/ausgabevergleich.sh ALT NEU
# ALT and NEU are the two programs (e.g. one built from an older commit in a
# folder of its own). The files: the benchmark's kinds (bench/korpus.cpp, a
# few MiB each, large enough for the check in pieces) and random lines of
# everything columns, excerpts and places trip over (tabs, wide and
# combining characters, characters beyond the BMP, controls, invalid UTF-8,
# CR, CR LF, long lines, U+0000), as UTF-8 with and without a mark and as
# UTF-16 both ways. The seed is printed (SAAT=... repeats it).
set -uo pipefail
cd "$(dirname "$0")/.."
[ $# -eq 2 ] || { echo "Aufruf: $0 ALT NEU"; exit 2; }
alt=$(realpath "$1")
neu=$(realpath "$2")

arbeit=$(mktemp -d "${TMPDIR:-/tmp}/paarzeichen-vergleich-XXXXXX")
trap 'rm -rf "$arbeit"' EXIT
d=$arbeit/dateien
mkdir -p "$d" "$arbeit/alt" "$arbeit/neu" "$arbeit/werkzeug"
# The interactive form starts the viewer when its input says yes: a stand-in
# that does nothing.
printf '#!/bin/sh\nexit 0\n' >"$arbeit/werkzeug/xdg-open"
chmod +x "$arbeit/werkzeug/xdg-open"

c++ -O2 -std=c++17 -o "$arbeit/korpus" bench/korpus.cpp || exit 1
"$arbeit/korpus" markup "$d/markup.txt" 5 &&
  "$arbeit/korpus" markup8 "$d/markup8.txt" 3 &&
  "$arbeit/korpus" markup16 "$d/markup16.txt" 5 &&
  "$arbeit/korpus" dicht "$d/dicht.txt" 5 &&
  "$arbeit/korpus" langzeile "$d/langzeile.txt" 5 || exit 1
mkdir "$d/viele"
"$arbeit/korpus" viele "$d/viele" 40 || exit 1

saat=${SAAT:-$RANDOM}
echo "Saat $saat"
erzeuge() {  # zeilen ungueltig
  awk -v saat="$saat$1$2" -v zeilen="$1" -v ungueltig="$2" -v ungueltige=5 -v jede=40 -v lang=500 \
    -v mehr=3000 -v kurz=25 \
    -v woerter=$'a|Größe|<b>|x>y|«q»|"z"|<|>|«|»|Tab\tim\tWort|ä<ö|中文|e\314\201|\001|end\r|\t|  |wort|<<|>>|\r\n|\360\237\230\200|\360\235\204\236|\357\277\275|\303|\377\376|\355\240\200|\360\220\200' \
    -f tests/zufallszeilen.awk
}
erzeuge 4000 1 >"$d/gemischt.txt" && erzeuge 4000 0 >"$d/gueltig.tmp" || exit 1
{ printf '\xEF\xBB\xBF'; cat "$d/gueltig.tmp"; } >"$d/utf8-marke.txt"
{ printf '\xFF\xFE'; iconv -f UTF-8 -t UTF-16LE "$d/gueltig.tmp"; } >"$d/utf16le.txt" &&
  { printf '\xFE\xFF'; iconv -f UTF-8 -t UTF-16BE "$d/gueltig.tmp"; } >"$d/utf16be.txt" || exit 1
{ printf '\xEF\xBB\xBF'; cat "$d/gemischt.txt"; } >"$d/utf8-marke-ungueltig.txt"
# Large ones: checked in pieces (above 4 MiB), one with a U+0000 in the middle.
for k in 1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16; do cat "$d/gueltig.tmp"; done >"$d/gross.txt"
{ head -c 3000000 "$d/gross.txt"; printf 'a < b\0 > <'; tail -c 3000000 "$d/gross.txt"; } >"$d/null.txt"
{ printf '\xFF\xFE'; iconv -f UTF-8 -t UTF-16LE "$d/gross.txt"; } >"$d/gross16.txt"
# Left open at the end, in the last line and lines before it.
printf 'a <b\nc d\ne f' >"$d/offen.txt"
printf 'x < y <z\r\n\r\n  \t<' >"$d/offen2.txt"
printf '\xEF\xBB\xBFa \xC3\xA4\t<b' >"$d/offen3.txt"
rm "$d/gueltig.tmp"

status=0
unterschied() {  # was datei-alt datei-neu
  if ! cmp -s "$2" "$3"; then
    echo "*** $1: verschieden"
    cmp "$2" "$3" | head -n 1
    status=1
  fi
}

interaktiv() {  # titel datei [AUF [ZU]]
  local titel=$1 s
  shift
  # Both in the same folder with the same log, which the console names.
  mkdir -p "$arbeit/lauf"
  for s in alt neu; do
    rm -f "$arbeit/lauf/paarzeichen.log"
    local prog=$alt
    [ $s = neu ] && prog=$neu
    (cd "$arbeit/lauf" && PATH=$arbeit/werkzeug:$PATH PAARZEICHEN_LOG=$arbeit/lauf/paarzeichen.log \
      "$prog" "$@" </dev/null >"$arbeit/$s/aus" 2>"$arbeit/$s/err"; echo $? >"$arbeit/$s/rc")
    if [ -f "$arbeit/lauf/paarzeichen.log" ]; then
      mv "$arbeit/lauf/paarzeichen.log" "$arbeit/$s/paarzeichen.log"
    else
      : >"$arbeit/$s/paarzeichen.log"
    fi
  done
  for f in paarzeichen.log aus err rc; do unterschied "$titel ($f)" "$arbeit/alt/$f" "$arbeit/neu/$f"; done
}

liste() {  # titel argumente...
  local titel=$1 s
  shift
  for s in alt neu; do
    local prog=$alt
    [ $s = neu ] && prog=$neu
    (cd "$d" && "$prog" "$@" <"${EINGABE:-/dev/null}" >"$arbeit/$s/aus" 2>"$arbeit/$s/err"; echo $? >"$arbeit/$s/rc")
  done
  for f in aus err rc; do unterschied "$titel ($f)" "$arbeit/alt/$f" "$arbeit/neu/$f"; done
}

dateien=()
for p in "$d"/*.txt; do dateien+=("$(basename "$p")"); done
for f in "${dateien[@]}"; do
  interaktiv "$f" "$d/$f"
  interaktiv "$f «»" "$d/$f" '«' '»'
  interaktiv "$f \"\"" "$d/$f" '"'
  for form in gnu json github; do
    liste "$f -f $form" -f "$form" "$f"
    liste "$f -f $form -p «»" -f "$form" -p '«»' "$f"
    liste "$f -f $form -p ()" -f "$form" -p '()' "$f"
  done
  liste "$f -q" -q "$f"
done
for form in gnu json github; do
  liste "alle -f $form" -f "$form" "${dateien[@]}"
  liste "viele -f $form" -f "$form" viele/*.txt
done
liste "alle -q" -q "${dateien[@]}"
EINGABE=$d/gemischt.txt liste "Standardeingabe" -f json -
liste "fehlt" -f gnu gibt-es-nicht.txt offen.txt

if [ $status = 0 ]; then
  echo "gleich: ${#dateien[@]} Dateien, Log, Konsole und Exit-Status, drei Formate, einzeln und zusammen"
fi
exit $status
