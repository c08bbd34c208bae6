# What the shell suites share (sourced, from the repository's root):
#   bau             the build folder: PAARZEICHEN_BAU, else build/; the
#                   program there is built when it is missing
#   ergebnis NAME GRUND   one check's line, "ok" when GRUND is empty, else
#                   "FEHLER" with the reason, and $status set to 1
bau=${PAARZEICHEN_BAU:-build}
if [ ! -x "$bau/paarzeichen" ]; then
  cmake -S . -B "$bau" -DCMAKE_BUILD_TYPE=Release >/dev/null || exit 1
  cmake --build "$bau" --target paarzeichen -j"$(nproc)" >/dev/null || exit 1
fi

status=0
ergebnis() {
  if [ -z "$2" ]; then
    echo "ok      $1"
  else
    echo "FEHLER  $1: $2"
    status=1
  fi
}
