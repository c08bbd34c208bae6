#!/usr/bin/env bash
# Several pairs and nested pairs (-n) in the list form against the plain
# model of satz.py: random texts in every encoding, small files and files
# checked in pieces, on one processor, on two and on all; the wrong calls
# as usage errors. A program whose help names no --verschachtelt knows one
# pair only: then only the model of one pair runs against it.
#   tests/satz/satz.sh PROGRAMM
# The texts come from a seed, new each run unless SATZ_SEED says it; at
# the first difference its command line and the seed are printed and the
# files of that call stay. SATZ_OHNE_AUSZUG=1 leaves the excerpts out of
# the comparison.
set -uo pipefail
programm=$(readlink -f "$1")
hier=$(cd "$(dirname "$0")" && pwd)
command -v python3 >/dev/null || { echo "satz: python3 fehlt"; exit 2; }
seed=${SATZ_SEED:-$(od -An -N4 -tu4 /dev/urandom | tr -d ' ')}
ordner=$(mktemp -d "${TMPDIR:-/tmp}/paarzeichen-satz-XXXXXX")
export PAARZEICHEN_LOG="$ordner/nie.log"  # the list form writes no log
unset LANGUAGE LC_MESSAGES LANG
export LC_ALL=C.UTF-8

weise=()
if ! "$programm" --help 2>/dev/null | grep -q -- '--verschachtelt'; then
  echo "satz: $programm kennt nur ein Paar (kein --verschachtelt in --help): nur die Fälle eines Paars"
  weise=(--ein-paar)
fi
python3 "$hier/satz.py" "$programm" "$ordner" "$seed" ${weise[@]+"${weise[@]}"}
status=$?
if [ "$status" = 0 ]; then
  rm -rf "$ordner"
else
  echo "Die Dateien des Aufrufs bleiben in $ordner; noch einmal: SATZ_SEED=$seed $0 $1"
fi
exit "$status"
