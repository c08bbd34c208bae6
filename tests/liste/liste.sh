#!/usr/bin/env bash
# The list form from the outside: each case runs the program as a script,
# a hook or CI does and compares standard output, standard error and the
# exit status byte for byte. As root, the cases that need a file the user
# may not read run as nobody (setpriv).
#   tests/liste/liste.sh PROGRAMM
set -uo pipefail
programm=$(readlink -f "$1")
hier=$(cd "$(dirname "$0")" && pwd)
ordner=$(mktemp -d "${TMPDIR:-/tmp}/paarzeichen-liste-XXXXXX")
trap 'chmod -R u+rwx "$ordner"; rm -rf "$ordner"' EXIT
chmod 755 "$ordner"
cd "$ordner"
export PAARZEICHEN_LOG="$ordner/nie.log"  # the list form writes no log
fehler=0
# German, whatever the caller's locale: the cases in English below set
# theirs (en_US.UTF-8 and de_DE.UTF-8 made where missing).
. "$hier/../sprachen.sh" "$ordner"
unset LANGUAGE LC_MESSAGES LANG
export LC_ALL=C.UTF-8

als_benutzer() {
  if [ "$(id -u)" = 0 ]; then setpriv --reuid=65534 --regid=65534 --clear-groups -- "$@"; else "$@"; fi
}

# fall NAME STATUS AUSGABE FEHLERAUSGABE BEFEHL...: the command's output,
# errors (printf %b escapes) and exit status.
fall() {
  local name=$1 status=$2 aus=$3 err=$4
  shift 4
  "$@" >aus.txt 2>err.txt
  local s=$?
  if [ "$s" != "$status" ] || ! cmp -s aus.txt <(printf '%b' "$aus") ||
     ! cmp -s err.txt <(printf '%b' "$err"); then
    echo "*** $name: Status $s (erwartet $status)"
    diff <(printf '%b' "$aus") aus.txt | sed 's/^/    aus: /'
    diff <(printf '%b' "$err") err.txt | sed 's/^/    err: /'
    fehler=1
  else
    echo "ok  $name"
  fi
}

P=$programm
printf 'a <b\n\t<x> \xc3\xa4 <y\n' > a.txt
printf 'gut <a>\n' > gut.txt
printf '<<>>\n\xf0\x9d\x84\x9e\t> <' > b.txt
printf '\xff\xfe<\x00<\x00\n\x00' > utf16.txt
printf '\xef\xbb\xbfab\xff<\n' > kaputt.txt
mkdir ordner
printf '<' > ' lz'
printf '>' > -
printf '<<' > geheim.txt
chmod 600 geheim.txt
[ "$(id -u)" = 0 ] && chown 0:0 geheim.txt || chmod 000 geheim.txt
printf '>' > "$(printf 'n\xff.txt')"
A1='a.txt:2:9: "<" statt ">" gefunden: "<x> \xc3\xa4 <y"\na.txt:2:15: "<" am Ende gefunden ohne abschlie\xc3\x9fendes ">"!\n'
B='b.txt:1:2: "<" statt ">" gefunden: "<<>>"\nb.txt:1:4: ">" statt "<" gefunden: "<<>>"\nb.txt:2:9: ">" statt "<" gefunden: "\xf0\x9d\x84\x9e\t> <"\nb.txt:2:11: "<" am Ende gefunden ohne abschlie\xc3\x9fendes ">"!\n'

