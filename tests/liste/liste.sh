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
# The documents, one per call: the SARIF log (its run's header, a result a
# line, a file that failed as a notification at the end) and checkstyle (a
# file element for each file, one that failed as an error at line 0).
SARIF_KOPF='{"version":"2.1.0","runs":[{"tool":{"driver":{"name":"paarzeichen","version":"1.01","rules":[{"id":"auf","name":"AnfangInOffenemPaar","shortDescription":{"text":"\\"<\\" gefunden, w\xc3\xa4hrend ein Paar offen ist"},"fullDescription":{"text":"Auf ein \\"<\\" muss ein \\">\\" folgen, bevor das n\xc3\xa4chste \\"<\\" kommt."},"defaultConfiguration":{"level":"error"}},{"id":"zu","name":"EndeOhnePaar","shortDescription":{"text":"\\">\\" gefunden, w\xc3\xa4hrend kein Paar offen ist"},"fullDescription":{"text":"Vor jedem \\">\\" muss ein \\"<\\" stehen, das noch kein \\">\\" hat."},"defaultConfiguration":{"level":"error"}},{"id":"offen","name":"OffenAmEnde","shortDescription":{"text":"\\"<\\" am Ende gefunden ohne abschlie\xc3\x9fendes \\">\\""},"fullDescription":{"text":"Auf das letzte \\"<\\" des Texts muss noch ein \\">\\" folgen."},"defaultConfiguration":{"level":"error"}}]}},"columnKind":"utf16CodeUnits","results":[\n'
fall sarif 2 "$SARIF_KOPF"'{"ruleId":"auf","ruleIndex":0,"level":"error","message":{"text":"\\"<\\" statt \\">\\" gefunden"},"locations":[{"physicalLocation":{"artifactLocation":{"uri":"a.txt"},"region":{"startLine":2,"startColumn":2,"endColumn":3,"snippet":{"text":"<x> \xc3\xa4 <y"}}}}]}\n,{"ruleId":"offen","ruleIndex":2,"level":"error","message":{"text":"\\"<\\" am Ende gefunden ohne abschlie\xc3\x9fendes \\">\\"!"},"locations":[{"physicalLocation":{"artifactLocation":{"uri":"a.txt"},"region":{"startLine":2,"startColumn":8,"endColumn":9}}}]}\n,{"ruleId":"auf","ruleIndex":0,"level":"error","message":{"text":"\\"<\\" statt \\">\\" gefunden"},"locations":[{"physicalLocation":{"artifactLocation":{"uri":"b.txt"},"region":{"startLine":1,"startColumn":2,"endColumn":3,"snippet":{"text":"<<>>"}}}}]}\n,{"ruleId":"zu","ruleIndex":1,"level":"error","message":{"text":"\\">\\" statt \\"<\\" gefunden"},"locations":[{"physicalLocation":{"artifactLocation":{"uri":"b.txt"},"region":{"startLine":1,"startColumn":4,"endColumn":5,"snippet":{"text":"<<>>"}}}}]}\n,{"ruleId":"zu","ruleIndex":1,"level":"error","message":{"text":"\\">\\" statt \\"<\\" gefunden"},"locations":[{"physicalLocation":{"artifactLocation":{"uri":"b.txt"},"region":{"startLine":2,"startColumn":4,"endColumn":5,"snippet":{"text":"\xf0\x9d\x84\x9e\\t> <"}}}}]}\n,{"ruleId":"offen","ruleIndex":2,"level":"error","message":{"text":"\\"<\\" am Ende gefunden ohne abschlie\xc3\x9fendes \\">\\"!"},"locations":[{"physicalLocation":{"artifactLocation":{"uri":"b.txt"},"region":{"startLine":2,"startColumn":6,"endColumn":7}}}]}\n],"invocations":[{"executionSuccessful":false,"toolExecutionNotifications":[\n{"level":"error","message":{"text":"Die Datei existiert nicht"},"locations":[{"physicalLocation":{"artifactLocation":{"uri":"fehlt.txt"}}}]}\n]}]}]}\n' "paarzeichen: fehlt.txt: Die Datei existiert nicht\n" $P -f sarif a.txt fehlt.txt b.txt
fall sarif-label 1 "$SARIF_KOPF"'{"ruleId":"zu","ruleIndex":1,"level":"error","message":{"text":"\\">\\" statt \\"<\\" gefunden"},"locations":[{"physicalLocation":{"artifactLocation":{"uri":"kapitel/%C3%A4%20b%25.txt"},"region":{"startLine":1,"startColumn":1,"endColumn":2,"snippet":{"text":">"}}}}]}\n],"invocations":[{"executionSuccessful":true}]}]}\n' "" \
  bash -c "$P -f sarif --label='kapitel/ä b%.txt' - < ./-"
