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
#      past 32 bits)
# Each of these is measured warm (the file read once before its runs):
# paarzeichen, wc -l and cat > /dev/null; for (a) also bench/lesen.cpp (the
# parallel read floor: the file read as the check reads it, on the same
# CPUs); for (d) also dd writing as many bytes as its log into a new file
# (what the system takes for the log's write alone; in blocks of 64 KiB:
# with 1 MiB from /dev/zero its time on this VM ranged from 0.35 to 7.4 s,
# all of it in the kernel's copy, where 64 KiB took 0.28-0.43 s). Further
# rows:
#   kalt      file (a), dropped from the page cache before every run of every
#             tool (sync; echo 3 > /proc/sys/vm/drop_caches; needs root, the
#             row is left out with a message otherwise): paarzeichen, wc -l, cat,
#             and bench/lesen.cpp, which reads the file as the check does (the
#             same threads and pieces) and does nothing else: what delivering
#             the file from the disk takes
#   taskset   files (a) and (d): paarzeichen on one CPU (taskset -c 0) and on
#             two (taskset -c 0,1) beside paarzeichen without it, and wc -l
#             on the same two CPUs
#   wine      files (a) and (d): the Windows program (build-win/, built here)
#             under Wine in a prefix of its own, beside the Linux program,
#             wc -l and cat, and both programs on a file of 6 bytes with one
#             finding (a run's cost besides the check); the ratio
#             Windows/Linux, and in the notes the same less each program's
#             time on the small file. Left out with a message when Wine or
#             MinGW-w64 is missing
#   liste     the list form (-f gnu): 5,000 files of 1 to 10 KB in one call beside
#             grep -c '<' and rg -c '<' over the same files (all CPUs each);
#             100,000 such files through find -print0 | xargs -0, beside grep -c
#             the same way (it must complete without an error); file (a) in
#             the list form beside the interactive form (its log) and wc -l
#   funde     the list form where most of the time goes into its lines, every
#             output into a file (GNU grep stops at its first match when its
#             output is /dev/null): 5,000 files of 1 to 10 KB with about 115
#             findings each (bench/korpus.cpp vieledicht), -f gnu in one call
#             beside rg -n '[<>]' and grep -n '[<>]' over the same files; the
#             dense file (d) of 256 MiB as dense.txt (so that a gnu line is
#             about as long as a log line), -f gnu beside the interactive form
#             writing its log; the floors: cat of the small files into a file,
#             dd of as many bytes as the gnu lines of the dense file
#   satz      several and nested pairs in the list form, every output into a
#             file: 1 GiB of prose (bench/korpus.cpp satz) with remarks in
#             "()", "[]" and "{}" nested up to three deep, each kind only in
#             the others, and about every 500th sentence a "(" inside a "(";
#             no "<" or ">". Taking turns: (a) -f gnu with the one pair "<>"
#             (clean), (b) -n --paare='()[]{}' (clean), (c) --paare='()[]{}'
#             (the "(" in "(" are its findings), (d) -p '()', -p '[]' and
#             -p '{}' one after the other (the three times added, the same
#             findings as (c)), (e) (b) under taskset -c 0; the floors:
#             bench/lesen.cpp on all CPUs (as (a) reads) and with one thread
#             (as (b) to (e) read, one pass per file). Then the peak RSS of
#             -n --paare='()[]{}' on 1 GiB of "([" without a line end, one
#             run under ulimit -v 8 GiB and a timeout of 120 s (it may end
#             with the message that memory ran out: its status, message and
#             RSS are shown), and the ratios beside their goals: (b)/(a),
#             (c)/(d), (b)/(e) and the peak RSS
#   checkbrack, perl
#             the slow tools in the warm rows of (a)–(e): checkbrack from the
#             hxtools and bench/referenz.pl (the same check written plainly,
#             whose log is compared with the program's); up to 3 runs each,
#             one when a run takes longer than 20 s. The Perl script takes
#             minutes per file (about 10 minutes for (d)).
#
#   scripts/benchmark.sh [Auswahl...]   e.g. scripts/benchmark.sh a d kalt wine taskset satz
#
# Without arguments everything is measured: all files, all rows and the slow
# tools. With arguments only what is named: the letters choose the warm
# rows, the names the further rows (which make their files themselves), and
# checkbrack and perl run only when named.
#
#   RUNDEN=N       runs per tool and row (default 5)
#   MIB_TEILER=N   every file N times smaller (in whole MiB, at least 1), to
#                  try the script out; the figures then mean little
#   VORHER=PROGRAMM  an older build of paarzeichen, taking turns with this one
#                  in the rows of liste, funde and satz ("vorher"), for a change
#                  measured before and after in one run
#
# The tools take turns within a row. Before every run the logs are removed
# and sync runs, so that no old log is replaced and no write-back of the
# previous run falls into the next one (this VM also gives freed memory back
# to its host, so memory freed just before a run is slow to touch again).
# The table shows per row the median wall time with its spread (quartiles,
# minimum and maximum), the throughput, the ratios to wc -l and cat of the
# same row, the peak RSS and the number of threads the parallel check takes
# in that environment: the CPUs this process may use (nproc there), at most
# 16, at most one per 2 MiB of the file, and one below two.
#
# The check alone, without reading and writing files, is measured by
# bench/pruefer.cpp (how to build and run it is in its head).
set -euo pipefail
cd "$(dirname "$0")/.."

runden=${RUNDEN:-5}
teiler=${MIB_TEILER:-1}
jobs=$(nproc)
[ "$jobs" -le 8 ] || jobs=8

