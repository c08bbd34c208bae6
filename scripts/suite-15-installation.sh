#!/usr/bin/env bash
# The program installed as a Linux user gets it: the man page renders
# without a warning; `cmake --install` into a DESTDIR and into a prefix of
# the user's own; the installed program run from another folder as an
# unprivileged user with a home of its own (the log's place by HOME,
# XDG_STATE_HOME and PAARZEICHEN_LOG, the folder's mode); and the Debian
# package built by scripts/package-deb.sh: its fields, its files, lintian,
# and the unpacked program run as that user. As root the user is uid 65534
# (setpriv); as another user the runs are that user's own. Uses build/
# (PAARZEICHEN_BAU names another build folder) and builds it when missing.
set -uo pipefail
cd "$(dirname "$0")/.."
wurzel=$(pwd)
beginn=$(date +%s)

. tests/suite-hilfen.sh

arbeit=$(realpath "$(mktemp -d "${TMPDIR:-/tmp}/paarzeichen-installation.XXXXXX")")
chmod 755 "$arbeit"
trap 'rm -rf "$arbeit"' EXIT
# en_US.UTF-8 and de_DE.UTF-8 for the English messages and man page.
. tests/sprachen.sh "$arbeit"

if [ "$(id -u)" -eq 0 ]; then
  benutzer=65534:65534
  als_benutzer() { setpriv --reuid=65534 --regid=65534 --clear-groups -- "$@"; }
  gib_benutzer() { chown -R "$benutzer" "$@"; }
else
  benutzer=$(id -u):$(id -g)
  als_benutzer() { "$@"; }
  gib_benutzer() { :; }
fi
echo "# Läufe als uid:gid $benutzer"

modus() { stat -c %a "$1" 2>/dev/null || echo fehlt; }
frage() { printf 'Soll die Logdatei "%s" mit WordPad gestartet werden, (J/N)? J' "$1"; }
speicher_meldung() { printf 'Es trat ein Fehler beim Speichern der Logdatei "%s" auf!' "$1"; }
log_von_a_b='\xef\xbb\xbfZeile 1, Spalte 3: ">" statt "<" gefunden: "a > b"\r\n'

# ---------------------------------------------------------------- man page

grund=""
meldungen=$(groff -man -ww -z man/paarzeichen.1 2>&1) || grund="groff endet mit Fehler"
[ -z "$meldungen" ] || grund="$grund; groff: $meldungen"
meldungen=$(mandoc -T lint -W style man/paarzeichen.1 2>&1) || grund="$grund; mandoc endet mit Fehler"
[ -z "$meldungen" ] || grund="$grund; mandoc: $meldungen"
for abschnitt in NAME '\*[pz-UE]BERSICHT' BESCHREIBUNG OPTIONEN EXIT-STATUS UMGEBUNG DATEIEN \
                 KODIERUNGEN BEISPIELE 'SIEHE AUCH'; do
  grep -qxF ".SH $abschnitt" man/paarzeichen.1 || grund="$grund; Abschnitt $abschnitt fehlt"
done
ergebnis "Handbuchseite ohne Warnung (groff -ww, mandoc -T lint)" "${grund#; }"

# On a device without umlauts (man under LANG=C) the page reads as German
# written without them: the UTF-8 rendering, so spelled out, is the ASCII
# one character for character (one line per paragraph: no line breaks or
# hyphens that the longer words would move).
grund=""
seite() { groff -man -ww -T"$1" -rLL=5000n -P-cbou man/paarzeichen.1 2>&1; }
seite utf8 | sed 's/ÜBERSICHT/UEBERSICHT/; s/ä/ae/g; s/ö/oe/g; s/ü/ue/g; s/Ä/Ae/g; s/Ö/Oe/g; s/Ü/Ue/g
                  s/ß/ss/g; s/„/,,/g; s/“/"/g; s/«/<</g; s/»/>>/g' >"$arbeit/seite.utf8"
seite ascii >"$arbeit/seite.ascii"
LC_ALL=C grep -q '[^ -~]' "$arbeit/seite.utf8" &&
  grund="ohne ASCII-Gegenstück: $(LC_ALL=C grep -o '[^ -~]*' "$arbeit/seite.utf8" | sort -u | tr '\n' ' ')"
cmp -s "$arbeit/seite.utf8" "$arbeit/seite.ascii" ||
  grund="$grund; -Tascii: $(diff "$arbeit/seite.utf8" "$arbeit/seite.ascii" | head -n 6 | cut -c 1-120 | tr '\n' ' ')"
# And so man itself shows it.
for sprache in C C.UTF-8; do
  env -i PATH="$PATH" LANG=$sprache MANWIDTH=80 man -l man/paarzeichen.1 >"$arbeit/man.$sprache" 2>&1
done
for wort in prueft UEBERSICHT fuer heisst; do
  grep -q "$wort" "$arbeit/man.C" || grund="$grund; LANG=C ohne \"$wort\""
done
LC_ALL=C grep -q '[^ -~]' "$arbeit/man.C" && grund="$grund; LANG=C: Zeichen außerhalb von ASCII"
for wort in prüft ÜBERSICHT für heißt „OK.“; do
  grep -qF "$wort" "$arbeit/man.C.UTF-8" || grund="$grund; LANG=C.UTF-8 ohne \"$wort\""