fall sarif-ok 0 "$SARIF_KOPF"'],"invocations":[{"executionSuccessful":true}]}]}\n' "" $P -f sarif gut.txt gut.txt
fall checkstyle 2 '<?xml version="1.0" encoding="UTF-8"?>\n<checkstyle version="4.3">\n<file name="gut.txt">\n</file>\n<file name="ordner">\n<error line="0" severity="error" source="paarzeichen.datei" message="Ist ein Ordner"/>\n</file>\n<file name="b.txt">\n<error line="1" column="2" severity="error" source="paarzeichen.auf" message="&quot;&lt;&quot; statt &quot;&gt;&quot; gefunden: &quot;&lt;&lt;&gt;&gt;&quot;"/>\n<error line="1" column="4" severity="error" source="paarzeichen.zu" message="&quot;&gt;&quot; statt &quot;&lt;&quot; gefunden: &quot;&lt;&lt;&gt;&gt;&quot;"/>\n<error line="2" column="9" severity="error" source="paarzeichen.zu" message="&quot;&gt;&quot; statt &quot;&lt;&quot; gefunden: &quot;\xf0\x9d\x84\x9e&#9;&gt; &lt;&quot;"/>\n<error line="2" column="11" severity="error" source="paarzeichen.offen" message="&quot;&lt;&quot; am Ende gefunden ohne abschlie\xc3\x9fendes &quot;&gt;&quot;!"/>\n</file>\n</checkstyle>\n' "paarzeichen: ordner: Ist ein Ordner\n" $P -f checkstyle gut.txt ordner b.txt
fall leise-dokument 1 "" "" $P -q -f sarif gut.txt a.txt
fall volle-ausgabe-dokument 2 "" "paarzeichen: Standardausgabe: Auf dem Ger\xc3\xa4t ist kein Speicherplatz mehr verf\xc3\xbcgbar\n" \
  bash -c "$P -f checkstyle a.txt > /dev/full"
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
# --tabstop: a.txt's line 2 begins with a tab; a Windows-1252 file counts a
# column a byte (as vim opens it: Latin-1), its \x85 four (<85>).
fall tabstop 1 'a.txt:2:5: "<" statt ">" gefunden: "<x> \xc3\xa4 <y"\na.txt:2:11: "<" am Ende gefunden ohne abschlie\xc3\x9fendes ">"!\n' "" $P --tabstop=4 a.txt gut.txt
fall tabstop-falsch 2 "" 'paarzeichen: Die Tabulatorweite "0" ist keine ganze Zahl von 1 bis 1000 (--tabstop)\nAufruf: paarzeichen [OPTION]... [--] DATEI...  (mehr mit: paarzeichen --help)\n' $P --tabstop=0 a.txt
printf 'Gr\xf6\xdfe \x85 >\n' > cp1252.txt
fall windows-1252 1 '{"datei":"cp1252.txt","zeile":1,"spalte":12,"versatz":8,"art":"zu","gefunden":">","erwartet":"<","auszug":"Gr\xef\xbf\xbd\xef\xbf\xbde \xef\xbf\xbd >"}\n' "" $P -f json cp1252.txt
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
# What came after it was not checked: that is an error (status 2), named
# with the place of the U+0000, beside the findings before it.
NULLREST='was danach steht, ist nicht gepr\xc3\xbcft'
fall strom-null 2 '(Standardeingabe):1:3: ">" statt "<" gefunden: "a > b"\n' \
  "paarzeichen: (Standardeingabe): Der Text endet in Zeile 2, Spalte 1 (Versatz 6, Byte 7) mit U+0000; $NULLREST\n" \
  bash -c "(printf 'a > b\\n\\0'; yes x | head -c 30000000) | (ulimit -f 1000; $P -f gnu -)"
