#!/usr/bin/env bash
# Faults injected for real, end to end: the program copied into a folder of
# its own (PAARZEICHEN_LOG puts its log beside it), run with standard output on a full
# device or a pipe without reader, a log that cannot be written, a file-size
# limit, a file under check that cannot be read, vanishes, shrinks or is
# rewritten in place while it is read, a sysfs file whose size is not its
# content's, limits of the address space and the threads, another run that
# replaces the log meanwhile, SIGKILL while the log is
# replaced, the question in a real terminal (tmux) ended by Ctrl+C, SIGTERM
# or resized, and hostile file and folder names.
#
#   tests/fehler/fehler.sh PROGRAMM
#
# Each case prints "ok" or "FEHLER" with the reason; the exit code is 1 when
# any case failed. The exit status the cases expect: 1 for findings in a
# saved log, 2 for every failure, 130/143 for a signal. Works as root (unprivileged cases run as uid 65534 via
# setpriv) and as an ordinary user.
set -uo pipefail

programm=$(readlink -f "${1:?Aufruf: fehler.sh PROGRAMM}")
[ -x "$programm" ] || { echo "kein Programm: $programm" >&2; exit 2; }

arbeit=$(mktemp -d /tmp/paarzeichen-fehler.XXXXXX)
chmod 755 "$arbeit"
tmuxname="paarzeichen-fehler-$$"
aufraeumen() {
  tmux -L "$tmuxname" kill-server 2>/dev/null
  chattr -R -i "$arbeit" 2>/dev/null
  rm -rf "$arbeit"
}
trap aufraeumen EXIT

# Sanitizer builds: a report ends the program with an exit code of its own;
# the shim below is loaded before the sanitizer runtime.
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1:halt_on_error=1:exitcode=99}:verify_asan_link_order=0"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-halt_on_error=1:print_stacktrace=1:exitcode=98}"
export LC_ALL=C.UTF-8
# Every run starts in its program's folder: the log goes there, and the
# question names it with that folder's path.
export PAARZEICHEN_LOG=paarzeichen.log

fehler=0
ergebnis() {  # name, reason ("" = passed)
  if [ -z "$2" ]; then
    echo "ok      $1"
  else
    echo "FEHLER  $1: $2"
    fehler=1
  fi
}

# A new folder with a copy of the program, in $d.
nr=0
d=
ordner() {  # [name of the folder]
  nr=$((nr + 1))
  d="$arbeit/$nr${1:+/$1}"
  mkdir -p "$d"
  chmod 755 "$arbeit/$nr" "$d"
  cp "$programm" "$d/paarzeichen"
}

# Files under check.
befunde_text='a < b <
>> x
'
zeilen_mit_befund() {  # count -> one finding per line
  local i
  for ((i = 0; i < $1; i++)); do printf '>\n'; done
}

# Runs the program with standard input closed and a time limit; output in
# $d/aus and $d/err, exit code in rc. A hang gives 124.
rc=0
lauf() {  # folder, arguments...
  local d=$1
  shift
  (cd "$d" && exec timeout -k 5 60 "$d/paarzeichen" "$@" >"$d/aus" 2>"$d/err" <&-)
  rc=$?
}

hat_zeile() { grep -qxF -- "$2" "$1"; }

lade_meldung() { printf 'Es trat ein Fehler beim Laden der Indatei "%s" auf!' "$1"; }
speicher_meldung() { printf 'Es trat ein Fehler beim Speichern der Logdatei "%s" auf!' "$1"; }

# Runs a command as an unprivileged user when we are root, else as we are.
unprivilegiert() {
  if [ "$(id -u)" -eq 0 ]; then
    setpriv --reuid=65534 --regid=65534 --clear-groups -- "$@"
  else
    "$@"
  fi
}

# ---------------------------------------------------------------- output

# Standard output on a full device: the failure escapes every handler. The
# header is passed on before the check, so the run ends there and the old
# log stays as it was.
for fall in ohne_argumente befunde ok; do
  ordner
  printf '%s' "$befunde_text" >"$d/befunde.txt"
  printf 'a < b >\n' >"$d/ok.txt"
  printf 'alt\r\n' >"$d/paarzeichen.log"
  case $fall in
    ohne_argumente) args=() ;;
    befunde) args=(befunde.txt) ;;
    ok) args=(ok.txt) ;;
  esac
  (cd "$d" && exec timeout -k 5 60 "$d/paarzeichen" "${args[@]}" >/dev/full 2>"$d/err" <&-)
  rc=$?
  grund=""
  [ "$rc" -eq 2 ] || grund="Exit-Code $rc statt 2"
  hat_zeile "$d/err" "EInOutError: Auf dem Gerät ist kein Speicherplatz mehr verfügbar" ||
    grund="$grund; Standardfehler: $(head -c 300 "$d/err")"
  [ "$(cat "$d/paarzeichen.log")" = $'alt\r' ] || grund="$grund; alte Logdatei verändert"
  ergebnis "Ausgabe nach /dev/full ($fall)" "${grund#; }"
done

# Standard output a pipe whose reader has gone before the first write.
for fall in ohne_argumente befunde; do
  ordner
  printf '%s' "$befunde_text" >"$d/befunde.txt"
  printf 'alt\r\n' >"$d/paarzeichen.log"
  args=()
  [ $fall = befunde ] && args=(befunde.txt)
  weg="$d/leser-weg"
  {
    while [ ! -e "$weg" ]; do sleep 0.02; done
    cd "$d" && exec timeout -k 5 60 "$d/paarzeichen" "${args[@]}" 2>"$d/err" <&-
  } | { exec 0<&-; : >"$weg"; }
  rc=${PIPESTATUS[0]}
  grund=""
  [ "$rc" -eq 2 ] || grund="Exit-Code $rc statt 2"
  hat_zeile "$d/err" "EInOutError: Die Pipe wurde beendet" ||
    grund="$grund; Standardfehler: $(head -c 300 "$d/err")"
  [ "$(cat "$d/paarzeichen.log")" = $'alt\r' ] || grund="$grund; alte Logdatei verändert"
  ergebnis "Ausgabe in geschlossene Pipe ($fall)" "${grund#; }"
done

# ---------------------------------------------------------------- log file

pruefe_speicherfehler() {  # case name, folder, extra reason
  local d=$2 grund=$3
  [ "$rc" -eq 2 ] || grund="$grund; Exit-Code $rc statt 2"
  [ -s "$d/err" ] && grund="$grund; Standardfehler: $(head -c 300 "$d/err")"
  hat_zeile "$d/aus" 'Die Datei "befunde.txt" ist fehlerhaft!' || grund="$grund; kein Urteil"
  hat_zeile "$d/aus" "$(speicher_meldung "$d/paarzeichen.log")" || grund="$grund; keine Speichermeldung"
  grep -qF '(J/N)?' "$d/aus" && grund="$grund; Frage trotz Speicherfehler"
  ergebnis "$1" "${grund#; }"
}