fall gnu 1 "$A1$B" "" $P -f gnu a.txt gut.txt b.txt
fall gnu-standard 1 "$A1" "" $P -p '<>' a.txt
fall json 1 '{"datei":"b.txt","zeile":1,"spalte":2,"versatz":1,"art":"auf","gefunden":"<","erwartet":">","auszug":"<<>>"}\n{"datei":"b.txt","zeile":1,"spalte":4,"versatz":3,"art":"zu","gefunden":">","erwartet":"<","auszug":"<<>>"}\n{"datei":"b.txt","zeile":2,"spalte":9,"versatz":10,"art":"zu","gefunden":">","erwartet":"<","auszug":"\xf0\x9d\x84\x9e\\t> <"}\n{"datei":"b.txt","zeile":2,"spalte":11,"versatz":12,"art":"offen","gefunden":"<","erwartet":">","auszug":null}\n' "" $P --format=json b.txt
fall github 1 '::error file=a.txt,line=2,col=9::"<" statt ">" gefunden: "<x> \xc3\xa4 <y"\n::error file=a.txt,line=2,col=15::"<" am Ende gefunden ohne abschlie\xc3\x9fendes ">"!\n' "" $P -f github a.txt
fall utf16 1 'utf16.txt:1:2: "<" statt ">" gefunden: "<<"\nutf16.txt:1:1: "<" am Ende gefunden ohne abschlie\xc3\x9fendes ">"!\n' "" $P -f gnu utf16.txt
fall ok 0 "" "" $P -f gnu gut.txt gut.txt
fall fehler-und-weiter 2 "$A1$B" "paarzeichen: fehlt.txt: Die Datei existiert nicht\npaarzeichen: ordner: Ist ein Ordner\npaarzeichen: kaputt.txt: Ung\xc3\xbcltige UTF-8-Folge bei Versatz 5 (Byte 6)\n" \
  $P -f gnu fehlt.txt a.txt ordner kaputt.txt b.txt
fall nicht-lesbar 2 "" "paarzeichen: geheim.txt: Zugriff verweigert\n" als_benutzer $P -f gnu geheim.txt gut.txt
fall pipe 1 '(Standardeingabe):1:2: "<" statt ">" gefunden: "<<>>"\n(Standardeingabe):1:4: ">" statt "<" gefunden: "<<>>"\n(Standardeingabe):2:9: ">" statt "<" gefunden: "\xf0\x9d\x84\x9e\t> <"\n(Standardeingabe):2:11: "<" am Ende gefunden ohne abschlie\xc3\x9fendes ">"!\n' "" \
  bash -c "cat b.txt | $P -f gnu -"
fall umgeleitet 1 '(Standardeingabe):2:9: "<" statt ">" gefunden: "<x> \xc3\xa4 <y"\n(Standardeingabe):2:15: "<" am Ende gefunden ohne abschlie\xc3\x9fendes ">"!\n' "" bash -c "$P -f gnu - < a.txt"
fall dev-stdin 1 '/dev/stdin:2:9: "<" statt ">" gefunden: "<x> \xc3\xa4 <y"\n/dev/stdin:2:15: "<" am Ende gefunden ohne abschlie\xc3\x9fendes ">"!\n' "" bash -c "cat a.txt | $P -f gnu /dev/stdin"
fall strich-datei 1 './-:1:1: ">" statt "<" gefunden: ">"\n' "" $P -f gnu ./-
fall leerzeichen-name 1 ' lz:1:1: "<" am Ende gefunden ohne abschlie\xc3\x9fendes ">"!\n' "" $P -f gnu ' lz'
fall name-ohne-utf8 1 '{"datei":"n\\udcff.txt","zeile":1,"spalte":1,"versatz":0,"art":"zu","gefunden":">","erwartet":"<","auszug":">"}\n' "" \
  $P -f json "$(printf 'n\xff.txt')"
fall paar 1 'a.txt:1:3: "<" statt "\xc3\xa4" gefunden: "a <b"\na.txt:2:9: "<" statt "\xc3\xa4" gefunden: "<x> \xc3\xa4 <y"\n' "" $P -f gnu --paar='ä<' a.txt
fall paar-falsch 2 "" 'paarzeichen: Das Paar "<>>" besteht nicht aus genau zwei Zeichen\nAufruf: paarzeichen [OPTION]... [--] DATEI...  (mehr mit: paarzeichen --help)\n' $P -p '<>>' a.txt
fall paar-bmp 2 "" 'paarzeichen: Das Zeichen "\xf0\x9f\x98\x80" kann nicht gepr\xc3\xbcft werden: es liegt au\xc3\x9ferhalb der Basisebene von Unicode (\xc3\xbcber U+FFFF)\nAufruf: paarzeichen [OPTION]... [--] DATEI...  (mehr mit: paarzeichen --help)\n' $P -p '<😀' a.txt
fall keine-datei 2 "" 'paarzeichen: Es wurde keine Datei angegeben\nAufruf: paarzeichen [OPTION]... [--] DATEI...  (mehr mit: paarzeichen --help)\n' $P -q
fall leise 1 "" "" $P -q gut.txt a.txt
fall leise-ok 0 "" "" $P --quiet gut.txt
fall leise-fehler 2 "" "paarzeichen: fehlt: Die Datei existiert nicht\n" $P -q a.txt fehlt
fall volle-ausgabe 2 "" "paarzeichen: Standardausgabe: Auf dem Ger\xc3\xa4t ist kein Speicherplatz mehr verf\xc3\xbcgbar\n" \
  bash -c "$P -f gnu a.txt > /dev/full"

