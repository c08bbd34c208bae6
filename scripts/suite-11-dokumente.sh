#!/usr/bin/env bash
# The list form's documents by their readers: SARIF against the 2.1.0
# schema and by the SARIF multitool, checkstyle as XML
# (tests/liste/dokumente.sh; scripts/install-deps.sh brings the tools).
set -euo pipefail
cd "$(dirname "$0")/.."
. tests/suite-hilfen.sh
exec tests/liste/dokumente.sh "$bau/paarzeichen"