done
ergebnis "Handbuchseite: -Tascii wie -Tutf8 ohne Umlaute, man unter LANG=C und C.UTF-8" "${grund#; }"

# The English page, a translation: without a warning on any device, its
# sections, every option of the German page, ASCII under LANG=C.
grund=""
en=man/en/paarzeichen.1
for geraet in utf8 ascii; do
  meldungen=$(groff -man -ww -z -T$geraet $en 2>&1) || grund="$grund; groff -T$geraet endet mit Fehler"
  [ -z "$meldungen" ] || grund="$grund; groff -T$geraet: $meldungen"
done
meldungen=$(mandoc -T lint -W style $en 2>&1) || grund="$grund; mandoc endet mit Fehler"
[ -z "$meldungen" ] || grund="$grund; mandoc: $meldungen"
for abschnitt in NAME SYNOPSIS DESCRIPTION OPTIONS 'OUTPUT FORMATS' 'EXIT STATUS' ENVIRONMENT FILES \
                 ENCODINGS EXAMPLES 'SEE ALSO'; do
  grep -qxF ".SH $abschnitt" $en || grund="$grund; Abschnitt $abschnitt fehlt"
done
while IFS= read -r o; do
  grep -qF -- "${o% }" $en || grund="$grund; ${o% } fehlt"
done < <(grep -oE '\\-\\-[a-z]+|\\-[a-zA-Z?]( |$)' man/paarzeichen.1 | sort -u)
env -i PATH="$PATH" LANG=C MANWIDTH=80 man -l $en >"$arbeit/man.en" 2>&1
LC_ALL=C grep -q '[^ -~]' "$arbeit/man.en" && grund="$grund; LANG=C: Zeichen außerhalb von ASCII"
grep -q 'found instead of' "$arbeit/man.en" || grund="$grund; ohne die englische Meldung"
ergebnis "Englische Handbuchseite ohne Warnung, Abschnitte, jede Option, unter LANG=C nur ASCII" "${grund#; }"

# ---------------------------------------------------------------- without GoogleTest and gettext

# The README's build on a machine with CMake and a compiler alone:
# GoogleTest and gettext's tools hidden from CMake, the program is built all
# the same, one line says that the tests are left out, one that the program
# speaks German only, and it does under an English locale.
grund=""
ohne=$arbeit/ohne-gtest
jobs=$(nproc)
[ "$jobs" -le 8 ] || jobs=8
if ! cmake -S . -B "$ohne" -DCMAKE_BUILD_TYPE=Release -DCMAKE_DISABLE_FIND_PACKAGE_GTest=ON \
       -DCMAKE_DISABLE_FIND_PACKAGE_Gettext=ON >"$arbeit/ohne.txt" 2>&1; then
  grund="cmake: $(grep -v '^--' "$arbeit/ohne.txt" | head -n 5)"
elif ! cmake --build "$ohne" -j"$jobs" >"$arbeit/ohne-bau.txt" 2>&1; then
  grund="Bau: $(tail -n 5 "$arbeit/ohne-bau.txt")"
else
  hinweis=$(grep -i 'googletest' "$arbeit/ohne.txt")
  [ "$(printf '%s\n' "$hinweis" | grep -c .)" -eq 1 ] && [[ "$hinweis" == *"tests are left out"* ]] ||
    grund="Hinweis: ${hinweis:-keiner}"
  "$ohne/paarzeichen" --version </dev/null | grep -q '^paarzeichen V' || grund="$grund; --version"
  # Nothing of the tests: no test program, nothing for ctest.
  ls "$ohne" | grep -Eq '_tests$|_e2e$' && grund="$grund; Testprogramme gebaut: $(ls "$ohne" | tr '\n' ' ')"
  ctest --test-dir "$ohne" -N 2>&1 | grep -q 'Total Tests: 0' || grund="$grund; ctest kennt Tests"
  hinweis=$(grep -i 'gettext' "$arbeit/ohne.txt")
  [ "$(printf '%s\n' "$hinweis" | grep -c .)" -eq 1 ] && [[ "$hinweis" == *"German only"* ]] ||
    grund="$grund; Hinweis zu gettext: ${hinweis:-keiner}"
  printf 'a > b\n' >"$arbeit/ohne-befund.txt"
  [ "$(env -i LANG=en_US.UTF-8 "$ohne/paarzeichen" -f gnu "$arbeit/ohne-befund.txt" </dev/null)" = \
    "$arbeit/ohne-befund.txt:1:3: \">\" statt \"<\" gefunden: \"a > b\"" ] || grund="$grund; unter en_US.UTF-8 nicht deutsch"
  DESTDIR=$arbeit/ohne-ziel cmake --install "$ohne" --prefix /usr >/dev/null 2>&1
  [ -z "$(cd "$arbeit/ohne-ziel" && find . -path '*/locale/*' -o -path '*/man/en/*')" ] ||
    grund="$grund; Kataloge oder englische Seite installiert"
fi
ergebnis "Bau ohne GoogleTest und gettext: das Programm deutsch, je eine Zeile Hinweis, keine Tests" "${grund#; }"