fall strom-null-utf16 2 '(Standardeingabe):1:1: ">" statt "<" gefunden: ">\xc4\x80"\n' \
  "paarzeichen: (Standardeingabe): Der Text endet in Zeile 1, Spalte 3 (Versatz 6, Byte 7) mit U+0000; $NULLREST\n" \
  bash -c "(printf '\\xff\\xfe>\\x00\\x00\\x01\\x00\\x00'; yes x | head -c 30000000) | (ulimit -f 1000; $P -f gnu -)"
# A U+0000 that is the stream's last byte hides nothing; one more read after
# it, which brings data later, does.
fall strom-null-am-ende 1 '(Standardeingabe):1:3: ">" statt "<" gefunden: "a > b"\n' "" \
  bash -c "printf 'a > b\\n\\0' | $P -f gnu -"
fall strom-null-danach-spaeter 2 '(Standardeingabe):1:3: ">" statt "<" gefunden: "a > b"\n' \
  "paarzeichen: (Standardeingabe): Der Text endet in Zeile 2, Spalte 1 (Versatz 6, Byte 7) mit U+0000; $NULLREST\n" \
  bash -c "(printf 'a > b\\n\\0'; sleep 0.3; printf '<<') | $P -f gnu -"
fall strom-voll 2 "" "paarzeichen: (Standardeingabe): Der Datenstrom kann nicht nach TMPDIR (\"$ordner\") kopiert werden: Die Datei ist zu gro\xc3\x9f\n" \
  bash -c "yes x | head -c 3000000 | (ulimit -f 1000; TMPDIR=$ordner $P -f gnu -)"
fall dev-zero 2 "" "paarzeichen: /dev/zero: Der Text endet in Zeile 1, Spalte 1 (Versatz 0, Byte 1) mit U+0000; $NULLREST\n" \
  timeout 20 $P -f gnu /dev/zero