# The log path is a directory.
ordner
printf '%s' "$befunde_text" >"$d/befunde.txt"
mkdir "$d/paarzeichen.log"
lauf "$d" befunde.txt
grund=""
[ -d "$d/paarzeichen.log" ] && [ -z "$(ls -A "$d/paarzeichen.log")" ] || grund="Ordner verändert"
pruefe_speicherfehler "Logdatei ist ein Ordner" "$d" "$grund"

# The folder of the log (the program's) is not writable.
ordner
printf '%s' "$befunde_text" >"$d/befunde.txt"
chmod 555 "$d"
(cd "$d" && unprivilegiert timeout -k 5 60 "$d/paarzeichen" befunde.txt >"$arbeit/aus.$nr" 2>"$arbeit/err.$nr" <&-)
rc=$?
chmod 755 "$d"
mv "$arbeit/aus.$nr" "$d/aus"
mv "$arbeit/err.$nr" "$d/err"
grund=""
[ -e "$d/paarzeichen.log" ] && grund="Logdatei doch angelegt"
pruefe_speicherfehler "Ordner der Logdatei nicht beschreibbar" "$d" "$grund"

# An existing log that may not be changed (immutable), where chattr works.
ordner
printf '%s' "$befunde_text" >"$d/befunde.txt"
printf 'alt\r\n' >"$d/paarzeichen.log"
if [ "$(id -u)" -eq 0 ] && chattr +i "$d/paarzeichen.log" 2>/dev/null; then
  lauf "$d" befunde.txt
  chattr -i "$d/paarzeichen.log"
  grund=""
  [ "$(cat "$d/paarzeichen.log")" = $'alt\r' ] || grund="alte Logdatei verändert"
  pruefe_speicherfehler "Logdatei unveränderlich (chattr +i)" "$d" "$grund"
else
  echo "--      Logdatei unveränderlich: chattr wirkt hier nicht, übersprungen"
fi

# The disk fills while the log is written: a file-size limit; the program
# ignores SIGXFSZ, the write fails, the partial file stays. With 5.000
# findings the log is written at the end; with 200.000 (12 MB) it is
# written into a temporary file beside it while the check runs, which
# becomes the log.
platte_voll() {  # findings, limit in KiB, name
  local zeilen=$1 kib=$2 voll rc grund groesse
  ordner
  voll=$d
  zeilen_mit_befund "$zeilen" >"$voll/viele.txt"
  lauf "$voll" viele.txt
  ordner
  cp "$voll/viele.txt" "$d/viele.txt"
  (cd "$d" && ulimit -f "$kib" && exec timeout -k 5 60 "$d/paarzeichen" viele.txt >"$d/aus" 2>"$d/err" <&-)
  rc=$?
  grund=""
  [ "$(stat -c %s "$voll/paarzeichen.log")" -gt $((kib * 1024)) ] || grund="Vergleichslog zu klein"
  groesse=$(stat -c %s "$d/paarzeichen.log" 2>/dev/null || echo 0)
  [ "$groesse" -gt 0 ] && [ "$groesse" -le $((kib * 1024)) ] || grund="$grund; Teildatei hat $groesse Bytes"
  cmp -s -n "$groesse" "$d/paarzeichen.log" "$voll/paarzeichen.log" || grund="$grund; Teildatei ist kein Anfang des Logs"
  [ "$(ls -A "$d" | sort | tr '\n' ' ')" = "aus err paarzeichen paarzeichen.log viele.txt " ] ||
    grund="$grund; im Ordner: $(ls -A "$d" | tr '\n' ' ')"
  [ "$rc" -eq 2 ] || grund="$grund; Exit-Code $rc statt 2"
  [ -s "$d/err" ] && grund="$grund; Standardfehler: $(head -c 300 "$d/err")"
  hat_zeile "$d/aus" "$(speicher_meldung "$d/paarzeichen.log")" || grund="$grund; keine Speichermeldung"
  ergebnis "$3 (RLIMIT_FSIZE $kib KiB, $groesse Bytes bleiben)" "${grund#; }"
}
platte_voll 5000 64 "Platte voll beim Schreiben des Logs"
platte_voll 200000 1024 "Platte voll beim Schreiben eines großen Logs während der Prüfung"

# The same with one line of 400.000 ">": each excerpt is the whole line, so
# the log would grow to 160 GB. Once the disk is full no more lines are made:
# the check ends within seconds, with the save failure.
ordner
head -c 400000 /dev/zero | tr '\0' '>' >"$d/pfeile.txt"
beginn=$(date +%s)
(cd "$d" && ulimit -f 1024 && exec timeout -k 5 60 "$d/paarzeichen" pfeile.txt >"$d/aus" 2>"$d/err" <&-)
rc=$?
dauer=$(($(date +%s) - beginn))
grund=""
groesse=$(stat -c %s "$d/paarzeichen.log" 2>/dev/null || echo 0)
[ "$groesse" -gt 0 ] && [ "$groesse" -le $((1024 * 1024)) ] || grund="Teildatei hat $groesse Bytes"
[ "$rc" -eq 2 ] || grund="$grund; Exit-Code $rc statt 2"
[ "$dauer" -le 20 ] || grund="$grund; $dauer s"
hat_zeile "$d/aus" "$(speicher_meldung "$d/paarzeichen.log")" || grund="$grund; keine Speichermeldung"
ergebnis "Platte voll bei einer Zeile aus 400.000 \">\" ($dauer s)" "${grund#; }"

# ---------------------------------------------------------------- the file under check

# A hook for the moment between the existence check and the reading: an
# LD_PRELOAD library that removes a file named "verschwindet*" when it is
# opened, and halves a file named "schrumpft*" at its first read. A file
# named "umgeschrieben*" stops the process (SIGSTOP, its pid in the file
# HALT_DATEI names) once 1 MiB of it is read, by read or at an offset. With
# FLOCK_ERSETZT set, the first lock on a file named "paarzeichen.log" is
# taken only after that file was replaced by the one the variable names, as
# another run puts its new log in place; with FLOCK_SPERRT that run holds
# the new log locked, as one that writes it in place.
cat >"$arbeit/haken.cpp" <<'EOF'
#include <dlfcn.h>
#include <fcntl.h>
#include <stdarg.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/file.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>
#include <atomic>
#include <string>

