#!/usr/bin/env bash
# The program in a real terminal under tmux (tests/terminal/terminal.sh).
set -euo pipefail
cd "$(dirname "$0")/.."
exec tests/terminal/terminal.sh "$@"