# A file's text that ends at a U+0000 before the file's end: the findings
# before it, the error on standard error (in github also an annotation), and
# status 2, in each format, quiet too, on one CPU as on all (a file of 6 MB
# is checked in pieces there). A U+0000 as the last unit is no break; a
# UTF-16 LE file without its mark ends at its second byte.
printf 'a >\n\t\xc3\xa4\0 <<\n' > null.txt
printf 'a >\n\0' > null-am-ende.txt
printf 'a\0b\0' > utf16-ohne-marke.txt
{ yes 'x y' | head -n 1500000; printf 'a >\n\t\xc3\xa4\0 <<\n'; yes '<<' | head -n 1000; } > null-gross.txt
NULL_GNU='null.txt:1:3: ">" statt "<" gefunden: "a >"\nnull-am-ende.txt:1:3: ">" statt "<" gefunden: "a >"\n'
NULL_ERR="paarzeichen: null.txt: Der Text endet in Zeile 2, Spalte 10 (Versatz 7, Byte 8) mit U+0000; $NULLREST\n"
GROSS_ERR="paarzeichen: null-gross.txt: Der Text endet in Zeile 1500002, Spalte 10 (Versatz 6000007, Byte 6000008) mit U+0000; $NULLREST\n"
for cpu in 1cpu alle; do
  vor=(); [ "$cpu" = 1cpu ] && vor=(taskset -c "$erste_cpu")
  fall "null-gnu-$cpu" 2 "$NULL_GNU" "$NULL_ERR" "${vor[@]}" $P -f gnu null.txt null-am-ende.txt
  fall "null-github-$cpu" 2 "::error file=null.txt,line=1,col=3::\">\" statt \"<\" gefunden: \"a >\"\n::error file=null.txt,line=2,col=10::Der Text endet in Zeile 2, Spalte 10 (Versatz 7, Byte 8) mit U+0000; $NULLREST\n" \
    "$NULL_ERR" "${vor[@]}" $P -f github null.txt
  fall "null-json-$cpu" 2 '{"datei":"null.txt","zeile":1,"spalte":3,"versatz":2,"art":"zu","gefunden":">","erwartet":"<","auszug":"a >"}\n' \
    "$NULL_ERR" "${vor[@]}" $P -f json null.txt
  fall "null-leise-$cpu" 2 "" "$NULL_ERR" "${vor[@]}" $P -q null.txt
  fall "null-am-ende-$cpu" 1 'null-am-ende.txt:1:3: ">" statt "<" gefunden: "a >"\n' "" "${vor[@]}" $P -f gnu null-am-ende.txt
  fall "null-utf16-ohne-marke-$cpu" 2 "" "paarzeichen: utf16-ohne-marke.txt: Der Text endet in Zeile 1, Spalte 2 (Versatz 1, Byte 2) mit U+0000; $NULLREST\n" \
    "${vor[@]}" $P -f gnu utf16-ohne-marke.txt
  fall "null-gross-$cpu" 2 'null-gross.txt:1500001:3: ">" statt "<" gefunden: "a >"\n' "$GROSS_ERR" "${vor[@]}" $P -f gnu null-gross.txt
  fall "null-gross-leise-$cpu" 2 "" "$GROSS_ERR" "${vor[@]}" $P -q null-gross.txt
done
fall tmpdir-fehlt 2 "" 'paarzeichen: (Standardeingabe): Der Datenstrom kann nicht nach TMPDIR ("/nonexistent") kopiert werden: Die Datei existiert nicht\n' \
  bash -c "printf 'x >\\n' | TMPDIR=/nonexistent $P -f gnu -"
# A baseline: --write-baseline writes the findings of the call, sorted, one
# entry a line; --baseline leaves out those it holds, matched by file, kind,
# characters and excerpt (an edit elsewhere keeps them), as a multiset.
printf 'Ein a > b hier.\nx < y < z\n\tzwei > >\n' > p1.txt
printf 'gut\n' > p2.txt
BASIS='# paarzeichen-basis 1\np1.txt\tauf\t<>\t< y < z\np1.txt\tzu\t<>\tEin a > b hier.\np1.txt\tzu\t<>\tzwei > >\n'
P1='p1.txt:1:7: ">" statt "<" gefunden: "Ein a > b hier."\np1.txt:2:7: "<" statt ">" gefunden: "< y < z"\np1.txt:3:16: ">" statt "<" gefunden: "zwei > >"\n'
fall basis-schreiben 1 "$P1" "" $P --write-baseline=basis.txt p1.txt p2.txt
cmp -s basis.txt <(printf '%b' "$BASIS") && echo "ok  basis-schreiben-inhalt" || { echo "*** basis-schreiben-inhalt"; cat -A basis.txt; fehler=1; }
fall basis-alles-bekannt 0 "" "" $P --baseline=basis.txt p1.txt p2.txt
# Lines before, columns moved: still accepted.
printf 'neu\n\nEin a > b hier.\nx  < y < z\n\t  zwei > >\n' > p1.txt
fall basis-anderswo-bearbeitet 0 "" "" $P --baseline=basis.txt -f json p1.txt
# A new finding, a second equal one (one entry: the first takes it), a
# changed excerpt: only these, status 1; quiet: only the status.
printf 'Ein a > b hier.\nx < y < z\n\tzwei > >\nEin a > b hier.\nneu >\n\tzwei >> >\n' > p1.txt
fall basis-neue 1 'p1.txt:4:7: ">" statt "<" gefunden: "Ein a > b hier."\np1.txt:5:5: ">" statt "<" gefunden: "neu >"\np1.txt:6:14: ">" statt "<" gefunden: "zwei >> >"\np1.txt:6:15: ">" statt "<" gefunden: "zwei >> >"\np1.txt:6:17: ">" statt "<" gefunden: "zwei >> >"\n' \
  "" $P --baseline=basis.txt p1.txt