dateien_alle=(a b c d e g)
declare -A gewaehlt=()
if [ $# -eq 0 ]; then
  for w in "${dateien_alle[@]}" kalt taskset wine liste funde satz checkbrack perl; do gewaehlt[$w]=1; done
fi
for w in "$@"; do
  case $w in
    a | b | c | d | e | g | kalt | taskset | wine | liste | funde | satz | checkbrack | perl) gewaehlt[$w]=1 ;;
    *)
      echo "Unbekannte Auswahl: $w (Dateien a b c d e g, Zeilen kalt taskset wine liste funde satz, Werkzeuge checkbrack perl)"
      exit 2
      ;;
  esac
done
case $runden in '' | *[!0-9]* | 0) echo "RUNDEN: eine Zahl ab 1"; exit 2 ;; esac
case $teiler in '' | *[!0-9]* | 0) echo "MIB_TEILER: eine Zahl ab 1"; exit 2 ;; esac

benoetigt=(/usr/bin/time c++ md5sum)
[ -n "${gewaehlt[checkbrack]:-}" ] && benoetigt+=(checkbrack)
[ -n "${gewaehlt[perl]:-}" ] && benoetigt+=(perl)
[ -n "${gewaehlt[liste]:-}${gewaehlt[funde]:-}" ] && benoetigt+=(rg grep xargs)
[ -n "${gewaehlt[satz]:-}" ] && benoetigt+=(timeout sort)
for werkzeug in "${benoetigt[@]}"; do
  command -v "$werkzeug" >/dev/null || { echo "Es fehlt: $werkzeug (scripts/install-deps.sh)"; exit 1; }
done

notizen=""
hinweis() {  # a row left out: said now and below the table
  echo "$1" >&2
  notizen+="$1"$'\n'
}

# Which rows can run here.
if [ -n "${gewaehlt[kalt]:-}" ] && ! (sync && echo 3 >/proc/sys/vm/drop_caches) 2>/dev/null; then
  hinweis "Kalt-Zeile ausgelassen: der Seitencache lässt sich hier nicht leeren (/proc/sys/vm/drop_caches, nur als root)"
  unset 'gewaehlt[kalt]'
fi
if [ -n "${gewaehlt[taskset]:-}" ] && ! taskset -c 0,1 true 2>/dev/null; then
  hinweis "taskset-Zeilen ausgelassen: taskset -c 0,1 geht hier nicht"
  unset 'gewaehlt[taskset]'
fi
if [ -n "${gewaehlt[wine]:-}" ]; then
  for werkzeug in wine wineserver i686-w64-mingw32-g++-posix; do
    if ! command -v "$werkzeug" >/dev/null; then
      hinweis "Wine-Zeilen ausgelassen: es fehlt $werkzeug (scripts/install-deps.sh)"
      unset 'gewaehlt[wine]'
      break
    fi
  done
fi

# The rows of each file, in this order; a file is made once for all of them.
declare -A zeilen=()
for k in "${dateien_alle[@]}"; do
  [ -n "${gewaehlt[$k]:-}" ] && zeilen[$k]+="warm "
done
[ -n "${gewaehlt[kalt]:-}" ] && zeilen[a]+="kalt "
for k in a d; do
  [ -n "${gewaehlt[taskset]:-}" ] && zeilen[$k]+="taskset "
  [ -n "${gewaehlt[wine]:-}" ] && zeilen[$k]+="wine "
