#!/usr/bin/env bash
# Speed and memory of the check against the usual tools, on test files made
# here in a temporary folder (up to about 6 GB at a time; TMPDIR chooses where):
#   a  1 GiB markup-like ASCII text, "<…>" mostly paired, a few hundred findings
#   b  the same words with German letters, UTF-8 with byte-order mark
#   c  the same as UTF-16 LE with byte-order mark, CR LF
#   d  256 MiB of "Wort -> 123456" lists: a finding about every 20 bytes
#   e  one line of 256 MiB: tags without blanks, a blank every 8 to 24 KiB,
#      12 stray ">"; each excerpt is up to five such words, so the log stays
#      near 1 MiB
#   g  one line of 5 GiB of words, 5 findings after the 4 GiB mark (columns
#      past 32 bits); only paarzeichen and wc -l
# Every file is read once before its runs (warm page cache); the tools take
# turns, RUNDEN times (default 5) for paarzeichen and wc -l, up to 3 times for
# the slow ones (once when a run takes longer than 20 s). The table shows
# the median wall time, the throughput, the ratio to wc -l and the peak RSS.
#
#   scripts/benchmark.sh [Dateien...]    e.g. scripts/benchmark.sh a d
#
# The check alone, without reading and writing files, is measured by
# bench/pruefer.cpp (how to build and run it is in its head).
set -euo pipefail
cd "$(dirname "$0")/.."
wurzel=$(pwd)