# ---------------------------------------------------------------- cmake --install

ziel=$arbeit/ziel
grund=""
DESTDIR=$ziel cmake --install "$bau" --prefix /usr/local >"$arbeit/install.txt" 2>&1 ||
  grund="cmake --install: $(tail -n 3 "$arbeit/install.txt")"
erwartet="usr/local/bin/paarzeichen
usr/local/share/doc/paarzeichen/README.md
usr/local/share/doc/paarzeichen/copyright
usr/local/share/locale/de/LC_MESSAGES/paarzeichen.mo
usr/local/share/locale/en/LC_MESSAGES/paarzeichen.mo
usr/local/share/man/en/man1/paarzeichen.1
usr/local/share/man/man1/paarzeichen.1
usr/local/share/vim/vimfiles/compiler/paarzeichen.vim"
[ "$(cd "$ziel" && find . -type f -printf '%P\n' | LC_ALL=C sort)" = "$erwartet" ] ||
  grund="$grund; Dateien: $(cd "$ziel" && find . -type f -printf '%P ')"
[ "$(modus "$ziel/usr/local/bin/paarzeichen")" = 755 ] || grund="$grund; Programm nicht 0755"
cmp -s man/paarzeichen.1 "$ziel/usr/local/share/man/man1/paarzeichen.1" || grund="$grund; Handbuchseite"
cmp -s man/en/paarzeichen.1 "$ziel/usr/local/share/man/en/man1/paarzeichen.1" || grund="$grund; englische Handbuchseite"
# man-db takes the English page for an English locale, the German one
# otherwise (MANPATH: man looks into its language folders).
for sprache in en_US.UTF-8:en/man1 de_DE.UTF-8:man1 C:man1; do
  seite=$(env -i PATH="$PATH" LANG=${sprache%%:*} MANPATH="$ziel/usr/local/share/man" man -w paarzeichen 2>&1)
  [ "$seite" = "$ziel/usr/local/share/man/${sprache#*:}/paarzeichen.1" ] ||
    grund="$grund; man unter LANG=${sprache%%:*}: $seite"
done
name=$(env -i PATH="$PATH" LANG=en_US.UTF-8 MANPATH="$ziel/usr/local/share/man" MANWIDTH=200 man paarzeichen 2>&1 |
       sed -n '/^NAME/{n;p}')
[[ "$name" == *"paarzeichen - check that one pair"* ]] || grund="$grund; man unter en_US.UTF-8 zeigt: $name"
grep -q '](docs/' "$ziel/usr/local/share/doc/paarzeichen/README.md" && grund="$grund; README verweist auf docs/"
ergebnis "DESTDIR=… cmake --install --prefix /usr/local" "${grund#; }"

grund=""
eigen=$arbeit/eigen
cmake --install "$bau" --prefix "$eigen/.local" >"$arbeit/install.txt" 2>&1 ||
  grund="cmake --install: $(tail -n 3 "$arbeit/install.txt")"
for f in bin/paarzeichen share/man/man1/paarzeichen.1 share/doc/paarzeichen/copyright \
         share/vim/vimfiles/compiler/paarzeichen.vim share/locale/en/LC_MESSAGES/paarzeichen.mo; do
  [ -f "$eigen/.local/$f" ] || grund="$grund; $f fehlt"
done
printf 'a > b\n' >"$arbeit/en.txt"
[ "$(env -i LANG=en_US.UTF-8 "$eigen/.local/bin/paarzeichen" -f gnu "$arbeit/en.txt" </dev/null)" = \
  "$arbeit/en.txt:1:3: \">\" found instead of \"<\": \"a > b\"" ] || grund="$grund; unter en_US.UTF-8 nicht englisch"
ergebnis "cmake --install --prefix ~/.local, das Programm findet seinen Katalog" "${grund#; }"

# The installed program belongs to root (or the building user) in a folder
# the running user may not write: its log cannot go beside it.
[ "$(id -u)" -eq 0 ] && chown -R root:root "$ziel"
installiert=$ziel/usr/local/bin/paarzeichen

# ---------------------------------------------------------------- runs as the user

# A home of its own and a working folder with a file of one finding and a
# correct one, both the user's.
nr=0
heim=
werk=
neu() {
  nr=$((nr + 1))
  heim=$arbeit/heim.$nr
  werk=$arbeit/werk.$nr
  mkdir -p "$heim" "$werk/logs"
  printf 'a > b\n' >"$werk/befund.txt"
  printf '<a> <b>\n' >"$werk/ok.txt"
  chmod 755 "$heim" "$werk"
  gib_benutzer "$heim" "$werk"
}

# lauf PROGRAMM DATEI [VAR=WERT...]: the program run from the working folder
# as the user, with only PATH, HOME (unless OHNE_HOME is set) and the given
# variables, standard input from /dev/null, under the umask $maske; with
# LISTE set, in the list form (-f gnu).
rc=0
maske=022
lauf() {
  local programm=$1 datei=$2
  shift 2
  local umgebung=(PATH=/usr/bin:/bin) liste=()
  [ -n "${OHNE_HOME:-}" ] || umgebung+=("HOME=$heim")
  [ -z "${LISTE:-}" ] || liste=(-f gnu)
  (cd "$werk" && als_benutzer sh -c 'umask "$0"; exec "$@"' "$maske" \
     env -i "${umgebung[@]}" "$@" "$programm" "${liste[@]}" "$datei" </dev/null >"$arbeit/aus" 2>"$arbeit/err")
  rc=$?
}

