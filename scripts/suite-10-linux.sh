#!/usr/bin/env bash
# The Linux build: unit and end-to-end tests.
set -euo pipefail
cd "$(dirname "$0")/.."
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release -DPAARZEICHEN_TESTS=ON >/dev/null
cmake --build build -j"$(nproc)"
ctest --test-dir build --no-tests=error --output-on-failure -j"$(nproc)" </dev/null
