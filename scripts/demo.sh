#!/usr/bin/env bash
# Builds the Linux program and checks the sample file that comes with it;
# the log goes into build/.
set -euo pipefail
cd "$(dirname "$0")/.."
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build -j"$(nproc)" --target paarzeichen >/dev/null
export PAARZEICHEN_LOG=build/paarzeichen.log
rc=0
build/paarzeichen beispiele/Beispiel.txt || rc=$?
if [ -f build/paarzeichen.log ]; then
  echo "--- build/paarzeichen.log ---"
  cat build/paarzeichen.log
fi
# 1 means findings: the sample has some on purpose.
[ "$rc" -le 1 ]
