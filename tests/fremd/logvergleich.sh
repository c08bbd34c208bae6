#!/usr/bin/env bash
# The logs of the program built for another processor, run under its
# emulator, against those of the build for this machine: the same files,
# the same pair characters, the same exit status (0 without findings, 1 with,
# 2 on an error), the same log bytes. Each writes its log where
# PAARZEICHEN_LOG says, in its own folder.
#   tests/fremd/logvergleich.sh EIGENES FREMDES EMULATOR [ARGUMENT...]
# The files are the benchmark's (bench/korpus.cpp, a few MiB each) and one
# made here of everything that excerpts and columns trip over: umlauts and
# characters beyond the BMP, tabs and quotes in words, runs of blanks,
# invalid UTF-8, CR, CR LF and LF, long lines and many findings.
set -uo pipefail
cd "$(dirname "$0")/../.."
eigenes=$1
fremdes=$2
shift 2
emulator=("$@")

arbeit=$(mktemp -d "${TMPDIR:-/tmp}/paarzeichen-fremd-XXXXXX")
trap 'rm -rf "$arbeit"' EXIT
mkdir -p "$arbeit/eigen" "$arbeit/fremd" "$arbeit/dateien"
cp "$eigenes" "$arbeit/eigen/paarzeichen"
cp "$fremdes" "$arbeit/fremd/paarzeichen"

c++ -O2 -std=c++17 -o "$arbeit/korpus" bench/korpus.cpp || exit 1
d=$arbeit/dateien
"$arbeit/korpus" markup8 "$d/markup8.txt" 1 &&
  "$arbeit/korpus" markup16 "$d/markup16.txt" 1 &&
  "$arbeit/korpus" dicht "$d/dicht.txt" 1 &&
  "$arbeit/korpus" langzeile "$d/langzeile.txt" 2 || exit 1

# Lines of random words; every 50th line is long. With ungueltig=0 only
# well-formed UTF-8. The first word is a plain one, so that no file begins
# with bytes of a byte-order mark. The seed is printed (SAAT=… repeats it).
saat=${SAAT:-$RANDOM}
echo "Saat $saat"
erzeuge() {
  awk -v saat="$saat" -v ungueltig="$1" -v ungueltige=3 -v zeilen=5000 -v jede=50 -v lang=2000 \
    -v mehr=6000 -v kurz=30 \
    -v woerter=$'a|Größe|<b>|x>y|(c)|"zitat"|"|<|>|(|)|Tab\tim\tWort|ä<ö|Straße|end\r|\t|  |wort|<<|>>|\r\n|\360\237\230\200|\303|\377\376|\355\240\200' \
    -f tests/zufallszeilen.awk
}
erzeuge 1 > "$d/gemischt.txt" && erzeuge 0 > "$d/gueltig.tmp" || exit 1
# The well-formed one with a mark, and as UTF-16 both ways.
{ printf '\xEF\xBB\xBF'; cat "$d/gueltig.tmp"; } > "$d/utf8-marke.txt"
{ printf '\xFF\xFE'; iconv -f UTF-8 -t UTF-16LE "$d/gueltig.tmp"; } > "$d/utf16le.txt" &&
  { printf '\xFE\xFF'; iconv -f UTF-8 -t UTF-16BE "$d/gueltig.tmp"; } > "$d/utf16be.txt" || exit 1
# A mark before invalid UTF-8: the load fails, in both the same way.
{ printf '\xEF\xBB\xBF'; cat "$d/gemischt.txt"; } > "$d/utf8-marke-ungueltig.txt"
rm "$d/gueltig.tmp"

status=0
vergleiche() {  # DATEI [AUF ZU]
  local datei=$1 art rc_eigen rc_fremd
  shift
  rm -f "$arbeit/eigen/paarzeichen.log" "$arbeit/fremd/paarzeichen.log"
  (cd "$arbeit/eigen" && PAARZEICHEN_LOG=$arbeit/eigen/paarzeichen.log \
     ./paarzeichen "$d/$datei" "$@" </dev/null >/dev/null 2>&1)
  rc_eigen=$?
  (cd "$arbeit/fremd" && PAARZEICHEN_LOG=$arbeit/fremd/paarzeichen.log \
     "${emulator[@]}" ./paarzeichen "$d/$datei" "$@" </dev/null >/dev/null 2>&1)
  rc_fremd=$?
  art="$datei${*:+ mit $*}"
  if [ $rc_eigen -ne $rc_fremd ]; then
    echo "*** $art: Exit-Code $rc_fremd statt $rc_eigen"
    status=1
  fi
  local log_eigen=$arbeit/eigen/paarzeichen.log log_fremd=$arbeit/fremd/paarzeichen.log
  if [ -f "$log_eigen" ] && [ -f "$log_fremd" ]; then
    if cmp -s "$log_eigen" "$log_fremd"; then
      echo "gleich: $art (Status $rc_eigen, $(wc -l <"$log_eigen") Zeilen Log)"
    else
      echo "*** $art: die Logs unterscheiden sich"
      cmp "$log_eigen" "$log_fremd" | head -1
      diff <(tr -d '\r' <"$log_eigen") <(tr -d '\r' <"$log_fremd")  | head -6 | cut -c1-200
      status=1
    fi
  elif [ -f "$log_eigen" ] || [ -f "$log_fremd" ]; then
    echo "*** $art: nur einer schrieb einen Log"
    status=1
  else
    echo "gleich: $art (Status $rc_eigen, kein Log)"
  fi
}

for datei in markup8.txt markup16.txt dicht.txt langzeile.txt gemischt.txt utf8-marke.txt \
             utf16le.txt utf16be.txt utf8-marke-ungueltig.txt; do
  vergleiche "$datei"
done
vergleiche gemischt.txt "(" ")"
vergleiche gemischt.txt '"' '"'
vergleiche utf16be.txt "ä" "ö"
vergleiche utf8-marke.txt "ä" "ö"
exit $status