done
if [ ${#zeilen[@]} -eq 0 ] && [ -z "${gewaehlt[liste]:-}${gewaehlt[funde]:-}${gewaehlt[satz]:-}" ]; then
  printf '%s' "$notizen"
  echo "Nichts zu messen."
  exit 0
fi

cmake -S . -B build-perf -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build-perf --target paarzeichen -j"$jobs" >/dev/null

arbeit=$(mktemp -d "${TMPDIR:-/tmp}/paarzeichen-bench.XXXXXX")
wine_eigen=
aufraeumen() {
  if [ -n "$wine_eigen" ]; then wine_umgebung_entfernen; fi
  rm -rf "$arbeit"
}
trap aufraeumen EXIT
cp build-perf/paarzeichen "$arbeit/"
vorher=
if [ -n "${VORHER:-}" ]; then
  cp "$VORHER" "$arbeit/vorher"
  vorher=$arbeit/vorher
fi
# The log beside the program's copy; its exit status (1 for findings) is no
# failure of the measurement.
export PAARZEICHEN_LOG="$arbeit/paarzeichen.log"
c++ -O2 -std=c++17 -o "$arbeit/korpus" bench/korpus.cpp
c++ -O2 -std=c++17 -pthread -o "$arbeit/lesen" bench/lesen.cpp
# A file of one line with one finding: what a run costs besides the check
# (the start, the log, the bell; on Linux the viewer's start), beside the Wine rows.
printf 'a > b\n' >"$arbeit/klein.txt"

# Wine: the prefix made now, before anything is measured; its wineserver
# stays up for all runs, so that no run pays for its start, and so does its
# desktop (Wine's explorer.exe, started by the first program that needs a
# window station, such as user32 for the bell, and ended with the
# last one): a Notepad without a display keeps it, as Windows keeps its
# desktop, so that no run pays for the desktop's start either. The Windows
# program keeps its log beside the .exe. Its question after a run with
# findings finds no console here and counts as cancelled: no viewer is
# started (the Linux program takes yes at the end of its input and starts
# xdg-open); the test helper that stands in for WordPad lies beside it all
# the same and would end at once.
wine_sprache=(LANG=C.UTF-8 LC_ALL=C.UTF-8)
if [ -n "${gewaehlt[wine]:-}" ]; then
  cmake -S . -B build-win -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-i686.cmake \
    -DCMAKE_BUILD_TYPE=Release >/dev/null
  cmake --build build-win --target paarzeichen pz_wordpad -j"$jobs" >/dev/null
  mkdir "$arbeit/wine"
  cp build-win/Paarzeichen.exe build-win/WordPad.exe "$arbeit/wine/"
  # umgebung.sh sets the locale for Wine (and each Wine run below gets it);
  # the rest of this script keeps its own.
  sprache=$(declare -p LANG LC_ALL LANGUAGE 2>/dev/null || true)
  # shellcheck disable=SC1091 # followed with shellcheck -x
  . tests/win32/umgebung.sh
  echo "Wine-Präfix anlegen ..." >&2
  wine_eigen=1
  printf 'a > b\n' >"$arbeit/wine/probe.txt"
  if wine_umgebung_anlegen && wineserver -p &&
    (cd "$arbeit/wine" && wine ./Paarzeichen.exe probe.txt </dev/null >/dev/null 2>&1) &&
    [ -s "$arbeit/wine/Paarzeichen.log" ]; then
    rm -f "$arbeit/wine/probe.txt" "$arbeit/wine/Paarzeichen.log"
    (wine notepad.exe </dev/null >/dev/null 2>&1 &)
  else
    hinweis "Wine-Zeilen ausgelassen: das Wine-Präfix oder ein Probelauf des Windows-Programms ging nicht"
    unset 'gewaehlt[wine]'
    for k in a d; do
      if [ -n "${zeilen[$k]:-}" ]; then zeilen[$k]=${zeilen[$k]//wine /}; fi
    done
  fi
  unset LANG LC_ALL LANGUAGE
  eval "$sprache"
fi

declare -A art=([a]=markup [b]=markup8 [c]=markup16 [d]=dicht [e]=langzeile [g]=riesig)
declare -A mib=([a]=1024 [b]=1024 [c]=1024 [d]=256 [e]=256 [g]=5120)
declare -A name=([a]="(a) ASCII-Markup" [b]="(b) UTF-8 mit Marke" [c]="(c) UTF-16 LE"
                 [d]="(d) Fund alle 20 Bytes" [e]="(e) eine Zeile 256 MiB" [g]="(g) eine Zeile 5 GiB")
declare -A anzeige=([paarzeichen]="paarzeichen" [wc]="wc -l" [cat]="cat > /dev/null"
                    [checkbrack]="checkbrack (hxtools)" [perl]="Perl-Skript (bench/referenz.pl)"
                    [pz1]="paarzeichen, taskset -c 0" [pz2]="paarzeichen, taskset -c 0,1"
                    [wc2]="wc -l, taskset -c 0,1"
                    [linux]="paarzeichen (Linux)" [wine]="Paarzeichen.exe (Wine)"
                    [schreiben]="dd, so viele Bytes wie der Log"
                    [lesen]="nur lesen wie die Prüfung (bench/lesen.cpp)"
                    [linux0]="paarzeichen (Linux), 6 Bytes" [wine0]="Paarzeichen.exe (Wine), 6 Bytes")
logdateien=("$arbeit/paarzeichen.log" "$arbeit/wine/Paarzeichen.log" "$arbeit/referenz.log"
            "$arbeit/schreiben.out" "$arbeit/liste.aus" "$arbeit/liste2.aus" "$arbeit/liste3.aus"
            "$arbeit/liste.err")

# One run: exit status, wall time in seconds (from the shell's clock), user
# and system time, peak RSS in KiB.
lauf() {
  local rss=$arbeit/rss a b rc=0
  a=$EPOCHREALTIME
  /usr/bin/time -f '%U %S %M' -o "$rss" "$@" </dev/null >/dev/null 2>&1 || rc=$?
  b=$EPOCHREALTIME
  echo "$rc $(awk -v a="$a" -v b="$b" 'BEGIN { printf "%.4f", b - a }') $(tail -n 1 "$rss")"
}

# Median, first and third quartile, minimum and maximum of the numbers on
# the input (quartiles interpolated between the sorted values).
kennzahlen() {
  sort -g | awk '
    { z[NR] = $1 }
    function q(p,   h, u) { h = 1 + (NR - 1) * p; u = int(h); return (u >= NR) ? z[NR] : z[u] + (h - u) * (z[u + 1] - z[u]) }
    END { printf "%.4f %.4f %.4f %.4f %.4f\n", q(0.5), q(0.25), q(0.75), z[1], z[NR] }'
}
median() { kennzahlen | awk '{ print $1 + 0 }'; }

# The threads of the parallel check for a file of the given size, when
# nproc, started as given (e.g. under taskset), names the CPUs it may use.
threads() {  # bytes [vorsatz...]
  local bytes=$1 t stuecke
  shift
  t=$(env -u OMP_NUM_THREADS -u OMP_THREAD_LIMIT "$@" nproc)
  stuecke=$((bytes / (2 << 20)))
  if [ "$t" -gt 16 ]; then t=16; fi
  if [ "$t" -gt "$stuecke" ]; then t=$stuecke; fi
  if [ "$t" -lt 2 ]; then t=1; fi
  echo "$t"
}

pruefsumme() { md5sum | cut -d' ' -f1; }

tabelle="| Datei | Cache | Werkzeug | Threads | Zeit (Median) | q1–q3 | min–max | Durchsatz | × wc -l | × cat | Vergleich | Spitzen-RSS |
|---|---|---|---:|---:|---:|---:|---:|---:|---:|---|---:|"

# One row: the tools take turns, RUNDEN times; then its lines of the table
# and its notes.
messe() {  # datei-buchstabe zeile
  local k=$1 zeile=$2 datei=$arbeit/$1.txt groesse w r erg rc wand nu sy rs n
  local -A zeiten=() nutzer=() system=() rss=() fertig=() fehler=()
  local werkzeuge linux_md5="" ohne_marke_md5="" win_md5="" perl_md5="" logbytes=0 logzeilen=0 erste=""
  local kalt="" cache=warm
  groesse=$(stat -c %s "$datei")
  case $zeile in
    warm)
      werkzeuge=(paarzeichen wc cat)
      # The clean file beside its read floor; the dense file's log is four
      # times the file: its bare write beside it.
      [ "$k" = a ] && werkzeuge+=(lesen)
      [ "$k" = d ] && werkzeuge+=(schreiben)
      if [ "$k" != g ]; then
        [ -n "${gewaehlt[checkbrack]:-}" ] && werkzeuge+=(checkbrack)
        [ -n "${gewaehlt[perl]:-}" ] && werkzeuge+=(perl)
      fi
      ;;
    kalt) werkzeuge=(paarzeichen lesen wc cat); kalt=1; cache=kalt ;;
    taskset) werkzeuge=(paarzeichen pz1 pz2 wc2) ;;
    wine) werkzeuge=(linux wine wc cat linux0 wine0) ;;
  esac
  echo "${name[$k]}, $zeile: ${werkzeuge[*]} ..." >&2
  [ -n "$kalt" ] || cat "$datei" >/dev/null
  for ((r = 1; r <= runden; r++)); do
    for w in "${werkzeuge[@]}"; do
      [ -n "${fertig[$w]:-}" ] && continue
      rm -f "${logdateien[@]}"
      sync
      if [ -n "$kalt" ]; then echo 3 >/proc/sys/vm/drop_caches; fi
      case $w in
        paarzeichen | linux) erg=$(lauf "$arbeit/paarzeichen" "$datei") ;;
        pz1) erg=$(lauf taskset -c 0 "$arbeit/paarzeichen" "$datei") ;;
        pz2) erg=$(lauf taskset -c 0,1 "$arbeit/paarzeichen" "$datei") ;;
        wine) erg=$(cd "$arbeit/wine" && lauf env "${wine_sprache[@]}" wine ./Paarzeichen.exe "..\\$k.txt") ;;
        linux0) erg=$(lauf "$arbeit/paarzeichen" "$arbeit/klein.txt") ;;
        wine0) erg=$(cd "$arbeit/wine" && lauf env "${wine_sprache[@]}" wine ./Paarzeichen.exe "..\\klein.txt") ;;
        wc) erg=$(lauf wc -l "$datei") ;;
        wc2) erg=$(lauf taskset -c 0,1 wc -l "$datei") ;;
        cat) erg=$(lauf cat "$datei") ;;
        lesen) erg=$(lauf "$arbeit/lesen" "$datei") ;;
        schreiben) erg=$(lauf dd if=/dev/zero of="$arbeit/schreiben.out" bs=64K count="$logbytes" \
          iflag=count_bytes) ;;
        checkbrack) erg=$(lauf checkbrack "$datei") ;;
        perl) erg=$(lauf perl bench/referenz.pl "$datei" '<' '>' "$arbeit/referenz.log") ;;
      esac
      read -r rc wand nu sy rs <<<"$erg"
      zeiten[$w]+="$wand "
      nutzer[$w]+="$nu "
      system[$w]+="$sy "
      rss[$w]=$((${rss[$w]:-0} > rs ? ${rss[$w]:-0} : rs))
      # Linux: 0 without findings, 1 with a saved log; Windows: always 0.
      case $w in
        paarzeichen | linux | pz1 | pz2 | linux0) [ "$rc" -le 1 ] || fehler[$w]+="$rc " ;;
        wine | wine0 | lesen) [ "$rc" = 0 ] || fehler[$w]+="$rc " ;;
      esac
      # The logs of the first runs, looked at outside the measured time.
      if [ -z "$linux_md5" ] && [ -f "$arbeit/paarzeichen.log" ]; then
        logbytes=$(stat -c %s "$arbeit/paarzeichen.log")
        logzeilen=$(tail -c +4 "$arbeit/paarzeichen.log" | wc -l)
        linux_md5=$(pruefsumme <"$arbeit/paarzeichen.log")
        ohne_marke_md5=$(tail -c +4 "$arbeit/paarzeichen.log" | pruefsumme)
        [ "$k" = g ] && erste=$(tail -c +4 "$arbeit/paarzeichen.log" | head -n 1 | tr -d '\r')
      fi
      if [ "$w" = wine ] && [ -z "$win_md5" ] && [ -f "$arbeit/wine/Paarzeichen.log" ]; then
        win_md5=$(pruefsumme <"$arbeit/wine/Paarzeichen.log")
      fi
      if [ "$w" = perl ] && [ -z "$perl_md5" ] && [ -f "$arbeit/referenz.log" ]; then
        perl_md5=$(pruefsumme <"$arbeit/referenz.log")
      fi
      if [ "$w" = checkbrack ] || [ "$w" = perl ]; then
        if [ "$r" -ge 3 ] || awk -v z="$wand" 'BEGIN { exit !(z > 20) }'; then fertig[$w]=1; fi
      fi
    done
    echo "  Runde $r fertig" >&2
  done
  rm -f "${logdateien[@]}"

  local wc_w=wc cat_zeit=""
  [ "$zeile" = taskset ] && wc_w=wc2
  local wc_zeit
  wc_zeit=$(echo "${zeiten[$wc_w]}" | tr ' ' '\n' | grep . | median)
  [ -n "${zeiten[cat]:-}" ] && cat_zeit=$(echo "${zeiten[cat]}" | tr ' ' '\n' | grep . | median)
  local z q1 q3 lo hi mbs fw fc vergleich th bezug
  for w in "${werkzeuge[@]}"; do
    read -r z q1 q3 lo hi < <(echo "${zeiten[$w]}" | tr ' ' '\n' | grep . | kennzahlen)
    n=$(echo "${zeiten[$w]}" | wc -w)
    mbs=$(awk -v g="$groesse" -v z="$z" 'BEGIN { printf "%.0f MB/s", g / z / 1000000 }')
    fw=$(awk -v z="$z" -v w="$wc_zeit" 'BEGIN { printf "%.2f", z / w }')
    fc="–"
    [ -n "$cat_zeit" ] && fc=$(awk -v z="$z" -v c="$cat_zeit" 'BEGIN { printf "%.2f", z / c }')
    # The small file's runs: no throughput of the row's file.
    case $w in linux0 | wine0) mbs="–" fw="–" fc="–" ;; esac
    vergleich=""
    bezug=""
    case $w in
      pz1 | pz2) bezug=paarzeichen vergleich="× ohne taskset" ;;
      schreiben | lesen) bezug=paarzeichen vergleich="× paarzeichen" ;;
      wine0) bezug=linux0 vergleich="× Linux" ;;
      wine) bezug=linux vergleich="× Linux" ;;
    esac
    if [ -n "$bezug" ]; then
      vergleich="$(awk -v z="$z" -v b="$(echo "${zeiten[$bezug]}" | tr ' ' '\n' | grep . | median)" \
        'BEGIN { printf "%.2f", z / b }') $vergleich"
    fi
    case $w in
      paarzeichen | linux | wine | lesen) th=$(threads "$groesse") ;;
      pz1) th=$(threads "$groesse" taskset -c 0) ;;
      pz2) th=$(threads "$groesse" taskset -c 0,1) ;;
      *) th="–" ;;
    esac
    tabelle+=$'\n'"$(printf '| %s | %s | %s | %s | %.3f s (%d×) | %.3f–%.3f s | %.3f–%.3f s | %s | %s | %s | %s | %.1f MiB |' \
      "${name[$k]}" "$cache" "${anzeige[$w]}" "$th" "$z" "$n" "$q1" "$q3" "$lo" "$hi" "$mbs" "$fw" "$fc" \
      "$vergleich" "$(awk -v r="${rss[$w]}" 'BEGIN { print r / 1024 }')")"
  done

  notizen+="${name[$k]}, $zeile: $(numfmt --grouping "$groesse") Bytes, $(numfmt --grouping "$logzeilen") Logzeilen, Log $(numfmt --grouping "$logbytes") Bytes"$'\n'
  for w in "${werkzeuge[@]}"; do
    case $w in checkbrack | perl) continue ;; esac
    notizen+="  ${anzeige[$w]}: Nutzerzeit $(echo "${nutzer[$w]}" | tr ' ' '\n' | grep . | median) s, Systemzeit $(echo "${system[$w]}" | tr ' ' '\n' | grep . | median) s (Median)"$'\n'
  done
  for w in "${!fehler[@]}"; do
    notizen+="  ACHTUNG: ${anzeige[$w]} endete mit Exit-Status ${fehler[$w]% } (die Zeit gilt nicht)"$'\n'
  done
  [ -n "$erste" ] && notizen+="  erste Logzeile: $erste"$'\n'
  if [ -n "$perl_md5" ]; then
    if [ "$perl_md5" = "$linux_md5" ]; then
      notizen+="  Log des Perl-Skripts: gleich"$'\n'
    else
      notizen+="  Log des Perl-Skripts: verschieden"$'\n'
    fi
  fi
  if [ "$zeile" = wine ]; then
    # The check's own part: each program's time less its time on the small file.
    local ml mw ml0 mw0
    ml=$(echo "${zeiten[linux]}" | tr ' ' '\n' | grep . | median)
    mw=$(echo "${zeiten[wine]}" | tr ' ' '\n' | grep . | median)
    ml0=$(echo "${zeiten[linux0]}" | tr ' ' '\n' | grep . | median)
    mw0=$(echo "${zeiten[wine0]}" | tr ' ' '\n' | grep . | median)
    notizen+="  ohne die Kosten eines Laufs (Median minus Median der 6 Bytes): Linux $(awk -v a="$ml" -v b="$ml0" 'BEGIN { printf "%.3f", a - b }') s, Wine $(awk -v a="$mw" -v b="$mw0" 'BEGIN { printf "%.3f", a - b }') s, $(awk -v a="$ml" -v b="$ml0" -v c="$mw" -v d="$mw0" 'BEGIN { printf "%.2f", (c - d) / (a - b) }') × Linux"$'\n'
    # The Windows log is in code page 1252 without a mark: for these ASCII
    # files the Linux log without its mark.
    if [ -z "$win_md5" ]; then
      notizen+="  Log des Windows-Programms: fehlt"$'\n'
    elif [ "$win_md5" = "$ohne_marke_md5" ]; then
      notizen+="  Log des Windows-Programms: gleich (bis auf die Marke)"$'\n'
    else
      notizen+="  Log des Windows-Programms: verschieden"$'\n'
    fi
  fi
}

