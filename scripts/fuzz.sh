#!/usr/bin/env bash
# Builds the fuzz targets and runs each for a given time.
#   scripts/fuzz.sh [Sekunden je Ziel] [Ziel ...]
# Default: 600 seconds for every target. New inputs are collected in
# build-fuzz/corpus/<Ziel> (the committed seeds in fuzz/corpus/<Ziel> are
# read, not changed); a failing input is written to build-fuzz/funde/.
# FUZZ_JOBS=n runs n processes per target.
set -euo pipefail
cd "$(dirname "$0")/.."
zeit=${1:-600}
shift || true
ziele=("$@")
[ ${#ziele[@]} -gt 0 ] || ziele=(kodierung pruefer kommandozeile param posixregel liste basis satz)
bau=build-fuzz
# The fuzz targets are part of the main build, with clang and sanitizers.
cmake -S . -B "$bau" -DCMAKE_CXX_COMPILER=clang++-14 -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DPAARZEICHEN_FUZZ=ON -DPAARZEICHEN_TESTS=OFF >/dev/null
cmake --build "$bau" --target fuzz -j"$(nproc)" >/dev/null
mkdir -p "$bau/funde"
export ASAN_OPTIONS=detect_leaks=1:halt_on_error=1
export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1
parallel=()
[ -n "${FUZZ_JOBS:-}" ] && parallel=(-jobs="$FUZZ_JOBS" -workers="$FUZZ_JOBS")
status=0
for ziel in "${ziele[@]}"; do
  mkdir -p "$bau/corpus/$ziel"
  laenge=4096
  [ "$ziel" = pruefer ] && laenge=16384
  [ "$ziel" = liste ] && laenge=16384
  [ "$ziel" = satz ] && laenge=16384
  echo "=== fuzz_$ziel: ${zeit} s"
  if ! "$bau/fuzz_$ziel" -max_total_time="$zeit" -max_len="$laenge" -timeout=20 \
       -rss_limit_mb=2048 -print_final_stats=1 "${parallel[@]}" \
       -artifact_prefix="$bau/funde/$ziel-" "$bau/corpus/$ziel" "fuzz/corpus/$ziel" \
       2>"$bau/fuzz_$ziel.log"; then
    echo "*** fuzz_$ziel: Fund, siehe $bau/fuzz_$ziel.log und $bau/funde/" >&2
    grep -E 'Eigenschaft verletzt|ERROR|runtime error|SUMMARY' "$bau/fuzz_$ziel.log" | head -5 >&2 || true
    status=1
  else
    grep -E '^(stat::number_of_executed_units|Done)' "$bau/fuzz_$ziel.log" | tail -2 || true
  fi
done
exit $status