# pruefe_log NAME LOG [ORDNER MODUS]: the run had a finding, saved in LOG,
# and the question names LOG; ORDNER (the log's new folder) has MODUS.
pruefe_log() {
  local name=$1 log=$2 ordner=${3:-} erwarteter_modus=${4:-} grund=""
  [ "$rc" -eq 1 ] || grund="Exit-Status $rc statt 1"
  [ -s "$arbeit/err" ] && grund="$grund; Standardfehler: $(head -c 300 "$arbeit/err")"
  grep -qxF "$(frage "$log")" "$arbeit/aus" ||
    grund="$grund; die Frage nennt nicht $log: $(grep -F '(J/N)' "$arbeit/aus")"
  [ "$(od -An -c "$log" 2>/dev/null)" = "$(printf "$log_von_a_b" | od -An -c)" ] ||
    grund="$grund; Log: $(od -An -c "$log" 2>/dev/null | head -n 2)"
  if [ -n "$ordner" ]; then
    [ "$(modus "$ordner")" = "$erwarteter_modus" ] ||
      grund="$grund; Ordner $ordner hat Modus $(modus "$ordner") statt $erwarteter_modus"
  fi
  [ -z "$(ls -A "$(dirname "$installiert")" | grep -vx paarzeichen)" ] ||
    grund="$grund; neben dem Programm: $(ls -A "$(dirname "$installiert")")"
  ergebnis "$name" "${grund#; }"
}

zustand() { echo "$heim/.local/state/paarzeichen"; }

neu
lauf "$installiert" befund.txt
pruefe_log "Log in ~/.local/state/paarzeichen/, Ordner 0700" "$(zustand)/paarzeichen.log" "$(zustand)" 700
grund=""
for o in "$heim/.local" "$heim/.local/state"; do
  [ "$(modus "$o")" = 700 ] || grund="$grund; $o hat Modus $(modus "$o")"
done
[ -z "$(ls -A "$werk/logs")" ] && [ "$(ls -A "$werk" | LC_ALL=C sort | tr '\n' ' ')" = "befund.txt logs ok.txt " ] ||
  grund="$grund; im Arbeitsordner: $(ls -A "$werk" | tr '\n' ' ')"
ergebnis "die neuen Ordner darüber ebenfalls 0700, nichts im Arbeitsordner" "${grund#; }"

# A second run replaces the log; a run without findings keeps it.
printf 'x > y\n' >"$werk/befund.txt"
lauf "$installiert" befund.txt
grund=""
[ "$rc" -eq 1 ] || grund="Exit-Status $rc"
grep -qF '"x > y"' "$(zustand)/paarzeichen.log" || grund="$grund; Log nicht ersetzt"
lauf "$installiert" ok.txt
[ "$rc" -eq 0 ] || grund="$grund; ohne Befund Exit-Status $rc"
grep -qF '"x > y"' "$(zustand)/paarzeichen.log" || grund="$grund; ein Lauf ohne Befund ändert den Log"
ergebnis "zweiter Lauf ersetzt den Log, ein Lauf ohne Befund lässt ihn" "${grund#; }"

neu
lauf "$installiert" ok.txt
grund=""
[ "$rc" -eq 0 ] || grund="Exit-Status $rc"
[ -e "$heim/.local" ] && grund="$grund; ~/.local angelegt"
ergebnis "ohne Befund entsteht kein Ordner" "${grund#; }"

neu
maske=000
lauf "$installiert" befund.txt
maske=022
pruefe_log "umask 000: der neue Ordner bleibt 0700" "$(zustand)/paarzeichen.log" "$(zustand)" 700

# A state folder that exists keeps its mode.
neu
mkdir -p "$(zustand)"
chmod 755 "$heim/.local" "$heim/.local/state" "$(zustand)"
gib_benutzer "$heim"
lauf "$installiert" befund.txt
pruefe_log "ein vorhandener Ordner behält seinen Modus (0755)" "$(zustand)/paarzeichen.log" "$(zustand)" 755

neu
lauf "$installiert" befund.txt "XDG_STATE_HOME=$heim/zustand/"
pruefe_log "XDG_STATE_HOME absolut" "$heim/zustand/paarzeichen/paarzeichen.log" "$heim/zustand/paarzeichen" 700

for wert in "" zustand; do
  neu
  lauf "$installiert" befund.txt "XDG_STATE_HOME=$wert"
  pruefe_log "XDG_STATE_HOME ${wert:-leer}${wert:+ (relativ)}: ~/.local/state" "$(zustand)/paarzeichen.log"
  [ -e "$werk/zustand" ] && ergebnis "XDG_STATE_HOME relativ" "Ordner im Arbeitsordner angelegt"
done