echo "Rechner: $(nproc) Kerne, $(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2 | sed 's/^ *//')"
echo "Ordner: $arbeit ($(df -T "$arbeit" | awk 'NR == 2 { print $2 }'))"
echo "Last vorher (1, 5, 15 min): $(cut -d' ' -f1-3 /proc/loadavg)"
[ "$teiler" = 1 ] || echo "Dateien $teiler-mal kleiner (MIB_TEILER)"
echo

for k in "${dateien_alle[@]}"; do
  [ -n "${zeilen[$k]:-}" ] || continue
  m=$((mib[$k] / teiler))
  [ "$m" -ge 1 ] || m=1
  echo "Erzeuge ${name[$k]} ($m MiB) ..." >&2
  "$arbeit/korpus" "${art[$k]}" "$arbeit/$k.txt" "$m"
  for zeile in ${zeilen[$k]}; do
    messe "$k" "$zeile"
  done
  rm -f "$arbeit/$k.txt"
done

# ---- the list form ----
listentabelle="| Zeile | Werkzeug | Zeit (Median) | q1–q3 | min–max | Vergleich | Spitzen-RSS | Exit |
|---|---|---:|---:|---:|---|---:|---|"
# One row of the list form: the named commands (bash snippets) take turns.
# Each one's median and peak RSS (KiB) stay in listenmedian and listenrss
# under "titel|name", for the ratios after the tables.
declare -A listenmedian=() listenrss=()
messe_liste() {  # titel bezug name=befehl...
  local titel=$1 bezug=$2 w z q1 q3 lo hi erg rc wand nu sy rs
  shift 2
  local -A befehl=() zeiten=() rss=() status=()
  local namen=()
  for a in "$@"; do namen+=("${a%%=*}"); befehl[${a%%=*}]=${a#*=}; done
  echo "$titel: ${namen[*]} ..." >&2
  for ((r = 1; r <= runden; r++)); do
    for w in "${namen[@]}"; do
      rm -f "${logdateien[@]}"
      sync
      erg=$(lauf bash -c "${befehl[$w]}")
      read -r rc wand nu sy rs <<<"$erg"
      zeiten[$w]+="$wand "
      rss[$w]=$((${rss[$w]:-0} > rs ? ${rss[$w]:-0} : rs))
      case " ${status[$w]:-} " in *" $rc "*) ;; *) status[$w]+="$rc " ;; esac
    done
  done
  local b
  b=$(echo "${zeiten[$bezug]}" | tr ' ' '\n' | grep . | median)
  for w in "${namen[@]}"; do
    read -r z q1 q3 lo hi < <(echo "${zeiten[$w]}" | tr ' ' '\n' | grep . | kennzahlen)
    listenmedian["$titel|$w"]=$z
    listenrss["$titel|$w"]=${rss[$w]}
    listentabelle+=$'\n'"$(printf '| %s | %s | %.3f s | %.3f–%.3f s | %.3f–%.3f s | %s × %s | %.1f MiB | %s |' \
      "$titel" "$w" "$z" "$q1" "$q3" "$lo" "$hi" \
      "$(awk -v z="$z" -v b="$b" 'BEGIN { printf "%.2f", z / b }')" "$bezug" \
      "$(awk -v r="${rss[$w]}" 'BEGIN { print r / 1024 }')" "${status[$w]% }")"
  done
}
# A row of the list form with the older build beside this one (VORHER): the
# same command with "$pz" in its place, named "vorher ...".
mit_vorher() {  # titel bezug name=befehl...
  local titel=$1 bezug=$2 a
  shift 2
  local befehle=()
  for a in "$@"; do
    befehle+=("$a")
    if [ -n "$vorher" ] && [[ $a == paarzeichen* || $a == interaktiv* ]]; then
      befehle+=("vorher ${a%%=*}=${a#*=}")
      befehle[-1]=${befehle[-1]//$pz/$vorher}
    fi
  done
  messe_liste "$titel" "$bezug" "${befehle[@]}"
}
if [ -n "${gewaehlt[liste]:-}" ]; then
  pz=$arbeit/paarzeichen
  mkdir "$arbeit/viele" "$arbeit/hundert"
  echo "Erzeuge 5.000 und 100.000 kleine Dateien ..." >&2
  "$arbeit/korpus" viele "$arbeit/viele" 5000
  "$arbeit/korpus" viele "$arbeit/hundert" $((100000 / teiler))
  cat "$arbeit"/viele/* >/dev/null
  mit_vorher "5.000 Dateien, 1–10 KB" grep \
    "paarzeichen -f gnu=cd $arbeit/viele && $pz -f gnu f*.txt >/dev/null" \
    "grep=cd $arbeit/viele && grep -c '<' f*.txt >/dev/null" \
    "rg=cd $arbeit/viele && rg -c '<' f*.txt >/dev/null"
  find "$arbeit/hundert" -type f -exec cat {} + >/dev/null
  mit_vorher "100.000 Dateien, find -print0, xargs -0" grep \
    "paarzeichen -f gnu=find $arbeit/hundert -name '*.txt' -print0 | xargs -0 $pz -f gnu >$arbeit/hundert.aus 2>$arbeit/hundert.err; s=\$?; [ ! -s $arbeit/hundert.err ] && [ \$s = 0 -o \$s = 123 ]" \
    "grep=find $arbeit/hundert -name '*.txt' -print0 | xargs -0 grep -c '<' >/dev/null"
  notizen+="100.000 Dateien: $(wc -l <"$arbeit/hundert.aus") Funde, Fehlerausgabe $(stat -c %s "$arbeit/hundert.err") Bytes (Exit 0: ohne Fehler durchgelaufen)"$'\n'
  rm -rf "$arbeit/hundert" "$arbeit/viele"
  m=$((1024 / teiler))
  [ "$m" -ge 1 ] || m=1
  echo "Erzeuge (a) ($m MiB) für die Listenform ..." >&2
  "$arbeit/korpus" markup "$arbeit/a.txt" "$m"
  cat "$arbeit/a.txt" >/dev/null
  mit_vorher "(a) 1 GiB, Listenform" "interaktiv" \
    "interaktiv=$pz $arbeit/a.txt </dev/null >/dev/null; [ \$? -le 1 ]" \
    "paarzeichen -f gnu=$pz -f gnu $arbeit/a.txt >/dev/null; [ \$? -le 1 ]" \
    "wc -l=wc -l $arbeit/a.txt >/dev/null"
  rm -f "$arbeit/a.txt"
fi
if [ -n "${gewaehlt[funde]:-}" ]; then
  pz=$arbeit/paarzeichen
  mkdir "$arbeit/funde"
  echo "Erzeuge 5.000 kleine Dateien mit vielen Funden ..." >&2
  "$arbeit/korpus" vieledicht "$arbeit/funde" 5000
  cat "$arbeit"/funde/* >/dev/null
  (cd "$arbeit/funde" && "$pz" -f gnu f*.txt >"$arbeit/liste.aus") || [ $? = 1 ]
  notizen+="5.000 Dateien mit Funden: $(du -sb "$arbeit/funde" | cut -f1) Bytes, $(wc -l <"$arbeit/liste.aus") Funde, $(stat -c %s "$arbeit/liste.aus") Bytes gnu-Zeilen"$'\n'
  mit_vorher "5.000 Dateien, etwa 115 Funde je Datei, in eine Datei" rg \
    "paarzeichen -f gnu=cd $arbeit/funde && $pz -f gnu f*.txt >$arbeit/liste.aus; [ \$? = 1 ]" \
    "rg=cd $arbeit/funde && rg -n '[<>]' f*.txt >$arbeit/liste.aus" \
    "grep=cd $arbeit/funde && grep -n '[<>]' f*.txt >$arbeit/liste.aus" \
    "paarzeichen -q=cd $arbeit/funde && $pz -q f*.txt; [ \$? = 1 ]" \
    "cat (Boden)=cd $arbeit/funde && cat f*.txt >$arbeit/liste.aus"
  rm -rf "$arbeit/funde"
  m=$((256 / teiler))
  [ "$m" -ge 1 ] || m=1
  echo "Erzeuge (d) ($m MiB) als dense.txt ..." >&2
  "$arbeit/korpus" dicht "$arbeit/dense.txt" "$m"
  cat "$arbeit/dense.txt" >/dev/null
  (cd "$arbeit" && "$pz" -f gnu dense.txt >"$arbeit/liste.aus") || [ $? = 1 ]
  gnubytes=$(stat -c %s "$arbeit/liste.aus")
  notizen+="dense.txt: $(wc -l <"$arbeit/liste.aus") Funde, $gnubytes Bytes gnu-Zeilen"$'\n'
  # The floor of the list form's write: as many bytes into a new file (as
  # the warm row of (d) has it for the log).
  mit_vorher "(d) dense.txt, 256 MiB, in eine Datei" interaktiv \
    "interaktiv=cd $arbeit && $pz dense.txt </dev/null >/dev/null; [ \$? -le 1 ]" \
    "paarzeichen -f gnu=cd $arbeit && $pz -f gnu dense.txt >$arbeit/liste.aus; [ \$? = 1 ]" \
    "dd (Boden)=dd if=/dev/zero of=$arbeit/liste.aus bs=64K count=$gnubytes iflag=count_bytes"
  rm -f "$arbeit/dense.txt"
fi
zieltabelle="| Ziel | gemessen | Grenze | erreicht |
|---|---:|---:|---|"
# One line of the goals: a value beside its upper bound.
ziel() {  # titel wert grenze einheit [bedingung]
  local ok=nein
  if [ -n "$2" ] && awk -v w="$2" -v g="$3" 'BEGIN { exit !(w <= g) }'; then ok=ja; fi
  [ -z "${5:-}" ] || ok="$ok ($5)"
  zieltabelle+=$'\n'"| $1 | ${2:-–}$4 | ≤ $3$4 | $ok |"
}
quotient() { awk -v a="$1" -v b="$2" 'BEGIN { if (a != "" && b > 0) printf "%.2f", a / b }'; }
if [ -n "${gewaehlt[satz]:-}" ]; then
  pz=$arbeit/paarzeichen
  s=$arbeit/satz.txt
  aus=$arbeit/liste.aus
  m=$((1024 / teiler))
  [ "$m" -ge 1 ] || m=1
  echo "Erzeuge Prosa mit geschachtelten Klammern ($m MiB) ..." >&2
  "$arbeit/korpus" satz "$s" "$m"
  cat "$s" >/dev/null
  titel="Prosa $m MiB, ()[]{} geschachtelt"
  na="paarzeichen (a) -f gnu"
  nb="paarzeichen (b) -n --paare"
  nc="paarzeichen (c) --paare"
  nd="paarzeichen (d) -p je Paar, 3 Läufe"
  ne="paarzeichen (e) wie (b), taskset -c 0"
  nl="lesen (Boden, alle CPUs)"
  n1="lesen (Boden, 1 Faden)"
  # The findings, outside the measured time: (c) must find what the three
  # runs of (d) find together (in another order).
  satz_status() {  # ausgabe befehl...: its exit status, its output into the file
    local rc=0
    "${@:2}" >"$1" || rc=$?
    echo "$rc"
  }
  zeile="$(basename "$s"): $(numfmt --grouping "$(stat -c %s "$s")") Bytes; Funde (Exit-Status):"
  for v in "a|" "b|-n --paare=()[]{}" "c|--paare=()[]{}" "d1|-p ()" "d2|-p []" "d3|-p {}"; do
    # shellcheck disable=SC2086 # the options are split at their blank
    st=$(satz_status "$arbeit/satz-${v%%|*}.aus" "$pz" -f gnu ${v#*|} "$s")
    zeile+=" (${v%%|*}) $(wc -l <"$arbeit/satz-${v%%|*}.aus") ($st)"
  done
  if [ "$(sort "$arbeit/satz-c.aus" | pruefsumme)" = "$(cat "$arbeit"/satz-d?.aus | sort | pruefsumme)" ]; then
    zeile+="; (c) und (d): dieselben Funde"
  else
    zeile+="; (c) und (d): VERSCHIEDENE Funde"
  fi
  notizen+="$zeile"$'\n'
  rm -f "$arbeit"/satz-*.aus
  befehle=(
    "$na=$pz -f gnu $s >$aus"
    "$nb=$pz -f gnu -n --paare='()[]{}' $s >$aus"
    "$nc=$pz -f gnu --paare='()[]{}' $s >$aus; [ \$? -le 1 ]"
    "$nd=$pz -f gnu -p '()' $s >$aus; x=\$?; $pz -f gnu -p '[]' $s >$arbeit/liste2.aus; y=\$?; $pz -f gnu -p '{}' $s >$arbeit/liste3.aus; z=\$?; [ \$x -le 1 ] && [ \$y -le 1 ] && [ \$z -le 1 ]"
  )
  if taskset -c 0 true 2>/dev/null; then
    befehle+=("$ne=taskset -c 0 $pz -f gnu -n --paare='()[]{}' $s >$aus")
  else
    hinweis "Satz-Zeile: (e) ausgelassen, taskset -c 0 geht hier nicht"
  fi
  befehle+=("$nl=$arbeit/lesen $s >/dev/null" "$n1=$arbeit/lesen $s 1 >/dev/null")
  mit_vorher "$titel" "$na" "${befehle[@]}"
  rm -f "$s"

  # Every character opens a pair: the stack of open ones grows to the end.
  # One run, its address space capped so that it cannot take the machine's
  # memory, its time capped by the timeout (status 124). Should it get to
  # the end, each character is a finding (about 80 bytes each, some 80 GB
  # for 1 GiB): its lines are counted, not kept.
  k=$arbeit/kette.txt
  echo "Erzeuge \"([\" ohne Zeilenende ($m MiB) ..." >&2
  "$arbeit/korpus" kette "$k" "$m"
  cat "$k" >/dev/null
  rm -f "${logdateien[@]}"
  sync
  echo "\"([\" $m MiB: -n --paare, ulimit -v 8 GiB, timeout 120 s ..." >&2
  read -r rc wand nu sy rs <<<"$(ulimit -v $((8 << 20)) && lauf timeout 120 bash -c \
    "$pz -f gnu -n --paare='()[]{}' $k 2>$arbeit/liste.err | wc -l >$aus; exit \${PIPESTATUS[0]}")"
  ntk="paarzeichen -n --paare, ulimit -v 8 GiB, timeout 120 s"
  listentabelle+=$'\n'"$(printf '| %s | %s | %.3f s | – | – | – | %.1f MiB | %s |' \
    "\"([\" $m MiB ohne Zeilenende" "$ntk" "$wand" "$(awk -v r="$rs" 'BEGIN { print r / 1024 }')" "$rc")"
  notizen+="\"([\" $m MiB: Exit-Status $rc, Nutzerzeit $nu s, Systemzeit $sy s, $(cat "$aus") Zeilen auf der Standardausgabe; Standardfehlerausgabe ($(stat -c %s "$arbeit/liste.err") Bytes): $(head -c 400 "$arbeit/liste.err" | tr '\n' ' ')"$'\n'
  rm -f "$k" "${logdateien[@]}"

  ziel "(b)/(a): -n mit drei Paaren × ein Paar" \
    "$(quotient "${listenmedian["$titel|$nb"]}" "${listenmedian["$titel|$na"]}")" 1.5 ""
  ziel "(c)/(d): drei Paare in einem Lauf × drei Läufe je Paar" \
    "$(quotient "${listenmedian["$titel|$nc"]}" "${listenmedian["$titel|$nd"]}")" 0.5 ""
  ziel "(b)/(e): -n auf allen CPUs × auf einer" \
    "$(quotient "${listenmedian["$titel|$nb"]}" "${listenmedian["$titel|$ne"]:-}")" 0.5 ""
  ziel "Spitzen-RSS (b), Prosa" "$(awk -v r="${listenrss["$titel|$nb"]}" 'BEGIN { printf "%.1f", r / 1024 }')" 32 " MiB"
  ziel "Spitzen-RSS, \"([\" ohne Zeilenende" "$(awk -v r="$rs" 'BEGIN { printf "%.1f", r / 1024 }')" 64 " MiB" \
    "Exit-Status $rc"
  notizen+="Satz-Zeile gegen ihre Böden: (a) $(quotient "${listenmedian["$titel|$na"]}" "${listenmedian["$titel|$nl"]}") × lesen auf allen CPUs, (b) $(quotient "${listenmedian["$titel|$nb"]}" "${listenmedian["$titel|$n1"]}") × lesen mit einem Faden, (e) $(quotient "${listenmedian["$titel|$ne"]:-}" "${listenmedian["$titel|$n1"]}") × lesen mit einem Faden"$'\n'
fi

if [ ${#zeilen[@]} -gt 0 ]; then
  echo "$tabelle"
  echo
fi
[ -z "${gewaehlt[liste]:-}${gewaehlt[funde]:-}${gewaehlt[satz]:-}" ] || { echo "$listentabelle"; echo; }
[ -z "${gewaehlt[satz]:-}" ] || { echo "$zieltabelle"; echo; }
echo "Threads: so viele, wie der Prozess CPUs nutzen darf (nproc in derselben Umgebung), höchstens 16,"
echo "höchstens eine je 2 MiB der Datei; unter zwei: einer."
echo "Last nachher (1, 5, 15 min): $(cut -d' ' -f1-3 /proc/loadavg)"
echo
printf '%s' "$notizen"