namespace {
int gFd = -1;
std::string gPfad;
bool gGekuerzt = false;
int gHaltFd = -1;
std::atomic<bool> gGehalten{false};
off_t gGelesen = 0;

bool Name(const char* pfad, const char* anfang) {
  const char* s = strrchr(pfad, '/');
  s = s ? s + 1 : pfad;
  return strncmp(s, anfang, strlen(anfang)) == 0;
}

template <class F>
int Oeffne(const char* symbol, const char* pfad, F&& rufe) {
  if (Name(pfad, "verschwindet")) unlink(pfad);
  int fd = rufe(reinterpret_cast<void*>(dlsym(RTLD_NEXT, symbol)));
  if (fd >= 0 && Name(pfad, "schrumpft")) {
    gFd = fd;
    gPfad = pfad;
  }
  if (fd >= 0 && Name(pfad, "umgeschrieben")) gHaltFd = fd;
  return fd;
}

// Stops the process once, from whichever thread reads 1 MiB in first.
void Halt(int fd, off_t bis) {
  if (fd != gHaltFd || bis < (1 << 20) || gGehalten.exchange(true)) return;
  if (const char* datei = getenv("HALT_DATEI")) {
    FILE* f = fopen(datei, "w");
    if (f) {
      fprintf(f, "%d\n", getpid());
      fclose(f);
    }
  }
  raise(SIGSTOP);
}

void VorDemLesen(int fd) {
  if (fd != gFd || gGekuerzt) return;
  gGekuerzt = true;
  struct stat st;
  if (stat(gPfad.c_str(), &st) == 0) truncate(gPfad.c_str(), st.st_size / 2);
}
}  // namespace

#define OEFFNE(name)                                                              \
  extern "C" int name(const char* pfad, int flags, ...) {                         \
    va_list a;                                                                    \
    va_start(a, flags);                                                           \
    mode_t m = va_arg(a, mode_t);                                                 \
    va_end(a);                                                                    \
    return Oeffne(#name, pfad, [&](void* f) {                                     \
      return reinterpret_cast<int (*)(const char*, int, ...)>(f)(pfad, flags, m); \
    });                                                                           \
  }
OEFFNE(open)
OEFFNE(open64)

#define OEFFNEAT(name)                                                                 \
  extern "C" int name(int dir, const char* pfad, int flags, ...) {                     \
    va_list a;                                                                         \
    va_start(a, flags);                                                                \
    mode_t m = va_arg(a, mode_t);                                                      \
    va_end(a);                                                                         \
    return Oeffne(#name, pfad, [&](void* f) {                                          \
      return reinterpret_cast<int (*)(int, const char*, int, ...)>(f)(dir, pfad, flags, m); \
    });                                                                                \
  }
OEFFNEAT(openat)
OEFFNEAT(openat64)

extern "C" int __open_2(const char* pfad, int flags) { return open(pfad, flags, 0); }
extern "C" int __open64_2(const char* pfad, int flags) { return open(pfad, flags, 0); }