neu
lauf "$installiert" befund.txt "PAARZEICHEN_LOG=$werk/logs/absolut.log" "XDG_STATE_HOME=$heim/zustand"
pruefe_log "PAARZEICHEN_LOG absolut" "$werk/logs/absolut.log"
[ -e "$heim/zustand" ] || [ -e "$heim/.local" ] && ergebnis "PAARZEICHEN_LOG absolut" "Zustandsordner angelegt"

# Relative: taken from the working folder, shown absolute ("." pieces gone).
for wert in logs/relativ.log ./logs//punkt.log; do
  neu
  lauf "$installiert" befund.txt "PAARZEICHEN_LOG=$wert"
  pruefe_log "PAARZEICHEN_LOG relativ ($wert), absolut gezeigt" "$werk/logs/$(basename "$wert")"
done

neu
lauf "$installiert" befund.txt "PAARZEICHEN_LOG=fehlt/x.log"
grund=""
[ "$rc" -eq 2 ] || grund="Exit-Status $rc statt 2"
grep -qxF "$(speicher_meldung "$werk/fehlt/x.log")" "$arbeit/aus" || grund="$grund; keine Speichermeldung: $(tail -n 1 "$arbeit/aus")"
[ -e "$werk/fehlt" ] && grund="$grund; der Ordner wurde angelegt"
[ -e "$heim/.local" ] && grund="$grund; ~/.local angelegt"
ergebnis "PAARZEICHEN_LOG in einem fehlenden Ordner: Speichermeldung, Status 2" "${grund#; }"

neu
lauf "$installiert" befund.txt "PAARZEICHEN_LOG="
pruefe_log "PAARZEICHEN_LOG leer: ~/.local/state" "$(zustand)/paarzeichen.log" "$(zustand)" 700

# Without HOME the home is the user's entry in the password database. Only
# when that folder does not exist (nobody's /nonexistent) can the run be
# made without writing into a real home: the save message names the path.
if [ "$(id -u)" -eq 0 ]; then
  pwheim=$(getent passwd 65534 | cut -d: -f6)
  if [ -n "$pwheim" ] && [ ! -e "$pwheim" ]; then
    neu
    OHNE_HOME=1 lauf "$installiert" befund.txt
    grund=""
    [ "$rc" -eq 2 ] || grund="Exit-Status $rc statt 2"
    grep -qxF "$(speicher_meldung "$pwheim/.local/state/paarzeichen/paarzeichen.log")" "$arbeit/aus" ||
      grund="$grund; $(tail -n 1 "$arbeit/aus")"
    ergebnis "ohne HOME: der Heimordner aus der Passwortdatenbank ($pwheim)" "${grund#; }"
  else
    echo "--      ohne HOME: der Heimordner von uid 65534 ($pwheim) existiert, übersprungen"
  fi
else
  echo "--      ohne HOME: nur als root (der eigene Heimordner bliebe nicht unberührt), übersprungen"
fi

neu
lauf "$installiert" --version
grund=""
[ "$rc" -eq 0 ] || grund="Exit-Status $rc"
[ "$(sed -n 2p "$arbeit/aus")" = "paarzeichen V1.01 (B0101)" ] && [ "$(wc -l <"$arbeit/aus")" -eq 5 ] ||
  grund="$grund; Ausgabe: $(head -c 300 "$arbeit/aus")"
ergebnis "--version des installierten Programms" "${grund#; }"

# The list form's cases with the installed program (tests/liste/liste.sh):
# several files without an option, --label in every format, the help and
# its examples typed into sh, make -O.
if bash tests/liste/liste.sh "$installiert" >"$arbeit/liste.txt" 2>&1; then
  ergebnis "die Listenform des installierten Programms ($(grep -c '^ok' "$arbeit/liste.txt") Fälle von tests/liste/liste.sh)" ""
else
  ergebnis "die Listenform des installierten Programms (tests/liste/liste.sh)" \
    "$(grep -v '^ok' "$arbeit/liste.txt" | head -n 12 | tr '\n' ' ')"
fi

# Every option the installed program's --help names is in the man page and
# the README, and the help names both forms and the exit status.
grund=""
"$installiert" --help </dev/null >"$arbeit/hilfe.txt" 2>&1 || grund="--help: Status $?"
optionen=$(grep -oE '(^|[ ,])-(-[a-z]+|[a-zA-Z?])([ ,=)]|$)' "$arbeit/hilfe.txt" | sed 's/^[ ,]//; s/[ ,=)]$//' |
  sort -u)
# (a check of the extraction: -p, -f, -q and the help's own options at least)
[ "$(echo "$optionen" | wc -l)" -ge 10 ] || grund="$grund; Optionen in --help: $(echo "$optionen" | tr '\n' ' ')"
while IFS= read -r o; do
  grep -qF -- "$(printf '%s' "$o" | sed 's/-/\\-/g')" man/paarzeichen.1 || grund="$grund; $o fehlt in der Handbuchseite"
  grep -qF -- "\`$o" README.md || grund="$grund; $o fehlt im README"
done <<<"$optionen"
for teil in 'paarzeichen [OPTION]... [--] DATEI...' 'paarzeichen DATEI [AUF [ZU]]' 'Exit-Status:'; do
  grep -qF -- "$teil" "$arbeit/hilfe.txt" || grund="$grund; --help ohne \"$teil\""