# A text with the UTF-8 mark and an invalid byte far into it gives no
# finding and status 2, on one CPU as on all, quiet or not.
{ printf '\xef\xbb\xbf'; yes '> x' | head -n 1500000; printf '\xff'; } > spaet.txt
SPAET='paarzeichen: spaet.txt: Ung\xc3\xbcltige UTF-8-Folge bei Versatz 6000003 (Byte 6000004)\n'
erste_cpu=$(taskset -pc $$ | sed 's/.*: //; s/[,-].*//')
fall spaet-ungueltig-1cpu 2 "" "$SPAET" taskset -c "$erste_cpu" $P -f gnu spaet.txt
fall spaet-ungueltig-alle 2 "" "$SPAET" $P -f gnu spaet.txt
fall spaet-ungueltig-leise-1cpu 2 "" "$SPAET" taskset -c "$erste_cpu" $P -q spaet.txt
fall spaet-ungueltig-leise-alle 2 "" "$SPAET" $P -q spaet.txt

# A named pipe whose writer comes later is waited for and read to its end.
mkfifo rohr
(sleep 0.5; timeout 20 bash -c "printf 'x > y\\n' > rohr") &
fall fifo-spaeter-schreiber 1 'rohr:1:3: ">" statt "<" gefunden: "x > y"\n' "" timeout 20 $P -f gnu rohr
wait

# A stream's text ends at its first U+0000: nothing after it is copied, so a
# copy limited to 1 MB (ulimit -f) takes a pipe with 30 MB after it. Without
# the U+0000 the copy fails, and its error names TMPDIR.
fall strom-null 1 '(Standardeingabe):1:3: ">" statt "<" gefunden: "a > b"\n' "" \
  bash -c "(printf 'a > b\\n\\0'; yes x | head -c 30000000) | (ulimit -f 1000; $P -f gnu -)"
fall strom-null-utf16 1 '(Standardeingabe):1:1: ">" statt "<" gefunden: ">\xc4\x80"\n' "" \
  bash -c "(printf '\\xff\\xfe>\\x00\\x00\\x01\\x00\\x00'; yes x | head -c 30000000) | (ulimit -f 1000; $P -f gnu -)"
fall strom-voll 2 "" "paarzeichen: (Standardeingabe): Der Datenstrom kann nicht nach TMPDIR (\"$ordner\") kopiert werden: Die Datei ist zu gro\xc3\x9f\n" \
  bash -c "yes x | head -c 3000000 | (ulimit -f 1000; TMPDIR=$ordner $P -f gnu -)"
fall dev-zero 0 "" "" timeout 20 $P -f gnu /dev/zero
fall tmpdir-fehlt 2 "" 'paarzeichen: (Standardeingabe): Der Datenstrom kann nicht nach TMPDIR ("/nonexistent") kopiert werden: Die Datei existiert nicht\n' \
  bash -c "printf 'x >\\n' | TMPDIR=/nonexistent $P -f gnu -"