extern "C" ssize_t read(int fd, void* p, size_t n) {
  VorDemLesen(fd);
  Halt(fd, gGelesen);
  static auto echt = reinterpret_cast<ssize_t (*)(int, void*, size_t)>(dlsym(RTLD_NEXT, "read"));
  const ssize_t k = echt(fd, p, n);
  if (fd == gHaltFd && k > 0) gGelesen += k;
  return k;
}
#define PREAD(name)                                                                           \
  extern "C" ssize_t name(int fd, void* p, size_t n, off_t ab) {                              \
    Halt(fd, ab);                                                                             \
    static auto echt =                                                                        \
        reinterpret_cast<ssize_t (*)(int, void*, size_t, off_t)>(dlsym(RTLD_NEXT, #name));    \
    return echt(fd, p, n, ab);                                                                \
  }
PREAD(pread)
PREAD(pread64)
extern "C" ssize_t __read_chk(int fd, void* p, size_t n, size_t) { return read(fd, p, n); }

extern "C" int flock(int fd, int op) {
  static auto echt = reinterpret_cast<int (*)(int, int)>(dlsym(RTLD_NEXT, "flock"));
  static bool ersetzt = false;
  const char* ersatz = getenv("FLOCK_ERSETZT");
  char ziel[4096];
  std::string fdpfad = "/proc/self/fd/" + std::to_string(fd);
  ssize_t n = ersatz && !ersetzt ? readlink(fdpfad.c_str(), ziel, sizeof ziel - 1) : -1;
  if (n > 0) {
    ziel[n] = 0;
    const char* s = strrchr(ziel, '/');
    if (s && strcmp(s + 1, "paarzeichen.log") == 0 && rename(ersatz, ziel) == 0) {
      ersetzt = true;
      const char* sperrt = getenv("FLOCK_SPERRT");
      if (sperrt && *sperrt) echt(open(ziel, O_RDONLY), LOCK_EX);  // held to the end
    }
  }
  return echt(fd, op);
}
EOF
haken="$arbeit/haken.so"
if ! c++ -std=c++17 -shared -fPIC -O1 -o "$haken" "$arbeit/haken.cpp" -ldl 2>"$arbeit/haken.err"; then
  ergebnis "Haken-Bibliothek übersetzen" "$(head -c 500 "$arbeit/haken.err")"
fi

pruefe_ladefehler() {  # case name, folder, shown name, extra reason
  local d=$2 grund=$4
  [ "$rc" -eq 2 ] || grund="$grund; Exit-Code $rc statt 2"
  [ -s "$d/err" ] && grund="$grund; Standardfehler: $(head -c 300 "$d/err")"
  hat_zeile "$d/aus" "$(lade_meldung "$3")" || grund="$grund; keine Lademeldung"
  grep -qF 'Prüfe Datei' "$d/aus" && grund="$grund; Prüfzeile trotz Ladefehler"
  [ "$(cat "$d/paarzeichen.log")" = "alt" ] || grund="$grund; alte Logdatei verändert"
  ergebnis "$1" "${grund#; }"
}

# Not readable for the user (as root: run as an unprivileged user).
ordner
printf '%s' "$befunde_text" >"$d/geheim.txt"
chmod 000 "$d/geheim.txt"
printf 'alt' >"$d/paarzeichen.log"
chmod 666 "$d/paarzeichen.log"
[ "$(id -u)" -eq 0 ] && chown 65534:65534 "$d"
(cd "$d" && unprivilegiert timeout -k 5 60 "$d/paarzeichen" geheim.txt >"$arbeit/aus.$nr" 2>"$arbeit/err.$nr" <&-)
rc=$?
mv "$arbeit/aus.$nr" "$d/aus"
mv "$arbeit/err.$nr" "$d/err"
pruefe_ladefehler "Indatei nicht lesbar" "$d" geheim.txt ""

# Vanishes between the existence check and the opening.
ordner
printf '%s' "$befunde_text" >"$d/verschwindet.txt"
printf 'alt' >"$d/paarzeichen.log"
(cd "$d" && LD_PRELOAD="$haken" exec timeout -k 5 60 "$d/paarzeichen" verschwindet.txt >"$d/aus" 2>"$d/err" <&-)
rc=$?
grund=""
[ -e "$d/verschwindet.txt" ] && grund="der Haken hat nicht gewirkt"
pruefe_ladefehler "Indatei verschwindet vor dem Öffnen" "$d" verschwindet.txt "$grund"

# Shrinks while it is read (large enough to need more than one read).
ordner
zeilen_mit_befund 300000 >"$d/schrumpft.txt"
printf 'alt' >"$d/paarzeichen.log"
vorher=$(stat -c %s "$d/schrumpft.txt")
(cd "$d" && LD_PRELOAD="$haken" exec timeout -k 5 60 "$d/paarzeichen" schrumpft.txt >"$d/aus" 2>"$d/err" <&-)
rc=$?
grund=""
[ "$(stat -c %s "$d/schrumpft.txt")" -lt "$vorher" ] || grund="der Haken hat nicht gewirkt"
pruefe_ladefehler "Indatei schrumpft beim Lesen" "$d" schrumpft.txt "$grund"

# Rewritten in place while it is read, with the same size: the run is
# stopped once 1 MiB is read (the hook), "<" and ">" are swapped, the run
# goes on. Its modification time (set into the past before) tells it; no
# log of findings from both contents. In one go (one CPU) and in pieces.
cpu0=$(taskset -pc $$ 2>/dev/null | sed 's/.*: //; s/[,-].*//')
cpus=$(nproc)
for weg in ein_gang stuecke; do
  if [ $weg = stuecke ] && [ "$cpus" -lt 2 ]; then
    echo "--      Indatei umgeschrieben (Stücke): eine CPU, übersprungen"
    continue
  fi
  ordner
  yes 'a < b >' | head -c $((8 << 20)) >"$d/umgeschrieben.txt"
  touch -d '2020-01-01 00:00:00' "$d/umgeschrieben.txt"
  printf 'alt' >"$d/paarzeichen.log"
  eine=()
  [ $weg = ein_gang ] && eine=(taskset -c "$cpu0")
  (cd "$d" && HALT_DATEI="$d/halt" LD_PRELOAD="$haken" \
    exec timeout -k 5 60 "${eine[@]}" "$d/paarzeichen" umgeschrieben.txt >"$d/aus" 2>"$d/err" <&-) &
  laeufer=$!
  grund="der Haken hat nicht gewirkt"
  for ((i = 0; i < 500; i++)); do
    p=$(cat "$d/halt" 2>/dev/null)
    if [ -n "$p" ] && [ "$(awk '{ print $3 }' "/proc/$p/stat" 2>/dev/null)" = T ]; then
      tr '<>' '><' <"$d/umgeschrieben.txt" >"$d/neu"
      cat "$d/neu" 1<>"$d/umgeschrieben.txt"
      kill -CONT "$p"
      grund=""
      break
    fi
    sleep 0.02
  done
  wait "$laeufer"
  rc=$?
  cmp -s "$d/neu" "$d/umgeschrieben.txt" || grund="$grund; nicht umgeschrieben"
  rm -f "$d/neu" "$d/halt"
  pruefe_ladefehler "Indatei umgeschrieben beim Lesen, gleiche Größe ($weg)" "$d" umgeschrieben.txt "$grund"
done

# What leaves the content of the open file alone is no change: a chmod, a
# new link, an unlink, another file renamed over its name, each done while
# the run is stopped (the hook, after 1 MiB). Interactive and list form, in
# one go and in pieces: status 1, and the log or the lines of a run without
# it. An append in that pause still is a change (status 2).
angehalten() {  # folder, action (run in the folder while the run is stopped), arguments...
  local d=$1 aktion=$2 i p
  shift 2
  (cd "$d" && HALT_DATEI="$d/halt" LD_PRELOAD="$haken" \
    exec timeout -k 5 60 "${eine[@]}" "$d/paarzeichen" "$@" >"$d/aus" 2>"$d/err" <&-) &
  local laeufer=$!
  gewirkt=""
  for ((i = 0; i < 500; i++)); do
    p=$(cat "$d/halt" 2>/dev/null)
    if [ -n "$p" ] && [ "$(awk '{ print $3 }' "/proc/$p/stat" 2>/dev/null)" = T ]; then
      (cd "$d" && eval "$aktion")
      kill -CONT "$p"
      gewirkt=1
      break
    fi
    sleep 0.02
  done
  wait "$laeufer"
  rc=$?
  rm -f "$d/halt"
}
for weg in ein_gang stuecke; do
  if [ $weg = stuecke ] && [ "$cpus" -lt 2 ]; then
    echo "--      Metadaten beim Lesen geändert (Stücke): eine CPU, übersprungen"
    continue
  fi
  eine=()
  [ $weg = ein_gang ] && eine=(taskset -c "$cpu0")
  for form in frage liste; do
    argumente=(umgeschrieben.txt)
    [ $form = liste ] && argumente=(-f gnu umgeschrieben.txt)
    for aktion in "chmod 600 umgeschrieben.txt" "ln umgeschrieben.txt verweis.txt" \
                  "rm umgeschrieben.txt" "printf x > andere.txt && mv andere.txt umgeschrieben.txt" \
                  "printf '<' >> umgeschrieben.txt"; do
      ordner
      { yes 'a < b >' | head -c $((8 << 20)); printf '> c\n'; } >"$d/umgeschrieben.txt"
      touch -d '2020-01-01 00:00:00' "$d/umgeschrieben.txt"
      (cd "$d" && exec timeout -k 5 60 "${eine[@]}" "$d/paarzeichen" "${argumente[@]}" \
        >"$d/aus.vorher" 2>&1 <&-)
      [ -e "$d/paarzeichen.log" ] && mv "$d/paarzeichen.log" "$d/log.vorher"
      angehalten "$d" "$aktion" "${argumente[@]}"
      grund=""
      [ -n "$gewirkt" ] || grund="der Haken hat nicht gewirkt"
      if [[ $aktion == *'>>'* ]]; then
        [ "$rc" -eq 2 ] || grund="$grund; Exit-Code $rc statt 2"
        if [ $form = liste ]; then
          grep -qF 'umgeschrieben.txt: Die Datei wurde während des Lesens verändert' "$d/err" ||
            grund="$grund; keine Meldung: $(head -c 300 "$d/err")"
        else
          hat_zeile "$d/aus" "$(lade_meldung umgeschrieben.txt)" || grund="$grund; keine Lademeldung"
        fi
      else
        [ "$rc" -eq 1 ] || grund="$grund; Exit-Code $rc statt 1: $(head -c 300 "$d/err")"
        [ -s "$d/err" ] && grund="$grund; Standardfehler: $(head -c 300 "$d/err")"
        if [ $form = liste ]; then
          cmp -s "$d/aus" "$d/aus.vorher" || grund="$grund; Ausgabe anders als ohne Änderung"
        else
          cmp -s "$d/paarzeichen.log" "$d/log.vorher" || grund="$grund; Log anders als ohne Änderung"
        fi
      fi
      ergebnis "Indatei beim Lesen: $aktion ($form, $weg)" "${grund#; }"
    done
  done
done

# A document of the list form stays whole when its file changes while it is
# read: the findings before, the file's error, then the document's end.
for form in sarif checkstyle; do
  ordner
  { printf '> a\n'; yes 'a < b >' | head -c $((8 << 20)); printf '> c\n'; } >"$d/umgeschrieben.txt"
  eine=()
  angehalten "$d" "printf '<' >> umgeschrieben.txt" -f "$form" umgeschrieben.txt
  grund=""
  [ -n "$gewirkt" ] || grund="der Haken hat nicht gewirkt"
  [ "$rc" -eq 2 ] || grund="$grund; Exit-Code $rc statt 2"
  grep -qF 'umgeschrieben.txt: Die Datei wurde während des Lesens verändert' "$d/err" ||
    grund="$grund; keine Meldung: $(head -c 300 "$d/err")"
  aus=$(/usr/bin/python3 - "$form" "$d/aus" <<'PY'
import json, sys, xml.etree.ElementTree as ET
form, datei = sys.argv[1:3]
try:
    if form == "sarif":
        a = json.load(open(datei, encoding="utf-8"))["runs"][0]["invocations"][0]
        ok = not a["executionSuccessful"] and len(a["toolExecutionNotifications"]) == 1
    else:
        ok = any(e.get("source") == "paarzeichen.datei" for e in ET.parse(datei).iter("error"))
    print("" if ok else "der Fehler fehlt im Dokument")
except Exception as e:
    print(f"kein ganzes Dokument: {e}")
PY
)
  ergebnis "Indatei beim Lesen verändert, das Dokument ganz ($form)" "${grund#; }${aus:+; $aus}"
done

# A file of the system's own whose size is not its content's (sysfs: 4096
# for a line): read to its end and checked like a copy of its content.
sysdatei=
for f in /sys/kernel/mm/transparent_hugepage/enabled /sys/devices/system/cpu/online /sys/power/state; do
  if [ -r "$f" ] && [ "$(stat -c %s "$f")" -gt "$(wc -c <"$f")" ]; then
    sysdatei=$f
    break
  fi
done
if [ -n "$sysdatei" ]; then
  ordner
  cat "$sysdatei" >"$d/kopie.txt"
  lauf "$d" kopie.txt
  rc_kopie=$rc
  mv "$d/aus" "$d/aus.kopie"
  [ -e "$d/paarzeichen.log" ] && mv "$d/paarzeichen.log" "$d/log.kopie"
  lauf "$d" "$sysdatei"
  grund=""
  [ "$rc" -eq "$rc_kopie" ] || grund="Exit-Code $rc statt $rc_kopie"
  [ "$rc" -eq 2 ] && grund="$grund; $(tail -n 1 "$d/aus")"
  [ -s "$d/err" ] && grund="$grund; Standardfehler: $(head -c 300 "$d/err")"
  hat_zeile "$d/aus" "$(tail -n 1 "$d/aus.kopie" | sed "s|kopie.txt|$sysdatei|")" ||
    grund="$grund; Urteil: $(tail -n 1 "$d/aus")"
  if [ -e "$d/log.kopie" ]; then
    cmp -s "$d/paarzeichen.log" "$d/log.kopie" || grund="$grund; Log anders als das der Kopie"
  fi
  ergebnis "Systemdatei mit falscher Größe ($sysdatei, $(stat -c %s "$sysdatei") statt $(wc -c <"$sysdatei") Bytes)" "${grund#; }"
else
  echo "--      Systemdatei mit falscher Größe: keine gefunden, übersprungen"
fi

# ---------------------------------------------------------------- limits

# Under a limit of the address space and of the threads (RLIMIT_NPROC, which
# binds only an unprivileged user) the check goes on with fewer threads, down
# to the check in one go and a log written without a thread of its own:
# console, exit status and log as those of the run on one CPU under the same
# limit, which must be able to check the file. A file without findings of
# 16 MiB, one of 4.2 MB with 420.000 findings (a log of 26 MB).
grenzdateien=$arbeit/grenzen
mkdir "$grenzdateien"
yes 'abc def' | head -c $((16 << 20)) >"$grenzdateien/ok.txt"
yes 'abc > def' | head -n 420000 >"$grenzdateien/befunde.txt"
chmod 644 "$grenzdateien"/*.txt
unter_grenze() {  # case name, file, prlimit options...
  local name=$1 datei=$2 grund="" k
  shift 2
  if [ "$cpus" -lt 2 ]; then
    echo "--      $name: eine CPU, übersprungen"
    return
  fi
  ordner
  [ "$(id -u)" -eq 0 ] && chown 65534:65534 "$d"
  for k in eine alle; do
    eine=()
    [ $k = eine ] && eine=(taskset -c "$cpu0")
    rm -f "$d/paarzeichen.log"
    (cd "$d" && ASAN_OPTIONS=$ASAN_OPTIONS:detect_leaks=0 unprivilegiert timeout -k 5 120 \
      prlimit "$@" "${eine[@]}" "$d/paarzeichen" "$grenzdateien/$datei" \
      >"$arbeit/aus.$nr.$k" 2>"$arbeit/err.$nr.$k" <&-)
    echo $? >"$arbeit/rc.$nr.$k"
    [ -e "$d/paarzeichen.log" ] && mv "$d/paarzeichen.log" "$arbeit/log.$nr.$k"
    [ -s "$arbeit/err.$nr.$k" ] && grund="$grund; Standardfehler ($k): $(head -c 300 "$arbeit/err.$nr.$k")"
  done
  local rc_eine rc_alle
  rc_eine=$(cat "$arbeit/rc.$nr.eine")
  rc_alle=$(cat "$arbeit/rc.$nr.alle")
  [ "$rc_eine" -le 1 ] || grund="$grund; auf einer CPU Exit-Code $rc_eine: $(tail -n 1 "$arbeit/aus.$nr.eine")"
  [ "$rc_alle" = "$rc_eine" ] || grund="$grund; Exit-Code $rc_alle statt $rc_eine: $(tail -n 1 "$arbeit/aus.$nr.alle")"
  cmp -s "$arbeit/aus.$nr.eine" "$arbeit/aus.$nr.alle" || grund="$grund; Ausgabe anders als auf einer CPU"
  if [ -e "$arbeit/log.$nr.eine" ] || [ -e "$arbeit/log.$nr.alle" ]; then
    cmp -s "$arbeit/log.$nr.eine" "$arbeit/log.$nr.alle" 2>/dev/null || grund="$grund; Log anders als auf einer CPU"
  fi
  ergebnis "$name" "${grund#; }"
}
# A sanitizer's shadow memory does not fit any such limit of the address
# space, and LeakSanitizer needs a thread of its own at the end.
saniert=
grep -qa __asan_init "$programm" && saniert=1
for datei in ok.txt befunde.txt; do
  if [ -n "$saniert" ]; then
    echo "--      Adressraum 44 MiB ($datei): Sanitizer-Build, übersprungen"
  else
    unter_grenze "Adressraum 44 MiB ($datei, $cpus CPUs gegen eine)" "$datei" --as=$((44 << 20))
  fi
  for n in 1 2 3; do
    unter_grenze "RLIMIT_NPROC $n ($datei, $cpus CPUs gegen eine)" "$datei" --nproc=$n
  done
done

# ---------------------------------------------------------------- another run meanwhile

# The log of befunde.txt, for comparison.
ordner
printf '%s' "$befunde_text" >"$d/befunde.txt"
lauf "$d" befunde.txt
befunde_log="$d/paarzeichen.log"

# Another run puts its log in place between this run's opening of the old
# log and its lock. Written over where it lies (the old log has a second
# name): the file now at the log's path is opened again and gets the log,
# the old file keeps what it had. Replaced (a plain old log) while the other
# run holds its log locked: that lock is kept to, the save message.
for fall in zweiter_name gesperrt; do
  ordner
  printf '%s' "$befunde_text" >"$d/befunde.txt"
  printf 'alt' >"$d/paarzeichen.log"
  printf 'fremd' >"$d/fremd"
  sperrt=
  if [ $fall = zweiter_name ]; then
    ln "$d/paarzeichen.log" "$d/zweiter.log"
  else
    sperrt=1
  fi
  (cd "$d" && FLOCK_ERSETZT="$d/fremd" FLOCK_SPERRT=$sperrt LD_PRELOAD="$haken" \
    exec timeout -k 5 60 "$d/paarzeichen" befunde.txt >"$d/aus" 2>"$d/err" <&-)
  rc=$?
  grund=""
  [ -e "$d/fremd" ] && grund="der Haken hat nicht gewirkt"
  if [ $fall = zweiter_name ]; then
    [ "$rc" -eq 1 ] || grund="$grund; Exit-Code $rc statt 1"
    cmp -s "$d/paarzeichen.log" "$befunde_log" || grund="$grund; Logdatei: $(head -c 100 "$d/paarzeichen.log")"
    [ "$(cat "$d/zweiter.log")" = alt ] || grund="$grund; in die ersetzte Datei geschrieben"
    grep -qF '(J/N)?' "$d/aus" || grund="$grund; keine Frage"
    ergebnis "Anderer Lauf ersetzt den Log vor der Sperre: neu geöffnet" "${grund#; }"
  else
    [ "$(cat "$d/paarzeichen.log")" = fremd ] || grund="$grund; Log des anderen Laufs ersetzt"
    pruefe_speicherfehler "Anderer Lauf ersetzt den Log vor der Sperre und hält ihn gesperrt" "$d" "$grund"
  fi
done

# ---------------------------------------------------------------- kills

# New logs that runs ended by a kill left beside the log under their own
# name go with the next run that writes the log: those of processes that no
# longer exist; those of a running process and other names stay.
ordner
printf '%s' "$befunde_text" >"$d/befunde.txt"
printf 'alt' >"$d/paarzeichen.log"
sleep 60 &
lebt=$!
tot=$(sh -c 'echo $$')
rest_tot=".paarzeichen.log.$tot.0"
bleiben=(".paarzeichen.log.$lebt.0" ".paarzeichen.log.$tot" ".paarzeichen.log.$tot.x" ".anderes.log.$tot.0")
for n in "$rest_tot" ".paarzeichen.log.$tot.17" "${bleiben[@]}"; do printf 'rest' >"$d/$n"; done
lauf "$d" befunde.txt
kill "$lebt"
wait "$lebt" 2>/dev/null
grund=""
[ "$rc" -eq 1 ] || grund="Exit-Code $rc statt 1"
cmp -s "$d/paarzeichen.log" "$befunde_log" || grund="$grund; Logdatei falsch"
for n in "$rest_tot" ".paarzeichen.log.$tot.17"; do [ -e "$d/$n" ] && grund="$grund; $n bleibt"; done
for n in "${bleiben[@]}"; do [ -e "$d/$n" ] || grund="$grund; $n entfernt"; done
ergebnis "Reste beendeter Läufe werden entfernt" "${grund#; }"

# SIGKILL at random moments while a new log replaces an old one, for a log
# held in memory and one written beside the log during the check: each time
# the old log is whole or the new one complete. A kill between naming the
# new log and putting it in place leaves it under its own name; the next
# run removes it, and after a last complete run nothing else is left.
abbrechen() {  # findings, kills, name
  local zeilen=$1 anzahl=$2 referenz beginn dauer i warte alt=0 neu=0 reste=0 grund="" n
  ordner
  referenz=$d
  zeilen_mit_befund "$zeilen" >"$referenz/viele.txt"
  beginn=$(date +%s%N)
  lauf "$referenz" viele.txt
  dauer=$((($(date +%s%N) - beginn) / 1000))  # microseconds
  ordner
  cp "$referenz/viele.txt" "$d/viele.txt"
  zeilen_mit_befund 500 | sed 's/>/</' >"$d/alt.log"
  for ((i = 0; i < anzahl; i++)); do
    cp "$d/alt.log" "$d/paarzeichen.log"
    warte=$((RANDOM * 32768 + RANDOM))
    warte=$((warte % (dauer * 11 / 10 + 1)))
    (cd "$d" && exec "$d/paarzeichen" viele.txt >/dev/null 2>&1 <&-) &
    sleep "$((warte / 1000000)).$(printf '%06d' $((warte % 1000000)))"
    kill -KILL $! 2>/dev/null
    wait $! 2>/dev/null
    if cmp -s "$d/paarzeichen.log" "$d/alt.log"; then
      alt=$((alt + 1))
    elif cmp -s "$d/paarzeichen.log" "$referenz/paarzeichen.log"; then
      neu=$((neu + 1))
    else
      grund="$grund; Kill $i nach $warte µs: Logdatei mit $(stat -c %s "$d/paarzeichen.log") Bytes"
    fi
    for n in $(ls -A "$d"); do
      case $n in
        paarzeichen | paarzeichen.log | viele.txt | alt.log) ;;
        .paarzeichen.log.[0-9]*.[0-9]*) reste=$((reste + 1)) ;;
        *) grund="$grund; Kill $i: $n bleibt" ;;
      esac
    done
  done
  lauf "$d" viele.txt
  cmp -s "$d/paarzeichen.log" "$referenz/paarzeichen.log" || grund="$grund; letzter Lauf: Logdatei falsch"
  [ "$(ls -A "$d" | sort | tr '\n' ' ')" = "alt.log aus err paarzeichen paarzeichen.log viele.txt " ] ||
    grund="$grund; nach dem letzten Lauf im Ordner: $(ls -A "$d" | tr '\n' ' ')"
  ergebnis "$3: $anzahl Kills ($alt alter Log, $neu neuer, $reste Reste gesehen, Lauf $((dauer / 1000)) ms)" "${grund#; }"
}
abbrechen 20000 "${KILLS_KLEIN:-150}" "Kill beim Ersetzen eines kleinen Logs"
abbrechen 200000 "${KILLS_GROSS:-40}" "Kill beim Ersetzen eines großen Logs"

# ---------------------------------------------------------------- hostile names

# Each name with the form the console shows: control characters and bytes
# that are not UTF-8 become U+FFFD.
# Marks a shell would create in the working folder (the program's folder).
marke="MARKE"
namen=(
  'mit leer zeichen.txt'                     'mit leer zeichen.txt'
  '"zitat" und '"'"'apostroph'"'"'.txt'      '"zitat" und '"'"'apostroph'"'"'.txt'
  "\$(touch $marke-1).txt"                   "\$(touch $marke-1).txt"
  "a;touch $marke-2;b.txt"                   "a;touch $marke-2;b.txt"
  "\`touch $marke-3\`&|<>*?.txt"              "\`touch $marke-3\`&|<>*?.txt"
  $'zeile\nende.txt'                         $'zeile\xef\xbf\xbdende.txt'
  $'tab\tund\rwagen.txt'                     $'tab\xef\xbf\xbdund\xef\xbf\xbdwagen.txt'
  $'\xff\xfe-kein-utf8-\xc3.txt'             $'\xef\xbf\xbd\xef\xbf\xbd-kein-utf8-\xef\xbf\xbd.txt'
  $'esc-\e[31m-rot.txt'                      $'esc-\xef\xbf\xbd[31m-rot.txt'
)
for ((i = 0; i < ${#namen[@]}; i += 2)); do
  name=${namen[i]}
  gezeigt=${namen[i + 1]}
  ordner
  printf '%s' "$befunde_text" >"$d/$name"
  lauf "$d" "$name"
  grund=""
  [ "$rc" -eq 1 ] || grund="Exit-Code $rc statt 1"
  [ -s "$d/err" ] && grund="$grund; Standardfehler: $(head -c 300 "$d/err")"
  hat_zeile "$d/aus" "Prüfe Datei \"$gezeigt\"...Fehler!" || grund="$grund; Prüfzeile fehlt"
  hat_zeile "$d/aus" "Die Datei \"$gezeigt\" ist fehlerhaft!" || grund="$grund; Urteil fehlt"
  [ -s "$d/paarzeichen.log" ] || grund="$grund; keine Logdatei"
  LC_ALL=C grep -q $'[\x01-\x08\x0b-\x1f\x7f]' "$d/aus" && grund="$grund; Steuerzeichen in der Ausgabe"
  # The same name missing: the message shows it.
  rm -f "$d/$name"
  lauf "$d" "$name"
  hat_zeile "$d/aus" "Die Indatei \"$gezeigt\" existiert nicht!" || grund="$grund; Meldung für fehlende Datei"
  ergebnis "Name $(printf '%q' "$name")" "${grund#; }"
done

# A program folder with every hostile piece: the log goes there and the
# question names it.
boese_ordner=$'Ordner $(touch '"$marke"$'-4); "x" \'y\' `touch '"$marke"$'-5`\nzeile \xff\xc3 ende'
boese_gezeigt=$'Ordner $(touch '"$marke"$'-4); "x" \'y\' `touch '"$marke"$'-5`\xef\xbf\xbdzeile \xef\xbf\xbd\xef\xbf\xbd ende'
ordner "$boese_ordner"
printf '%s' "$befunde_text" >"$d/befunde.txt"
lauf "$d" befunde.txt
grund=""
[ "$rc" -eq 1 ] || grund="Exit-Code $rc statt 1"
[ -s "$d/err" ] && grund="$grund; Standardfehler: $(head -c 300 "$d/err")"
[ -s "$d/paarzeichen.log" ] || grund="$grund; keine Logdatei im Ordner"
log_gezeigt="$arbeit/$nr/$boese_gezeigt/paarzeichen.log"
grep -qF "Soll die Logdatei \"$log_gezeigt\" mit WordPad gestartet werden, (J/N)? J" "$d/aus" ||
  grund="$grund; Frage zeigt den Pfad nicht"
ergebnis "Programmordner $(printf '%q' "$boese_ordner")" "${grund#; }"

# ---------------------------------------------------------------- a real terminal

if ! command -v tmux >/dev/null; then
  ergebnis "Terminal (tmux)" "tmux fehlt"
else
  # The stand-in for the desktop's opener records its arguments, each
  # ending in NUL.
  mkdir -p "$arbeit/ersatz"
  cat >"$arbeit/ersatz/xdg-open" <<EOF
#!/bin/sh
for a in "\$@"; do printf '%s\\0' "\$a"; done > "$arbeit/aufruf.tmp"
mv "$arbeit/aufruf.tmp" "$arbeit/aufruf"
EOF
  chmod 755 "$arbeit/ersatz/xdg-open"
  # The pane's script: the terminal settings before and after the program,
  # its exit code; a Ctrl+C does not end the script itself.
  cat >"$arbeit/fenster.sh" <<'EOF'
#!/bin/bash
# fenster.sh STATUSORDNER ERSATZPFAD PROGRAMM ARGUMENT
trap 'echo INT >>"$1/signale"' INT
cd "$(dirname "$3")"
stty -g >"$1/vorher"
PATH="$2:$PATH" bash -c 'echo $$ >"$0/pid"; exec "$@"' "$1" "$3" "$4"
echo $? >"$1/rc.tmp"
stty -g >"$1/nachher"
mv "$1/rc.tmp" "$1/rc"
exec sleep 600
EOF
  chmod 755 "$arbeit/fenster.sh"

  warte() {  # condition command..., up to 30 s
    local k
    for ((k = 0; k < 300; k++)); do
      "$@" && return 0
      sleep 0.1
    done
    return 1
  }
  bild() { tmux -L "$tmuxname" capture-pane -p -J -t "$1" 2>/dev/null; }
  frage_da() { bild "$1" | grep -aqF "(J/N)? $2"; }

  # Starts the program in a new window; its status folder in $s.
  fenster=0
  s=
  starte() {  # program folder, argument
    fenster=$((fenster + 1))
    s="$arbeit/fenster-$fenster"
    mkdir -p "$s"
    rm -f "$arbeit/aufruf"
    if [ "$fenster" -eq 1 ]; then
      tmux -L "$tmuxname" -f /dev/null new-session -d -s f1 -x 120 -y 30 \
        "$arbeit/fenster.sh" "$s" "$arbeit/ersatz" "$1/paarzeichen" "$2"
    else
      tmux -L "$tmuxname" new-session -d -s "f$fenster" -x 120 -y 30 \
        "$arbeit/fenster.sh" "$s" "$arbeit/ersatz" "$1/paarzeichen" "$2"
    fi
  }
  fertig() { [ -e "$1/rc" ]; }

  # Ctrl+C and SIGTERM at the question.
  for art in strg_c sigterm; do
    ordner
    printf '%s' "$befunde_text" >"$d/befunde.txt"
    starte "$d" befunde.txt
    ziel="f$fenster"
    grund=""
    if ! warte frage_da "$ziel" J; then
      grund="Frage erscheint nicht: $(bild "$ziel" | tail -5)"
    else
      # The program waits with the terminal switched (the answer is shown
      # a moment before the switch).
      tty=$(tmux -L "$tmuxname" display -p -t "$ziel" '#{pane_tty}')
      umgestellt() { [ "$(stty -g -F "$tty" 2>/dev/null)" != "$(cat "$s/vorher")" ]; }
      warte umgestellt || grund="Terminal beim Warten nicht umgestellt"
      if [ $art = strg_c ]; then
        tmux -L "$tmuxname" send-keys -t "$ziel" C-c
        erwartet=130
      else
        kill -TERM "$(cat "$s/pid")"
        erwartet=143
      fi
      if ! warte fertig "$s"; then
        grund="$grund; Programm endet nicht"
      else
        [ "$(cat "$s/rc")" -eq "$erwartet" ] || grund="$grund; Exit-Code $(cat "$s/rc") statt $erwartet"
        [ "$(cat "$s/vorher")" = "$(cat "$s/nachher")" ] ||
          grund="$grund; Terminal-Einstellungen verändert: $(cat "$s/vorher") -> $(cat "$s/nachher")"
      fi
      [ -e "$arbeit/aufruf" ] && grund="$grund; Logdatei doch geöffnet"
    fi
    ergebnis "Terminal: $art bei der Frage stellt das Terminal wieder her" "${grund#; }"
  done

  # A window resize at the question changes nothing.
  ordner
  printf '%s' "$befunde_text" >"$d/befunde.txt"
  starte "$d" befunde.txt
  ziel="f$fenster"
  grund=""
  if ! warte frage_da "$ziel" J; then
    grund="Frage erscheint nicht"
  else
    tmux -L "$tmuxname" resize-window -t "$ziel" -x 90 -y 20
    sleep 0.5
    tmux -L "$tmuxname" resize-window -t "$ziel" -x 132 -y 40
    sleep 0.5
    fertig "$s" && grund="Programm endet bei Größenänderung"
    frage_da "$ziel" J || grund="$grund; Frage verändert: $(bild "$ziel" | grep -F '(J/N)')"
    tmux -L "$tmuxname" send-keys -t "$ziel" n
    warte frage_da "$ziel" N || grund="$grund; n zeigt kein N"
    tmux -L "$tmuxname" send-keys -t "$ziel" Enter
    if warte fertig "$s"; then
      [ "$(cat "$s/rc")" -eq 1 ] || grund="$grund; Exit-Code $(cat "$s/rc") statt 1"
      [ "$(cat "$s/vorher")" = "$(cat "$s/nachher")" ] || grund="$grund; Terminal-Einstellungen verändert"
      sleep 0.3
      [ -e "$arbeit/aufruf" ] && grund="$grund; Logdatei trotz Nein geöffnet"
    else
      grund="$grund; Programm endet nicht"
    fi
  fi
  ergebnis "Terminal: Größenänderung bei der Frage ändert nichts" "${grund#; }"

  # The launch with hostile names: the opener gets the log path as exactly
  # one argument, and nothing runs through a shell.
  ordner "$boese_ordner"
  datei="\$(touch $marke-6); \"a\" b"$'\n\xff.txt'
  printf '%s' "$befunde_text" >"$d/$datei"
  starte "$d" "$datei"
  ziel="f$fenster"
  grund=""
  if ! warte frage_da "$ziel" J; then
    grund="Frage erscheint nicht: $(bild "$ziel" | tail -5)"
  else
    tmux -L "$tmuxname" send-keys -t "$ziel" Enter
    warte fertig "$s" || grund="Programm endet nicht"
    if warte test -e "$arbeit/aufruf"; then
      printf '%s\0' "$d/paarzeichen.log" >"$arbeit/aufruf.erwartet"
      cmp -s "$arbeit/aufruf" "$arbeit/aufruf.erwartet" ||
        grund="$grund; Aufruf: $(tr '\0' '|' <"$arbeit/aufruf" | od -c | head -5)"
    else
      grund="$grund; xdg-open nicht gestartet"
    fi
    [ -e "$s/rc" ] && [ "$(cat "$s/rc")" -eq 1 ] || grund="$grund; Exit-Code $(cat "$s/rc" 2>/dev/null) statt 1"
  fi
  ergebnis "Terminal: J startet xdg-open mit dem Logpfad als einem Argument" "${grund#; }"
fi

# Nothing ran through a shell.
sleep 0.3
marken=$(find "$arbeit" -name 'MARKE*' -printf '%P ' 2>/dev/null)
if [ -n "$marken" ]; then
  ergebnis "Keine Shell" "Marken angelegt: $marken"
else
  ergebnis "Keine Shell: keine der Marken wurde angelegt" ""
fi

exit $fehler
