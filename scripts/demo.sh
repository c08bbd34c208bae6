#!/usr/bin/env bash
# Builds the Linux program and checks the sample file that comes with it.
set -euo pipefail
cd "$(dirname "$0")/.."
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build -j"$(nproc)" --target paarzeichen >/dev/null
build/paarzeichen beispiele/Beispiel.txt
if [ -f build/paarzeichen.log ]; then
  echo "--- build/paarzeichen.log ---"
  cat build/paarzeichen.log
fi