# Several files without an option: an operand after the first that is
# longer than one character and names a file or a folder makes the call the
# list form with the default format, every operand a file.
mkdir kapitel
cp a.txt gut.txt b.txt kapitel/
fall ohne-schalter 1 "$A1$B" "" $P a.txt gut.txt b.txt
fall ohne-schalter-glob 1 "$(printf '%b' "$A1$B" | sed 's/^/kapitel\//')\n" "" sh -c "$P kapitel/*.txt"
fall ohne-schalter-ordner 2 "" "paarzeichen: ordner: Ist ein Ordner\n" $P gut.txt ordner
fall ohne-schalter-erste-fehlt 2 "$A1" "paarzeichen: fehlt.txt: Die Datei existiert nicht\n" $P fehlt.txt a.txt
fall ohne-schalter-nach-ende 1 './-:1:1: ">" statt "<" gefunden: ">"\n' "" $P -- gut.txt ./-
# Otherwise the interactive form, as ever: "((" and "))" give "(" and ")",
# one character is a pair character though a file of that name exists.
printf '' > '('
printf 'x\n' > ohne.txt
for aufruf in "ohne.txt fehlt.txt" "ohne.txt (( ))" "ohne.txt ( ) a.txt-fehlt"; do
  # shellcheck disable=SC2086
  PAARZEICHEN_LOG=$ordner/interaktiv.log $P $aufruf </dev/null >aus.txt 2>err.txt
  s=$?
  if [ "$s" = 0 ] && grep -q '^paarzeichen V1.01' aus.txt && grep -q '^Die Datei "ohne.txt" ist OK!$' aus.txt &&
     [ ! -s err.txt ]; then
    echo "ok  interaktiv: $aufruf"
  else
    echo "*** interaktiv: $aufruf: Status $s"; cat aus.txt err.txt | sed 's/^/    /'; fehler=1
  fi
done
rm -f '('

# --label names standard input in every format, in the errors too; other
# files keep their names.
fall label-gnu 1 'kapitel/b.txt:1:2: "<" statt ">" gefunden: "<<>>"\nkapitel/b.txt:1:4: ">" statt "<" gefunden: "<<>>"\nkapitel/b.txt:2:9: ">" statt "<" gefunden: "\xf0\x9d\x84\x9e\t> <"\nkapitel/b.txt:2:11: "<" am Ende gefunden ohne abschlie\xc3\x9fendes ">"!\n' "" \
  bash -c "cat b.txt | $P --label=kapitel/b.txt -"
fall label-json 1 '{"datei":"a \\"b\\" \\\\ c","zeile":1,"spalte":1,"versatz":0,"art":"zu","gefunden":">","erwartet":"<","auszug":">"}\n{"datei":"./-","zeile":1,"spalte":1,"versatz":0,"art":"zu","gefunden":">","erwartet":"<","auszug":">"}\n' "" \
  bash -c "$P -f json --label 'a \"b\" \\ c' - gut.txt ./- < ./-"
fall label-github 1 '::error file=x%3Ay%2Cz.txt,line=1,col=1::">" statt "<" gefunden: ">"\n' "" \
  bash -c "$P -f github --label=x:y,z.txt - < ./-"
fall label-fehler 2 "" "paarzeichen: kaputt.txt: Ung\xc3\xbcltige UTF-8-Folge bei Versatz 5 (Byte 6)\n" \
  bash -c "$P --label=kaputt.txt - < kaputt.txt"
fall label-leer 2 "" 'paarzeichen: Der Name der Standardeingabe (--label) ist leer\nAufruf: paarzeichen [OPTION]... [--] DATEI...  (mehr mit: paarzeichen --help)\n' \
  $P --label= -

# The messages in the language of the locale, as gettext reads LC_ALL,
# LC_MESSAGES, LANG and LANGUAGE: English for en_*, German for C, POSIX,
# unset and de_*; LANGUAGE only beside a locale other than C (glibc), and
# de before en in it stays German. Nothing else changes: the columns, the
# json format, the interactive form.
fehlend=$(sprachen_fehlen)
if [ -n "$fehlend" ]; then
  echo "*** Sprachen: es fehlen $fehlend (localedef, Paket locales)"; fehler=1
