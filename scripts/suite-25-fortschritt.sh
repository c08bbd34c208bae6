#!/usr/bin/env bash
# The progress display in a real terminal under tmux (tests/terminal/fortschritt.sh).
set -euo pipefail
cd "$(dirname "$0")/.."
exec tests/terminal/fortschritt.sh "$@"