fall basis-neue-leise 1 "" "" $P -q --baseline=basis.txt p1.txt
# Standard input under its label; an entry of a file not checked is no stale one.
fall basis-label 0 "" "" bash -c "head -n 3 p1.txt | $P --baseline=basis.txt --label=p1.txt -"
fall basis-andere-datei 1 'p2.txt:1:1: ">" statt "<" gefunden: ">"\n' "" bash -c "printf '>' > p2.txt; $P --baseline basis.txt p2.txt"
# Update: written from the findings of the call, the entries of files not
# checked kept; no note then.
cp basis.txt basis-alt.txt
printf 'a.txt\tzu\t<>\tx\n' >> basis.txt
fall basis-erneuern 1 "" "" $P -q --baseline=basis.txt --write-baseline=basis.txt p1.txt
BASIS2='# paarzeichen-basis 1\na.txt\tzu\t<>\tx\np1.txt\tauf\t<>\t< y < z\np1.txt\tzu\t<>\tEin a > b hier.\np1.txt\tzu\t<>\tEin a > b hier.\np1.txt\tzu\t<>\tneu >\np1.txt\tzu\t<>\tzwei > >\np1.txt\tzu\t<>\tzwei >> >\np1.txt\tzu\t<>\tzwei >> >\np1.txt\tzu\t<>\tzwei >> >\n'
cmp -s basis.txt <(printf '%b' "$BASIS2") && echo "ok  basis-erneuern-inhalt" || { echo "*** basis-erneuern-inhalt"; cat -A basis.txt; fehler=1; }
fall basis-erneuert 0 "" "" $P --baseline=basis.txt p1.txt
# An entry no finding of a file checked here takes: a note, status as ever.
printf 'Ein a > b hier.\n' > p1.txt
fall basis-veraltet 0 "" "paarzeichen: basis.txt: Hinweis: 7 Einträge passen zu keinem Fund mehr (neu schreiben mit --write-baseline)\n" \
  $P --baseline=basis.txt p1.txt
