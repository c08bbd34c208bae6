#!/usr/bin/env bash
# Installs what the tests need, builds, and runs every test suite
# (scripts/suite-*.sh, in the order of their names).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
status=0
for suite in scripts/suite-*.sh; do
  echo "=== $suite ==="
  beginn=$SECONDS
  if ! "$suite"; then
    echo "*** $suite fehlgeschlagen"
    status=1
  fi
  echo "=== $suite: $((SECONDS - beginn)) s"
done
exit $status