fi
EN_A1='a.txt:2:9: "<" found instead of ">": "<x> \xc3\xa4 <y"\na.txt:2:15: "<" found at the end without a closing ">"\n'
EN_B='b.txt:1:2: "<" found instead of ">": "<<>>"\nb.txt:1:4: ">" found instead of "<": "<<>>"\nb.txt:2:9: ">" found instead of "<": "\xf0\x9d\x84\x9e\t> <"\nb.txt:2:11: "<" found at the end without a closing ">"\n'
EN_USAGE='Usage: paarzeichen [OPTION]... [--] FILE...  (more with: paarzeichen --help)\n'
DE_USAGE='Aufruf: paarzeichen [OPTION]... [--] DATEI...  (mehr mit: paarzeichen --help)\n'
EN_FEHLER="paarzeichen: fehlt.txt: No such file or directory\npaarzeichen: ordner: Is a directory\npaarzeichen: kaputt.txt: Invalid UTF-8 sequence at offset 5 (byte 6)\n"
DE_FEHLER="paarzeichen: fehlt.txt: Die Datei existiert nicht\npaarzeichen: ordner: Ist ein Ordner\npaarzeichen: kaputt.txt: Ung\xc3\xbcltige UTF-8-Folge bei Versatz 5 (Byte 6)\n"
while read -r name umgebung; do
  case $name in de-*) aus="$A1$B" err=$DE_FEHLER usage=$DE_USAGE ;; *) aus="$EN_A1$EN_B" err=$EN_FEHLER usage=$EN_USAGE ;; esac
  # shellcheck disable=SC2086
  fall "sprache-$name" 2 "$aus" "$err" env -u LC_ALL $umgebung $P a.txt fehlt.txt gut.txt ordner kaputt.txt b.txt
  # shellcheck disable=SC2086
  fall "sprache-$name-aufruf" 2 "" "paarzeichen: $( [ "${name%%-*}" = de ] &&
    echo 'Die Option "-x" gibt es nicht' || echo 'There is no option "-x"')\n$usage" \
    env -u LC_ALL $umgebung $P -f gnu -x a.txt
done <<'TABELLE'
de-unset LANG=
de-C LANG=C
de-POSIX LANG=POSIX
de-C.UTF-8 LANG=C.UTF-8
de-de_DE LANG=de_DE.UTF-8
de-LANGUAGE-en-neben-C LANG=C LANGUAGE=en
de-LANGUAGE-de:en LANG=de_DE.UTF-8 LANGUAGE=de:en
de-LC_MESSAGES-vor-LANG LANG=en_US.UTF-8 LC_MESSAGES=de_DE.UTF-8
de-LC_ALL-vor-allem LC_ALL=C LANG=en_US.UTF-8 LC_MESSAGES=en_US.UTF-8
en-LANG LANG=en_US.UTF-8
en-LC_ALL LANG=de_DE.UTF-8 LC_ALL=en_US.UTF-8
en-LC_MESSAGES LANG=C LC_MESSAGES=en_US.UTF-8
en-LANGUAGE-neben-de LANG=de_DE.UTF-8 LANGUAGE=en
TABELLE
E="env -u LC_ALL LANG=en_US.UTF-8"
printf '1 %% 2 %% b\n' > prozent.txt
fall en-github 1 '::error file=a.txt,line=2,col=9::"<" found instead of ">": "<x> \xc3\xa4 <y"\n::error file=a.txt,line=2,col=15::"<" found at the end without a closing ">"\n' "" \
  $E $P -f github a.txt
# The message around the excerpt made for each pair; a "%" in it escaped.
fall en-github-prozent 1 '::error file=prozent.txt,line=1,col=7::"%25" found instead of "b": "%25 2 %25 b"\n' "" \
  $E $P -f github -p '%b' prozent.txt
fall en-json-wie-deutsch 1 '{"datei":"(Standardeingabe)","zeile":1,"spalte":1,"versatz":0,"art":"zu","gefunden":">","erwartet":"<","auszug":">"}\n' "" \
  bash -c "$E $P -f json - < ./-"
fall en-standardeingabe 1 '(standard input):1:1: ">" found instead of "<": ">"\n' "" bash -c "$E $P -f gnu - < ./-"
fall en-label 1 'x.txt:1:1: ">" found instead of "<": ">"\n' "" bash -c "$E $P --label=x.txt - < ./-"
fall en-tmpdir 2 "" 'paarzeichen: (standard input): The stream cannot be copied to TMPDIR ("/nonexistent"): No such file or directory\n' \
  bash -c "printf 'x >\\n' | TMPDIR=/nonexistent $E $P -f gnu -"
fall en-nicht-lesbar 2 "" "paarzeichen: geheim.txt: Permission denied\n" als_benutzer $E $P -f gnu geheim.txt gut.txt
fall en-volle-ausgabe 2 "" "paarzeichen: standard output: No space left on device\n" bash -c "$E $P -f gnu a.txt > /dev/full"
fall en-paar 2 "" "paarzeichen: The character \" \" cannot be checked: spaces and control characters (up to U+0020) are no pair characters\n$EN_USAGE" \
  $E $P -p '< ' a.txt