printf 'Ein a > b hier.\nx < y < z\n\tzwei > >\n' > p1.txt
# The same lines and status on one CPU as on all (a file checked in pieces).
{ printf 'x > y\n'; yes 'ab' | head -n 3000000; printf 'x > y\n'; } > gross.txt
printf '# paarzeichen-basis 1\ngross.txt\tzu\t<>\tx > y\n' > gross.basis
fall basis-gross-1cpu 1 'gross.txt:3000002:3: ">" statt "<" gefunden: "x > y"\n' "" taskset -c "$erste_cpu" $P --baseline=gross.basis gross.txt
fall basis-gross-alle 1 'gross.txt:3000002:3: ">" statt "<" gefunden: "x > y"\n' "" $P --baseline=gross.basis gross.txt
rm -f gross.txt
# A baseline missing, unreadable or not one: status 2, no file checked.
fall basis-fehlt 2 "" "paarzeichen: fehlt.basis: Die Datei existiert nicht\n" $P --baseline=fehlt.basis p1.txt
cp basis-alt.txt geheim.basis; chmod 600 geheim.basis
[ "$(id -u)" = 0 ] && chown 0:0 geheim.basis || chmod 000 geheim.basis
fall basis-nicht-lesbar 2 "" "paarzeichen: geheim.basis: Zugriff verweigert\n" als_benutzer $P --baseline=geheim.basis p1.txt
printf '# paarzeichen-basis 1\np1.txt\tzu\t<>\tok\np1.txt\tzu\n' > kaputt.basis
fall basis-kaputt 2 "" "paarzeichen: kaputt.basis: Zeile 3 ist kein Eintrag der Basis: es sind nicht vier Felder, durch Tabulatoren getrennt\n" $P --baseline=kaputt.basis p1.txt
fall basis-ordner 2 "" "paarzeichen: ordner: Keine Datei\n" $P --baseline=ordner p1.txt
fall basis-leer 2 "" 'paarzeichen: Der Dateiname von "--write-baseline" ist leer\nAufruf: paarzeichen [OPTION]... [--] DATEI...  (mehr mit: paarzeichen --help)\n' $P --write-baseline= p1.txt
fall basis-ohne-wert 2 "" 'paarzeichen: Die Option "--baseline" braucht einen Wert\nAufruf: paarzeichen [OPTION]... [--] DATEI...  (mehr mit: paarzeichen --help)\n' $P p1.txt --baseline
# Written at once: into a folder the user may not write, an error and the
# old baseline as it was (nothing beside it either).
mkdir nurlesen && cp basis-alt.txt nurlesen/basis.txt && chmod 555 nurlesen
fall basis-nur-lesen 2 "$P1" "paarzeichen: nurlesen/basis.txt: Zugriff verweigert\n" \
  als_benutzer $P --write-baseline=nurlesen/basis.txt p1.txt
cmp -s nurlesen/basis.txt basis-alt.txt && [ "$(ls -A nurlesen)" = basis.txt ] && echo "ok  basis-nur-lesen-unberuehrt" ||
  { echo "*** basis-nur-lesen-unberuehrt"; ls -la nurlesen; fehler=1; }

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
fall en-format 2 "" "paarzeichen: There is no format \"xml\" (gnu, json, github, sarif, checkstyle)\n$EN_USAGE" $E $P -f xml a.txt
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

