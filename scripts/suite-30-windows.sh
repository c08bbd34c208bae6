#!/usr/bin/env bash
# The Windows build under Wine: builds Paarzeichen.exe and its tests with
# MinGW-w64, then runs the unit tests, the end-to-end tests with redirected
# output and the console tests in tmux, in a Wine prefix of its own.
set -uo pipefail
cd "$(dirname "$0")/.."
beginn=$(date +%s)
bau=build-win

scripts/build-windows.sh "$bau" || exit 1

. tests/win32/umgebung.sh
trap wine_umgebung_entfernen EXIT
echo "Wine-Präfix anlegen ..."
wine_umgebung_anlegen || exit 1
echo "Wine bereit nach $(($(date +%s) - beginn)) s (GetACP: 1252 erwartet)"

status=0
# The unit tests in as many shards as there are processors (at most four),
# side by side: the differential tests alone take minutes under Wine.
teile=$(nproc)
[ "$teile" -le 4 ] || teile=4
for test in paarzeichen_tests paarzeichen_win32_tests; do
  echo "--- $test.exe unter Wine ($teile Teile)"
  pids=()
  for ((t = 0; t < teile; t++)); do
    (cd "$bau" && GTEST_TOTAL_SHARDS=$teile GTEST_SHARD_INDEX=$t \
      w 900 wine "$test.exe" </dev/null >"$WINEPREFIX.$test.$t.txt" 2>&1) &
    pids+=($!)
  done
  for ((t = 0; t < teile; t++)); do
    wait "${pids[$t]}"
    rc=$?
    tr -d '\r' <"$WINEPREFIX.$test.$t.txt" | grep -v '^\[ *\(RUN\|OK\) *\]'
    rm -f "$WINEPREFIX.$test.$t.txt"
    if [ $rc -ne 0 ]; then
      echo "*** $test.exe, Teil $((t + 1)) von $teile, fehlgeschlagen (Exit-Code $rc)"
      status=1
    fi
  done
done
echo "--- Ende-zu-Ende unter Wine"
w 600 tests/win32/e2e.sh "$bau" || status=1
echo "--- Konsole unter Wine in tmux"
w 600 tests/win32/konsole.sh "$bau" || status=1

echo "Windows-Suite: $(($(date +%s) - beginn)) s"
exit $status
