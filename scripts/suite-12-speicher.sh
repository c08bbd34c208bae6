#!/usr/bin/env bash
# Memory on long lines (scripts/speicher.sh) at the sizes meant for CI: every
# kind of line within 64 MiB, its log byte for byte as the rule gives it.
# Takes the Linux build of suite-10 where it is there.
set -euo pipefail
cd "$(dirname "$0")/.."
if [ -z "${PAARZEICHEN:-}" ] && [ -x build/paarzeichen ]; then
  export PAARZEICHEN=build/paarzeichen
fi
SPEICHER_GROESSE=klein exec scripts/speicher.sh "$@"