done
ergebnis "--help: beide Formen, Exit-Status; jede Option auch in Handbuchseite und README" "${grund#; }"

# ---------------------------------------------------------------- Debian package

# A fresh build of its own, outside the sources (build-deb/ could hold
# objects of older system headers, which the comparison below would show).
if ! PAARZEICHEN_DEB_BAU=$arbeit/paketbau scripts/package-deb.sh "$arbeit/paket" >"$arbeit/paket.txt" 2>&1; then
  ergebnis "scripts/package-deb.sh" "$(tail -n 5 "$arbeit/paket.txt")"
else
  deb=$(tail -n 1 "$arbeit/paket.txt")
  version=$("$bau/paarzeichen" --version </dev/null | sed -n 's/^paarzeichen V\([0-9.]*\) .*/\1/p')
  arch=$(dpkg --print-architecture)
  grund=""
  [ "$deb" = "$arbeit/paket/paarzeichen_${version}_${arch}.deb" ] && [ -f "$deb" ] ||
    grund="letzte Zeile: $deb"
  feld() { dpkg-deb -f "$deb" "$1"; }
  [ "$(feld Package)" = paarzeichen ] || grund="$grund; Package: $(feld Package)"
  [ "$(feld Version)" = "$version" ] || grund="$grund; Version: $(feld Version)"
  [ "$(feld Architecture)" = "$arch" ] || grund="$grund; Architecture: $(feld Architecture)"
  [ "$(feld Section)" = utils ] || grund="$grund; Section: $(feld Section)"
  [[ "$(feld Maintainer)" == *" <"*"@"*">" ]] || grund="$grund; Maintainer: $(feld Maintainer)"
  [[ "$(feld Depends)" == *"libc6 (>= "* ]] || grund="$grund; Depends: $(feld Depends)"
  # Both forms, and what is checked: one pair in turn, no balance of brackets.
  for teil in 'checks text files for one pair' 'several files' 'GitHub Actions' 'log file' \
              'prüft Textdateien auf ein Paar' 'mehreren Dateien' 'Logdatei'; do
    feld Description | grep -qF "$teil" || grund="$grund; Beschreibung ohne \"$teil\""
  done
  feld Description | grep -qi 'balance' && grund="$grund; Beschreibung verspricht eine Klammerbilanz"
  ergebnis "Paket: Name, Felder (Depends: $(feld Depends))" "${grund#; }"

  # The files with owner and mode, exactly.
  grund=""
  # The editor files (under usr/share/vim/) are looked at on their own, below.
  inhalt=$(dpkg-deb -c "$deb" | awk '{ print $1, $2, $6 }' | grep -v ' \./usr/share/vim/')
  erwartet="drwxr-xr-x root/root ./