# Several pairs and nested ones: the kinds of the nested check, the usage
# errors (status 2, nothing on standard output), the same check however the
# pairs are given, one pair given anew is the usual check, a baseline of
# the new kinds, and the messages in English.
printf 'a (b [c) d] e\n] { x <\n' > satz.txt
SATZ='satz.txt:1:6: "[" ohne abschlie\xc3\x9fendes "]" vor ")" in Zeile 1\nsatz.txt:1:8: ")" statt "]" gefunden: "(b [c) d] e"\nsatz.txt:1:11: "]" statt "[" gefunden: "[c) d] e"\nsatz.txt:2:1: "]" statt "[" gefunden: "] { x <"\nsatz.txt:2:3: "{" am Ende gefunden ohne abschlie\xc3\x9fendes "}"!\n'
fall satz-verschachtelt 1 "$SATZ" "" $P -n -p '()' -p '[]' -p '{}' satz.txt
fall satz-paare 1 "$SATZ" "" $P --verschachtelt --paare='()[]{}' satz.txt
fall satz-einzeln 1 'satz.txt:2:1: "]" statt "[" gefunden: "] { x <"\nsatz.txt:2:3: "{" am Ende gefunden ohne abschlie\xc3\x9fendes "}"!\n' "" $P --paare='()[]{}' satz.txt
fall satz-json 1 '{"datei":"satz.txt","zeile":1,"spalte":6,"versatz":5,"art":"ungeschlossen","gefunden":"[","erwartet":"]","auszug":null}\n{"datei":"satz.txt","zeile":1,"spalte":8,"versatz":7,"art":"falsch","gefunden":")","erwartet":"]","auszug":"(b [c) d] e"}\n{"datei":"satz.txt","zeile":1,"spalte":11,"versatz":10,"art":"zu","gefunden":"]","erwartet":"[","auszug":"[c) d] e"}\n{"datei":"satz.txt","zeile":2,"spalte":1,"versatz":14,"art":"zu","gefunden":"]","erwartet":"[","auszug":"] { x <"}\n{"datei":"satz.txt","zeile":2,"spalte":3,"versatz":16,"art":"offen","gefunden":"{","erwartet":"}","auszug":null}\n' "" $P -n --paare='()[]{}' -f json satz.txt
fall satz-github 1 '::error file=satz.txt,line=1,col=6::"[" ohne abschlie\xc3\x9fendes "]" vor ")" in Zeile 1\n::error file=satz.txt,line=1,col=8::")" statt "]" gefunden: "(b [c) d] e"\n::error file=satz.txt,line=1,col=11::"]" statt "[" gefunden: "[c) d] e"\n::error file=satz.txt,line=2,col=1::"]" statt "[" gefunden: "] { x <"\n::error file=satz.txt,line=2,col=3::"{" am Ende gefunden ohne abschlie\xc3\x9fendes "}"!\n' "" $P -n --paare='()[]{}' -f github satz.txt
fall satz-englisch 1 'satz.txt:1:6: "[" without closing "]" before ")" in line 1\nsatz.txt:1:8: ")" found instead of "]": "(b [c) d] e"\nsatz.txt:1:11: "]" found instead of "[": "[c) d] e"\nsatz.txt:2:1: "]" found instead of "[": "] { x <"\nsatz.txt:2:3: "{" found at the end without a closing "}"\n' "" \
  env LC_ALL=en_US.UTF-8 $P -n --paare='()[]{}' satz.txt
fall satz-ein-paar-wie-immer 1 'satz.txt:2:7: "<" am Ende gefunden ohne abschlie\xc3\x9fendes ">"!\n' "" $P --paare='<>' satz.txt
for falsch in "-p () -p ()|Das Zeichen \"(\" steht in zwei Paaren (\"()\" und \"()\")" \
              "-p () -p ([|Das Zeichen \"(\" steht in zwei Paaren (\"()\" und \"([\")" \
              "--paare=()[|Die Paare \"()[\" sind nicht je zwei Zeichen (--paare)" \
              "--paare=()[]{}<>ab''cd,.yz|Mehr als 8 Paare (-p, --paare)"; do
  # shellcheck disable=SC2086  # the options are words of their own
  fall "satz-aufruf ${falsch%%|*}" 2 "" "paarzeichen: ${falsch#*|}\nAufruf: paarzeichen [OPTION]... [--] DATEI...  (mehr mit: paarzeichen --help)\n" \
    $P ${falsch%%|*} satz.txt
done
$P -n --paare='()[]{}' --write-baseline=satz.basis satz.txt >/dev/null
fall satz-basis 0 "" "" $P -n --paare='()[]{}' --baseline=satz.basis satz.txt
printf 'a (b [c) d] e\n] { x <\n(]\n' > satz2.txt
cp satz.basis satz2.basis && sed -i 's/^satz\.txt/satz2.txt/' satz2.basis
fall satz-basis-neu 1 'satz2.txt:3:2: "]" statt ")" gefunden: "(]"\nsatz2.txt:3:1: "(" am Ende gefunden ohne abschlie\xc3\x9fendes ")"!\n' "" $P -n --paare='()[]{}' --baseline=satz2.basis satz2.txt

# With a baseline the display column follows --tabstop as without one.
printf '\t>\n' > tab.txt
fall basis-tabstop 1 'tab.txt:1:5: ">" statt "<" gefunden: ">"\n' "" $P --tabstop=4 --write-baseline=tab.basis tab.txt

exit $fehler