runden=${RUNDEN:-5}
auswahl=("$@")
[ ${#auswahl[@]} -gt 0 ] || auswahl=(a b c d e g)

for werkzeug in /usr/bin/time perl checkbrack c++; do
  command -v "$werkzeug" >/dev/null || { echo "Es fehlt: $werkzeug (scripts/install-deps.sh)"; exit 1; }
done

cmake -S . -B build-perf -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build-perf --target paarzeichen -j"$(nproc)" >/dev/null

arbeit=$(mktemp -d "${TMPDIR:-/tmp}/paarzeichen-bench.XXXXXX")
trap 'rm -rf "$arbeit"' EXIT
cp build-perf/paarzeichen "$arbeit/"
# The log beside the program's copy; its exit status (1 for findings) is no
# failure of the measurement.
export PAARZEICHEN_LOG="$arbeit/paarzeichen.log"
c++ -O2 -std=c++17 -o "$arbeit/korpus" bench/korpus.cpp

declare -A art=([a]=markup [b]=markup8 [c]=markup16 [d]=dicht [e]=langzeile [g]=riesig)
declare -A mib=([a]=1024 [b]=1024 [c]=1024 [d]=256 [e]=256 [g]=5120)
declare -A name=([a]="(a) ASCII-Markup" [b]="(b) UTF-8 mit Marke" [c]="(c) UTF-16 LE"
                 [d]="(d) Fund alle 20 Bytes" [e]="(e) eine Zeile 256 MiB" [g]="(g) eine Zeile 5 GiB")

# One run: wall time in seconds (from the shell's clock), user and system
# time, peak RSS in KiB.
lauf() {
  local rss=$arbeit/rss a b
  a=$EPOCHREALTIME
  /usr/bin/time -f '%U %S %M' -o "$rss" "$@" </dev/null >/dev/null 2>&1 || true
  b=$EPOCHREALTIME
  echo "$(awk -v a="$a" -v b="$b" 'BEGIN { printf "%.4f", b - a }') $(tail -n 1 "$rss")"
}

median() { sort -g | awk '{ z[NR] = $1 } END { print (NR % 2) ? z[(NR + 1) / 2] : (z[NR / 2] + z[NR / 2 + 1]) / 2 }'; }

echo "Rechner: $(nproc) Kerne, $(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2 | sed 's/^ *//')"
echo "Ordner: $arbeit ($(df -T "$arbeit" | awk 'NR == 2 { print $2 }'))"
echo
tabelle="| Datei | Werkzeug | Zeit (Median) | Durchsatz | × wc -l | Spitzen-RSS |
|---|---|---:|---:|---:|---:|"
notizen=""

for k in "${auswahl[@]}"; do
  datei=$arbeit/$k.txt
  echo "Erzeuge ${name[$k]} ..." >&2
  "$arbeit/korpus" "${art[$k]}" "$datei" "${mib[$k]}"
  groesse=$(stat -c %s "$datei")
  cat "$datei" >/dev/null

  werkzeuge=(paarzeichen wc cat checkbrack perl)
  [ "$k" = g ] && werkzeuge=(paarzeichen wc cat)
  declare -A zeiten=() rss=() fertig=() nutzer=() system=()
  for ((r = 1; r <= runden; r++)); do
    for w in "${werkzeuge[@]}"; do
      [ -n "${fertig[$w]:-}" ] && continue
      case $w in
        paarzeichen) erg=$(lauf "$arbeit/paarzeichen" "$datei") ;;
        wc) erg=$(lauf wc -l "$datei") ;;
        cat) erg=$(lauf cat "$datei") ;;
        checkbrack) erg=$(lauf checkbrack "$datei") ;;
        perl) erg=$(lauf perl bench/referenz.pl "$datei" '<' '>' "$arbeit/referenz.log") ;;
      esac
      read -r e_wand e_nutzer e_system e_rss <<<"$erg"
      zeiten[$w]+="$e_wand "
      nutzer[$w]+="$e_nutzer "
      system[$w]+="$e_system "
      rss[$w]=$(( ${rss[$w]:-0} > e_rss ? ${rss[$w]:-0} : e_rss ))
      if [ "$w" = checkbrack ] || [ "$w" = perl ]; then
        if [ "$r" -ge 3 ] || awk -v z="$e_wand" 'BEGIN { exit !(z > 20) }'; then fertig[$w]=1; fi
      fi
    done
    echo "  Runde $r fertig" >&2
  done
  wc_zeit=$(echo "${zeiten[wc]}" | tr ' ' '\n' | grep . | median)
  for w in "${werkzeuge[@]}"; do
    z=$(echo "${zeiten[$w]}" | tr ' ' '\n' | grep . | median)
    n=$(echo "${zeiten[$w]}" | wc -w)
    mbs=$(awk -v g="$groesse" -v z="$z" 'BEGIN { print g / z / 1000000 }')
    faktor=$(awk -v z="$z" -v w="$wc_zeit" 'BEGIN { print z / w }')
    case $w in
      paarzeichen) anzeige="paarzeichen" ;;
      wc) anzeige="wc -l" ;;
      cat) anzeige="cat > /dev/null" ;;
      checkbrack) anzeige="checkbrack (hxtools)" ;;
      perl) anzeige="Perl-Skript (bench/referenz.pl)" ;;
    esac
    tabelle+=$'\n'"$(printf '| %s | %s | %.3f s (%d×) | %.0f MB/s | %.2f | %.1f MiB |' \
      "${name[$k]}" "$anzeige" "$z" "$n" "$mbs" "$faktor" "$(awk -v r="${rss[$w]}" 'BEGIN { print r / 1024 }')")"
  done
  logbytes=$(stat -c %s "$arbeit/paarzeichen.log" 2>/dev/null || echo 0)
  befunde=$(tail -c +4 "$arbeit/paarzeichen.log" 2>/dev/null | wc -l || echo 0)
  notizen+="${name[$k]}: $(numfmt --grouping "$groesse") Bytes, $(numfmt --grouping "$befunde") Logzeilen, Log $(numfmt --grouping "$logbytes") Bytes"$'\n'
  for w in paarzeichen wc cat; do
    notizen+="  $w: Nutzerzeit $(echo "${nutzer[$w]}" | tr ' ' '\n' | grep . | median) s, Systemzeit $(echo "${system[$w]}" | tr ' ' '\n' | grep . | median) s (Median)"$'\n'
  done
  if [ "$logbytes" -gt $((64 << 20)) ]; then
    # What the folder's file system takes to write that many bytes once.
    a=$EPOCHREALTIME
    dd if=/dev/zero of="$arbeit/schreibprobe" bs=4M count=$((logbytes >> 22)) status=none
    b=$EPOCHREALTIME
    rm -f "$arbeit/schreibprobe"
    notizen+="  dd schreibt $(numfmt --grouping $(((logbytes >> 22) << 22))) Bytes in den Ordner in $(awk -v a="$a" -v b="$b" 'BEGIN { printf "%.2f", b - a }') s"$'\n'
  fi
  if [ "$k" = g ]; then notizen+="  erste Logzeile: $(tail -c +4 "$arbeit/paarzeichen.log" | head -n 1 | tr -d '\r')"$'\n'; fi
  if [ -f "$arbeit/referenz.log" ] && [ "$k" != g ]; then
    if cmp -s "$arbeit/referenz.log" "$arbeit/paarzeichen.log"; then
      notizen+="  Log des Perl-Skripts: gleich"$'\n'
    else
      notizen+="  Log des Perl-Skripts: verschieden"$'\n'
    fi
  fi
  rm -f "$datei" "$arbeit/referenz.log"
  unset zeiten rss fertig nutzer system
done

echo "$tabelle"
echo
printf '%s' "$notizen"
