#!/usr/bin/env bash
# The Linux program on other processors: cross-built (Release, static) for
# 64-bit ARM (aarch64) and for big-endian s390x, its unit and end-to-end
# tests run under qemu-user through ctest, and the logs of generated files,
# checked under qemu, compared byte for byte with those of the build for
# this machine.
#
# Left out under qemu: PrueferGross (files beyond 4 GiB made in memory),
# which takes about 80 s of processor time per test and machine there. Its
# counters are the same 64-bit ones on both machines as here, and the block
# scan and the word-start masks that a byte order could upset run in the
# differential tests, which do run.
set -uo pipefail
cd "$(dirname "$0")/.."
beginn=$(date +%s)
jobs=$(nproc)
ohne='^PrueferGross\.'
status=0

# The build for this machine, as the Linux suite makes it (nothing to do
# when that ran before).
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release -DPAARZEICHEN_TESTS=ON >/dev/null &&
  cmake --build build -j"$jobs" --target paarzeichen >/dev/null || exit 1

for ziel in aarch64-linux-gnu s390x-linux-gnu; do
  bau=build-${ziel%%-*}
  echo "--- $ziel: bauen"
  t=$(date +%s)
  mkdir -p "$bau"
  if ! { cmake -S . -B "$bau" -DCMAKE_TOOLCHAIN_FILE="cmake/$ziel.cmake" \
           -DCMAKE_BUILD_TYPE=Release -DPAARZEICHEN_TESTS=ON &&
         cmake --build "$bau" -j"$jobs"; } >"$bau/bau.txt" 2>&1; then
    tail -40 "$bau/bau.txt"
    echo "*** $ziel: Bau fehlgeschlagen"
    status=1
    continue
  fi
  # Warnings of the compiler, if any (not the linker's note on GoogleTest's
  # name lookup in a static program).
  grep -E "warning:" "$bau/bau.txt" | grep -v "statically linked applications" || true
  echo "--- $ziel: Tests unter qemu (gebaut in $(($(date +%s) - t)) s)"
  t=$(date +%s)
  ctest --test-dir "$bau" --no-tests=error --output-on-failure -j"$jobs" -E "$ohne" \
    </dev/null >"$bau/tests.txt" 2>&1
  rc=$?
  grep -vE '^ *Start +[0-9]+:|^ *[0-9]+/[0-9]+ Test +#.*Passed' "$bau/tests.txt"
  [ $rc -eq 0 ] || status=1
  echo "--- $ziel: Logs gegen die eigene Plattform (Tests in $(($(date +%s) - t)) s)"
  t=$(date +%s)
  emulator=$(sed -n 's/^PAARZEICHEN_EMULATOR_AUFRUF:[^=]*=//p' "$bau/CMakeCache.txt" | tr ';' ' ')
  tests/fremd/logvergleich.sh build/paarzeichen "$bau/paarzeichen" $emulator || status=1
  echo "--- $ziel: Logvergleich in $(($(date +%s) - t)) s"
done

echo "Fremde Prozessoren: $(($(date +%s) - beginn)) s"
exit $status