drwxr-xr-x root/root ./usr/
drwxr-xr-x root/root ./usr/bin/
-rwxr-xr-x root/root ./usr/bin/paarzeichen
drwxr-xr-x root/root ./usr/share/
drwxr-xr-x root/root ./usr/share/doc/
drwxr-xr-x root/root ./usr/share/doc/paarzeichen/
-rw-r--r-- root/root ./usr/share/doc/paarzeichen/README.md.gz
-rw-r--r-- root/root ./usr/share/doc/paarzeichen/changelog.gz
-rw-r--r-- root/root ./usr/share/doc/paarzeichen/copyright
drwxr-xr-x root/root ./usr/share/locale/
drwxr-xr-x root/root ./usr/share/locale/de/
drwxr-xr-x root/root ./usr/share/locale/de/LC_MESSAGES/
-rw-r--r-- root/root ./usr/share/locale/de/LC_MESSAGES/paarzeichen.mo
drwxr-xr-x root/root ./usr/share/locale/en/
drwxr-xr-x root/root ./usr/share/locale/en/LC_MESSAGES/
-rw-r--r-- root/root ./usr/share/locale/en/LC_MESSAGES/paarzeichen.mo
drwxr-xr-x root/root ./usr/share/man/
drwxr-xr-x root/root ./usr/share/man/en/
drwxr-xr-x root/root ./usr/share/man/en/man1/
-rw-r--r-- root/root ./usr/share/man/en/man1/paarzeichen.1.gz
drwxr-xr-x root/root ./usr/share/man/man1/
-rw-r--r-- root/root ./usr/share/man/man1/paarzeichen.1.gz"
  [ "$inhalt" = "$erwartet" ] || grund="Inhalt: $(diff <(echo "$erwartet") <(echo "$inhalt") | tr '\n' ' ')"
  entpackt=$arbeit/entpackt
  dpkg-deb -x "$deb" "$entpackt" && chmod 755 "$entpackt"
  programm=$entpackt/usr/bin/paarzeichen
  readelf -S "$programm" | grep -Eq '\.(symtab|debug_)' && grund="$grund; Programm nicht gestrippt"
  readelf -d "$programm" | grep -q 'BIND_NOW' || grund="$grund; ohne BIND_NOW"
  readelf -l "$programm" | grep -q 'GNU_RELRO' || grund="$grund; ohne RELRO"
  doc=$entpackt/usr/share/doc/paarzeichen
  [ "$(head -n 1 "$doc/copyright")" = "Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/" ] ||
    grund="$grund; copyright nicht im maschinenlesbaren Format"
  [ "$(zcat "$doc/changelog.gz" | head -n 1 | sed 's/ (\(.*\)).*/ \1/')" = "paarzeichen $version" ] ||
    grund="$grund; changelog: $(zcat "$doc/changelog.gz" | head -n 1)"
  meldungen=$(zcat "$entpackt/usr/share/man/man1/paarzeichen.1.gz" | groff -man -ww -z 2>&1)
  [ -z "$meldungen" ] || grund="$grund; Handbuchseite: $meldungen"
  zcat "$entpackt/usr/share/man/en/man1/paarzeichen.1.gz" | cmp -s - man/en/paarzeichen.1 ||
    grund="$grund; englische Handbuchseite nicht die der Quellen"
  cmp -s "$entpackt/usr/share/locale/en/LC_MESSAGES/paarzeichen.mo" "$bau/share/locale/en/LC_MESSAGES/paarzeichen.mo" ||
    grund="$grund; englischer Katalog nicht der des Baus"
  ergebnis "Paket: Dateien, Eigentümer root, Modi, gestrippt, copyright, changelog.gz, Kataloge" "${grund#; }"

  # Debian's rules for documents: over 4 kB compressed with gzip -9n (no
  # name, no time in the header), copyright never; no link of the README
  # points at a file the package lacks (the developer documents stay in the
  # sources, named as text), and nothing else of it is lost.
  grund=""
  for f in "$doc"/* "$entpackt"/usr/share/man/man1/* "$entpackt"/usr/share/man/en/man1/*; do
    case $f in
      *.gz)
        gzip -t "$f" 2>/dev/null || grund="$grund; ${f##*/} kein gzip"
        # Bytes 3 to 9: flags (no name), time 0, extra flags 2 (-9).
        [ "$(od -An -tx1 -j3 -N6 "$f" | tr -d ' ')" = 000000000002 ] ||
          grund="$grund; ${f##*/} nicht mit gzip -9n: $(od -An -tx1 -N10 "$f")" ;;
      */copyright) ;;
      *) [ "$(stat -c %s "$f")" -le 4096 ] || grund="$grund; ${f##*/} über 4 kB unkomprimiert" ;;
    esac
  done
  if [ -f "$doc/README.md.gz" ]; then
    zcat "$doc/README.md.gz" >"$arbeit/readme.paket"
    [ "$(wc -l <"$arbeit/readme.paket")" = "$(wc -l <README.md)" ] &&
      [ "$(head -n 1 "$arbeit/readme.paket")" = "$(head -n 1 README.md)" ] ||
      grund="$grund; README.md.gz ist nicht das README"
    verweise=$(grep -o '\]([^)]*)' "$arbeit/readme.paket" | grep -Ev '^\]\((https?://|#)')
    [ -z "$verweise" ] || grund="$grund; Verweise ins Leere: $(echo "$verweise" | tr '\n' ' ')"
    grep -q 'docs/entwicklung.md' "$arbeit/readme.paket" || grund="$grund; nennt docs/entwicklung.md nicht"
  fi
  ergebnis "Paket: Dokumente über 4 kB mit gzip -9n, copyright nicht, README ohne tote Verweise" "${grund#; }"

  # apropos finds the page by English words, from an index of the package's
  # man pages alone in a cache of this run (a man_db.conf of its own): the
  # system's man database stays untouched, as root as well as a user.
  grund=""
  handbuch=$entpackt/usr/share/man
  mkdir -p "$arbeit/man-cache"
  printf 'MANDB_MAP %s %s\n' "$handbuch" "$arbeit/man-cache" >"$arbeit/man_db.conf"
  if ! mandb -q -c -C "$arbeit/man_db.conf" "$handbuch" >"$arbeit/mandb.txt" 2>&1; then
    grund="mandb: $(head -n 3 "$arbeit/mandb.txt")"
  else
    for wort in bracket delimiter parenthesis pair quote paarzeichen prüft; do
      apropos -C "$arbeit/man_db.conf" -M "$handbuch" "$wort" 2>/dev/null | grep -q '^paarzeichen (1) ' ||
        grund="$grund; apropos $wort findet nichts"
    done
  fi
    # One pair in turn, no nesting: nothing promises a balance of brackets.
    apropos -C "$arbeit/man_db.conf" -M "$handbuch" balance 2>/dev/null | grep -q '^paarzeichen (1) ' &&
      grund="$grund; die NAME-Zeile verspricht eine Klammerbilanz (balance)"
  ergebnis "Paket: apropos findet die Handbuchseite (bracket, delimiter, parenthesis, pair, quote), nicht unter balance" "${grund#; }"

  # lintian: no error, no warning; what it says beyond that is shown.
  if lintian --fail-on error,warning --pedantic --tag-display-limit 0 -I "$deb" >"$arbeit/lintian.txt" 2>&1; then
    ergebnis "Paket: lintian ohne Fehler und Warnung" ""
  else
    ergebnis "Paket: lintian ohne Fehler und Warnung" "$(grep -v 'root privileges' "$arbeit/lintian.txt" | head -n 20)"
  fi
  grep -v 'root privileges' "$arbeit/lintian.txt" | sed 's/^/#   lintian: /'

  # The vim compiler plugin where Debian's vim looks ($VIM/vimfiles, in
  # its default 'runtimepath'), as in the sources.
  grund=""
  inhalt=$(dpkg-deb -c "$deb" | awk '{ print $1, $2, $6 }' | grep ' \./usr/share/vim/')
  erwartet="drwxr-xr-x root/root ./usr/share/vim/
