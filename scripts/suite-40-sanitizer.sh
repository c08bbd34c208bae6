#!/usr/bin/env bash
# The whole project built with AddressSanitizer (LeakSanitizer included) and
# UndefinedBehaviorSanitizer: the unit tests, the end-to-end tests and the
# fault tests run against that build. Any report fails the run.
set -euo pipefail
cd "$(dirname "$0")/.."
bau=build-asan

export ASAN_OPTIONS=detect_leaks=1:halt_on_error=1:abort_on_error=0:exitcode=99:strict_string_checks=1:detect_stack_use_after_return=1:check_initialization_order=1
export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1:exitcode=98
export LSAN_OPTIONS=exitcode=97

# The leak check must work here (it needs ptrace-like rights that some
# containers withhold): a program that leaks on purpose must be caught.
probe=$(mktemp -d)
trap 'rm -rf "$probe"' EXIT
printf '#include <cstdlib>\nint main(){ void* volatile p = std::malloc(64); p = nullptr; (void)p; return 0; }\n' > "$probe/leck.cpp"
c++ -fsanitize=address -g "$probe/leck.cpp" -o "$probe/leck"
if "$probe/leck" 2>"$probe/leck.err"; then
  echo "LeakSanitizer meldet kein Leck: die Leck-Erkennung wirkt hier nicht" >&2
  exit 1
fi
grep -q "LeakSanitizer" "$probe/leck.err" || { cat "$probe/leck.err" >&2; exit 1; }

cmake -S . -B "$bau" -DCMAKE_BUILD_TYPE=Debug \
  -DCMAKE_CXX_FLAGS="-fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer -O1" \
  -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=address,undefined" >/dev/null
cmake --build "$bau" -j"$(nproc)"
ctest --test-dir "$bau" --no-tests=error --output-on-failure -j"$(nproc)" </dev/null

# The fault tests against the sanitizer build: a sanitizer report inside
# the program ends it with one of the exit codes above and fails them.
tests/fehler/fehler.sh "$bau/paarzeichen"

# The parts with threads of their own, the findings written while the check
# runs and the check of a large file in pieces (also with the list form's
# lines made on the pieces' threads), under ThreadSanitizer: their unit
# tests, the program itself with a log beyond memory, whose input is
# checked in pieces, and the list form (a report ends it with exit code 96).
tsan=build-tsan
cmake -S . -B "$tsan" -DCMAKE_BUILD_TYPE=Debug \
  -DCMAKE_CXX_FLAGS="-fsanitize=thread -O1 -g" -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=thread" >/dev/null
cmake --build "$tsan" -j"$(nproc)" --target paarzeichen_tests paarzeichen_e2e
TSAN_OPTIONS=halt_on_error=1:exitcode=96 "$tsan/paarzeichen_tests" \
  --gtest_filter='Hintergrunddatei*:Befundspeicher*:PrueferDifferenz.InStuecken*:Stueckpruefung.Speicher*:Ausgabereihe*:Vorhalt*:Listenausgabe.OrteUndMeldungen*' </dev/null
TSAN_OPTIONS=halt_on_error=1:exitcode=96 "$tsan/paarzeichen_e2e" --gtest_filter='GrosserLog*' </dev/null

# The list form's threads under ThreadSanitizer: files side by side through
# the ordered output, a large file among them checked in pieces, the writer
# of standard output and error lines between its lines; the lines must be
# those of the ASan build.
liste=$probe/liste
mkdir -p "$liste"
mit_tsan=$PWD/$tsan/paarzeichen
ohne_tsan=$PWD/$bau/paarzeichen
awk 'BEGIN { for (i = 0; i < 400000; ++i) printf "Wort%d -> %d, a <b> c\n", i % 97, i }' >"$liste/gross.txt"
for i in $(seq 1 200); do printf 'x <y %d\nz > w\n<offen' "$i" >"$liste/k$i.txt"; done
for form in gnu json github; do
  rc=0
  (cd "$liste" && TSAN_OPTIONS=halt_on_error=1:exitcode=96 "$mit_tsan" -f "$form" \
     gross.txt k*.txt fehlt.txt gross.txt >tsan.aus 2>tsan.err) </dev/null || rc=$?
  if [ "$rc" != 2 ]; then
    echo "Listenform -f $form unter TSan: Exit-Status $rc" >&2
    cat "$liste/tsan.err" >&2
    exit 1
  fi
  (cd "$liste" && "$ohne_tsan" -f "$form" gross.txt k*.txt fehlt.txt gross.txt >aus 2>/dev/null) \
    </dev/null || true
  cmp -s "$liste/aus" "$liste/tsan.aus" || { echo "Listenform -f $form unter TSan: andere Zeilen" >&2; exit 1; }
done
