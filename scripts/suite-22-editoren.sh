#!/usr/bin/env bash
# The list form in vim, Emacs and pre-commit (tests/editoren/editoren.sh).
set -euo pipefail
cd "$(dirname "$0")/.."
exec tests/editoren/editoren.sh "$@"