drwxr-xr-x root/root ./usr/share/vim/vimfiles/
drwxr-xr-x root/root ./usr/share/vim/vimfiles/compiler/
-rw-r--r-- root/root ./usr/share/vim/vimfiles/compiler/paarzeichen.vim"
  [ "$inhalt" = "$erwartet" ] || grund="Inhalt: $(diff <(echo "$erwartet") <(echo "$inhalt") | tr '\n' ' ')"
  cmp -s editoren/vim/compiler/paarzeichen.vim "$entpackt/usr/share/vim/vimfiles/compiler/paarzeichen.vim" ||
    grund="$grund; nicht die Datei der Quellen"
  ergebnis "Paket: das vim-Plugin in /usr/share/vim/vimfiles/compiler" "${grund#; }"

  neu
  lauf "$programm" befund.txt
  pruefe_log "Paket: das entpackte Programm als Benutzer, Log in ~/.local/state" "$(zustand)/paarzeichen.log" "$(zustand)" 700

  # The unpacked program finds its catalog beside itself: English for
  # en_US.UTF-8, German for de_DE.UTF-8 (and its interactive form German);
  # man shows the package's English page for English.
  grund=""
  neu
  LISTE=1 lauf "$programm" befund.txt LANG=en_US.UTF-8
  [ "$rc" = 1 ] && [ "$(cat "$arbeit/aus")" = 'befund.txt:1:3: ">" found instead of "<": "a > b"' ] ||
    grund="en_US.UTF-8: Status $rc, $(cat "$arbeit/aus" "$arbeit/err" | head -c 200)"
  LISTE=1 lauf "$programm" fehlt.txt LANG=en_US.UTF-8
  [ "$(cat "$arbeit/err")" = 'paarzeichen: fehlt.txt: No such file or directory' ] || grund="$grund; Fehler: $(cat "$arbeit/err")"
  LISTE=1 lauf "$programm" befund.txt LANG=de_DE.UTF-8
  [ "$(cat "$arbeit/aus")" = 'befund.txt:1:3: ">" statt "<" gefunden: "a > b"' ] || grund="$grund; de_DE.UTF-8: $(cat "$arbeit/aus")"
  lauf "$programm" befund.txt LANG=en_US.UTF-8
  grep -qxF "$(frage "$(zustand)/paarzeichen.log")" "$arbeit/aus" || grund="$grund; die interaktive Form nicht deutsch"
  seite=$(env -i PATH="$PATH" LANG=en_US.UTF-8 MANPATH="$entpackt/usr/share/man" man -w paarzeichen 2>&1)
  [ "$seite" = "$entpackt/usr/share/man/en/man1/paarzeichen.1.gz" ] || grund="$grund; man unter en_US.UTF-8: $seite"
  ergebnis "Paket: das entpackte Programm englisch unter en_US.UTF-8, deutsch unter de_DE.UTF-8, man englisch" "${grund#; }"

  # Reproducible: the sources as they are (tracked and new files) copied to
  # a folder of another name and depth and packaged there again (its build
  # folder inside it), later, with another umask, time zone and locale, give
  # the same bytes. diffoscope, where installed, shows a difference.
  klon=$arbeit/zweiter-bau/quellen-kopie
  mkdir -p "$klon"
  git ls-files -z --cached --others --exclude-standard |
    tar --null -T - --ignore-failed-read -cf - 2>/dev/null | tar -xf - -C "$klon"
  if ! (cd "$klon" && umask 077 && TZ=Pacific/Chatham LC_ALL=C.UTF-8 \
          scripts/package-deb.sh "$arbeit/paket2") >"$arbeit/paket2.txt" 2>&1; then
    ergebnis "Paket reproduzierbar" "zweiter Bau: $(tail -n 5 "$arbeit/paket2.txt")"
  else
    deb2=$(tail -n 1 "$arbeit/paket2.txt")
    if cmp -s "$deb" "$deb2"; then
      ergebnis "Paket reproduzierbar: zwei Baue in zwei Ordnern, sha256 $(sha256sum <"$deb" | cut -c 1-16)…" ""
    else
      ergebnis "Paket reproduzierbar" "sha256 $(sha256sum <"$deb" | cut -c 1-16) gegen $(sha256sum <"$deb2" | cut -c 1-16)"
      if command -v diffoscope >/dev/null; then
        diffoscope --text - "$deb" "$deb2" 2>&1 | head -n 60 | sed 's/^/#   diffoscope: /'
      else
        echo "#   (diffoscope zeigte den Unterschied: apt-get install diffoscope-minimal)"
      fi
    fi
  fi
fi

echo "# Installations-Suite: $(($(date +%s) - beginn)) s"
exit $status
