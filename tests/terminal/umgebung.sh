# The set-up of the terminal tests (sourced): the program, a work folder,
# a tmux server of their own and the report of each check.
#
#   terminal_umgebung <name>   from the repository's root: the program in
#                              build/ (PAARZEICHEN_BAU names another build
#                              directory; built when it is missing) as
#                              $programm, a work folder $arbeit,
#                              the tmux server "paarzeichen-<name>-<pid>";
#                              both removed at exit (and $socket, if set)
#   tm <tmux arguments...>     tmux on that server
#   ok <text> / fehler <text> [details...]   one check's result; a failure
#                              sets $status to 1

terminal_umgebung() {
  local name=$1
  cd "$(dirname "${BASH_SOURCE[0]}")/../.."
  bau=${PAARZEICHEN_BAU:-build}
  if [ ! -x "$bau/paarzeichen" ]; then
    cmake -S . -B "$bau" -DCMAKE_BUILD_TYPE=Release >/dev/null
    cmake --build "$bau" --target paarzeichen -j"$(nproc)" >/dev/null
  fi
  programm=$(realpath "$bau/paarzeichen")

  if [ -z "${TERM:-}" ] || [ "$TERM" = dumb ]; then export TERM=xterm-256color; fi
  arbeit=$(realpath "$(mktemp -d "${TMPDIR:-/tmp}/paarzeichen-$name.XXXXXX")")
  server=paarzeichen-$name-$$
  socket=
  trap aufraeumen EXIT
  status=0
}

tm() { tmux -L "$server" -f /dev/null "$@"; }

aufraeumen() {
  tm kill-server >/dev/null 2>&1 || true
  [ -z "$socket" ] || rm -f "$socket"
  rm -rf "$arbeit"
}

ok() { echo "ok - $1"; }
fehler() {
  echo "FEHLER - $1"
  shift
  for z in "$@"; do echo "    $z"; done
  status=1
}