fall en-keine-datei 2 "" "paarzeichen: No file given\n$EN_USAGE" $E $P -q
fall en-format 2 "" "paarzeichen: There is no format \"xml\" (gnu, json, github)\n$EN_USAGE" $E $P -f xml a.txt
# The interactive form speaks German in every locale.
printf 'x\n' > ohne.txt
env -u LC_ALL LANG=en_US.UTF-8 LANGUAGE=en $P ohne.txt </dev/null >aus.txt 2>&1
if grep -q '^Die Datei "ohne.txt" ist OK!$' aus.txt; then echo "ok  en-interaktiv-deutsch"
else echo "*** en-interaktiv-deutsch:"; sed 's/^/    /' aus.txt; fehler=1; fi
# --help in English: the same options and lines as the German help, none of
# its German text, within 80 columns.
LC_ALL=C $P --help > hilfe.de
env -u LC_ALL LANG=en_US.UTF-8 $P --help > hilfe.en
grund=""
[ "$(head -n 2 hilfe.en)" = "Usage: paarzeichen [OPTION]... [--] FILE...
       paarzeichen FILE [OPEN [CLOSE]]" ] || grund="Kopf: $(head -n 2 hilfe.en)"
optionen() { grep -oE '^  (-[a-zA-Z?], )?--?[a-z]*' "$1" | sort; }
[ "$(optionen hilfe.de)" = "$(optionen hilfe.en)" ] || grund="$grund; Optionen: $(optionen hilfe.en | tr '\n' ' ')"
deutsch=$(grep -vxF -e '' -e '  paarzeichen -f json text.txt     # JSON Lines' \
               -e '  git show :text.txt | paarzeichen --label=text.txt -' hilfe.de | grep -xF -f - hilfe.en)
[ -z "$deutsch" ] || grund="$grund; deutsch: $deutsch"
grep -q 'Umlaut\|[äöüß]\|Datei' hilfe.en && grund="$grund; deutsche Wörter: $(grep 'Umlaut\|[äöüß]\|Datei' hilfe.en | head -n 2)"
awk 'length($0) > 80 { exit 1 }' hilfe.en || grund="$grund; Zeile über 80 Spalten"
[ "$(wc -l < hilfe.en)" -ge 40 ] || grund="$grund; $(wc -l < hilfe.en) Zeilen"
if [ -z "$grund" ]; then echo "ok  en-hilfe"; else echo "*** en-hilfe: $grund"; fehler=1; fi

# The help is output like any other: a full device is an error.
fall hilfe-volle-ausgabe 2 "" "paarzeichen: Standardausgabe: Auf dem Ger\xc3\xa4t ist kein Speicherplatz mehr verf\xc3\xbcgbar\n" \
  bash -c "$P --help > /dev/full"

# The help's examples, typed into a POSIX shell in a folder with the files
# they name (a git repository for `git show`): none is refused.
if command -v git >/dev/null; then
  mkdir beispiele
  printf 'gut <a> (b)\n' > beispiele/text.txt
  printf 'x > y\n' > beispiele/zwei.txt
  git -C beispiele init -q . && git -C beispiele add text.txt
  # (and those of the English help)
  for sprache in C.UTF-8 en_US.UTF-8; do
    LC_ALL=$sprache $P --help | sed -n '/^\(Beispiele\|Examples\):$/,/^$/s/^  //p'
  done > beispiele.liste
  [ "$(wc -l < beispiele.liste)" -ge 10 ] || { echo "*** hilfe-beispiele: $(wc -l < beispiele.liste) Zeilen"; fehler=1; }
  while IFS= read -r beispiel; do
    (cd beispiele && PATH="$(dirname "$programm"):$PATH" PAARZEICHEN_LOG="$ordner/beispiel.log" \
       sh -c "$beispiel" </dev/null >../aus.txt 2>../err.txt)
    s=$?
    if [ "$s" -le 1 ] && [ ! -s err.txt ]; then
      echo "ok  hilfe-beispiel: $beispiel"
    else
      echo "*** hilfe-beispiel: $beispiel: Status $s"; cat aus.txt err.txt | sed 's/^/    /'; fehler=1
    fi
  done < beispiele.liste
else
  echo "--  hilfe-beispiele: ohne git übersprungen"
fi

# make -O keeps the lines of parallel calls whole (one rule per file).
if command -v make >/dev/null; then
  mkdir parallel
  for i in 1 2 3 4 5 6 7 8; do
    for k in $(seq 1 3000); do printf 'a > b %s\n' "$i"; done > "parallel/t$i.txt"
  done
  printf 'pruefen: $(patsubst %%.txt,%%.ok,$(wildcard t*.txt))\n%%.ok: %%.txt\n\t@paarzeichen -f gnu $<\n' > parallel/Makefile
  (cd parallel && PATH="$(dirname "$programm"):$PATH" make -s -k -j8 -O 2>&1 | cat) > aus.txt
  ganz=$(grep -cE '^t[1-8]\.txt:[0-9]+:3: ">" statt "<" gefunden: "a > b [1-8]"$' aus.txt)
  rest=$(grep -vE '^t[1-8]\.txt:[0-9]+:3: ">" statt "<" gefunden: "a > b [1-8]"$' aus.txt | grep -vc '^make: ')
  if [ "$ganz" = 24000 ] && [ "$rest" = 0 ]; then
    echo "ok  make -j8 -O: 24000 ganze Zeilen"
  else
    echo "*** make -j8 -O: $ganz ganze Zeilen, $rest andere"; fehler=1
  fi
fi

# A reader that goes away: the program ends quietly, as grep does.
for i in $(seq 1 3000); do printf '<<\n'; done > viele.txt
fall pipe-zu 0 'viele.txt:1:2: "<" statt ">" gefunden: "<<"\n' "" bash -c "$P -f gnu viele.txt viele.txt | head -1"
bash -c "$P -f gnu viele.txt viele.txt | head -1; echo \${PIPESTATUS[0]} > status.txt" >/dev/null
fall pipe-zu-status 0 "141\n" "" cat status.txt

# Many files in the order given, with few descriptors.
rm -f reihe.txt erwartet.txt
for i in $(seq 1 200); do
  if [ $((i % 7)) = 0 ]; then printf 'x>\n' > "f$i.txt"; echo "f$i.txt:1:2: \">\" statt \"<\" gefunden: \"x>\"" >> erwartet.txt
  else printf 'ok\n' > "f$i.txt"; fi
  echo "f$i.txt" >> reihe.txt
done
fall viele-dateien 1 "$(cat erwartet.txt)\n" "" bash -c "ulimit -n 32; $P -f gnu \$(cat reihe.txt)"
fall wenige-deskriptoren 1 "$(cat erwartet.txt)\n" "" bash -c "ulimit -n 12; $P -f gnu \$(cat reihe.txt)"

# The interactive form: no log over its own output (the file standard
# output writes to, by any name), and no question outside a terminal.
printf '<<\n' > i.txt
fall log-ist-ausgabe 2 "" "" bash -c "PAARZEICHEN_LOG=/dev/stdout $P i.txt > so.txt < /dev/null"
if grep -q 'Es trat ein Fehler beim Speichern der Logdatei "/dev/stdout" auf!' so.txt &&
   grep -q '^paarzeichen V1.01' so.txt && ! grep -q 'Zeile 1' so.txt && ! tr -d '\n' < so.txt | grep -qP '\x00'; then
  echo "ok  log-ist-ausgabe: Ausgabe heil"
else
  echo "*** log-ist-ausgabe: Ausgabe:"; cat -A so.txt; fehler=1
fi
ln -s so2.txt anderer-name.txt
fall log-ist-ausgabe-anderer-name 2 "" "" bash -c "PAARZEICHEN_LOG=$ordner/anderer-name.txt $P i.txt > so2.txt < /dev/null"
grep -q 'Speichern der Logdatei' so2.txt && ! grep -q 'Zeile 1' so2.txt || { echo "*** anderer Name: Log über der Ausgabe"; fehler=1; }
[ ! -e nie.log ] || { echo "*** die Listenform schrieb eine Logdatei"; fehler=1; }

exit $fehler
