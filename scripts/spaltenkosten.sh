#!/usr/bin/env bash
# What the validity check of the list form's columns costs (Dateispalten:
# a file without a mark read as UTF-8 is checked whole, once a column meets
# a byte above 0x7F before a finding): two builds of the program, run in
# turn on three files of 1 GiB (made in TMPDIR, warm: read once before),
# `-f gnu` to /dev/null, on all CPUs:
#   ascii     ASCII prose, a stray ">" every MiB: the check is never made
#   utf8      German prose in UTF-8 without a mark, the same findings after
#             umlauts on their lines: the file is checked whole once
#   fremd     the same with one byte 0xFF at its end: checked whole, read as
#             Latin-1
# Prints for each file and build the median of RUNDEN runs (default 7) and
# the smallest and largest, in seconds.
#   scripts/spaltenkosten.sh ALTES-PROGRAMM NEUES-PROGRAMM [RUNDEN]
set -euo pipefail
alt=$(readlink -f "$1") neu=$(readlink -f "$2") runden=${3:-7}
arbeit=$(mktemp -d "${TMPDIR:-/tmp}/paarzeichen-spalten.XXXXXX")
trap 'rm -rf "$arbeit"' EXIT

# A MiB of prose, repeated 1024 times.
mib() {  # $1: a word with or without umlauts (bytes counted: LC_ALL=C)
  LC_ALL=C awk -v w="$1" 'BEGIN { srand(7); n = 0; s = "";
    while (n < 1048576 - 200) {
      z = "";
      for (i = 0; i < 12; ++i) z = z (i ? " " : "") (rand() < 0.3 ? w : "wort") (rand() < 0.05 ? " <tag>" : "");
      s = s z "\n"; n += length(z) + 1 }
    printf "%s%s > rest\n", s, w }'
}
mib ascii >"$arbeit/stueck"
for i in $(seq 1024); do cat "$arbeit/stueck"; done >"$arbeit/ascii"
mib 'Größe' >"$arbeit/stueck"
for i in $(seq 1024); do cat "$arbeit/stueck"; done >"$arbeit/utf8"
{ cat "$arbeit/utf8"; printf '\xff\n'; } >"$arbeit/fremd"
rm "$arbeit/stueck"

zeit() {  # seconds of one run
  local a b
  a=$(date +%s.%N)
  "$1" -f gnu "$2" >/dev/null || [ $? -eq 1 ]
  b=$(date +%s.%N)
  echo "$b - $a" | bc
}
for datei in ascii utf8 fremd; do
  cat "$arbeit/$datei" >/dev/null
  : >"$arbeit/alt.t"; : >"$arbeit/neu.t"
  for r in $(seq "$runden"); do
    zeit "$alt" "$arbeit/$datei" >>"$arbeit/alt.t"
    zeit "$neu" "$arbeit/$datei" >>"$arbeit/neu.t"
  done
  for p in alt neu; do
    sort -n "$arbeit/$p.t" | awk -v d="$datei" -v p="$p" '{ t[NR] = $1 }
      END { printf "%-6s %-4s Median %.3f s  (%.3f bis %.3f, %d Läufe)\n", d, p, (NR % 2 ? t[(NR + 1) / 2] : (t[NR / 2] + t[NR / 2 + 1]) / 2), t[1], t[NR], NR }'
  done
  # The columns of the two builds, for the record.
  echo "       erste Zeile alt: $("$alt" -f gnu "$arbeit/$datei" | head -n 1 | cut -c1-60)"
  echo "       erste Zeile neu: $("$neu" -f gnu "$arbeit/$datei" | head -n 1 | cut -c1-60)"
done
