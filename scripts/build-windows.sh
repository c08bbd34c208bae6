#!/usr/bin/env bash
# Builds the 32-bit Windows program with MinGW-w64:
#   scripts/build-windows.sh [build folder]     (default: build-win)
# The program lands in <build folder>/Paarzeichen.exe.
set -euo pipefail
cd "$(dirname "$0")/.."
bau=${1:-build-win}
cmake -S . -B "$bau" -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-i686.cmake \
  -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$bau" -j"$(nproc)"
echo "Windows-Programm: $bau/Paarzeichen.exe"
