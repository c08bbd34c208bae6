#!/usr/bin/env bash
# Runs every fuzz target for a bounded time (60 s each, about five minutes
# in all), starting from the committed seeds. Longer runs: scripts/fuzz.sh.
set -euo pipefail
cd "$(dirname "$0")/.."
exec scripts/fuzz.sh "${FUZZ_ZEIT:-60}"
