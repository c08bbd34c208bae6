#!/usr/bin/env bash
# The documents of the list form checked by their readers: one call over a
# varied set of files (several, one that fails, a folder, standard input
# with and without --label, UTF-16, invalid UTF-8, controls and U+FFFF in
# excerpts, many findings, a file checked in pieces, names with spaces,
# "%&<>\"'", a control and a byte that is not UTF-8, an absolute one) as
# sarif, checkstyle and json. The SARIF log against the official 2.1.0
# schema (tests/liste/dokumente.py, python3-jsonschema) and by the SARIF
# multitool (scripts/install-deps.sh installs it), whose errors fail, and
# whose warnings fail too but for the two this tool means to give
# (SARIF2005: no informationUri, SARIF2008: no $schema; the log names no
# host). The checkstyle document parsed as XML 1.0, both against the json
# lines of the same call.
#   tests/liste/dokumente.sh PROGRAMM
set -uo pipefail
programm=$(readlink -f "$1")
hier=$(cd "$(dirname "$0")" && pwd)
multitool=${PAARZEICHEN_MULTITOOL:-${XDG_CACHE_HOME:-$HOME/.cache}/paarzeichen/sarif-multitool/node_modules/@microsoft/sarif-multitool-linux}
ordner=$(mktemp -d "${TMPDIR:-/tmp}/paarzeichen-dokumente-XXXXXX")
trap 'rm -rf "$ordner"' EXIT
cd "$ordner"
export PAARZEICHEN_LOG="$ordner/nie.log"
status=0
ergebnis() {
  if [ -z "$2" ]; then echo "ok      $1"; else echo "FEHLER  $1: $2"; status=1; fi
}
for werkzeug in "$multitool/Sarif.Multitool" "$multitool/sarif-2.1.0.json"; do
  [ -e "$werkzeug" ] || { echo "FEHLER  $werkzeug fehlt (scripts/install-deps.sh)"; exit 1; }
done
/usr/bin/python3 -c 'import jsonschema' || { echo "FEHLER  python3-jsonschema fehlt"; exit 1; }

printf 'a <b\n\t<x> \xc3\xa4 <y\n' > a.txt
printf 'gut <a>\n' > gut.txt
printf '\xff\xfe<\x00<\x00\n\x00>\x00>\x00' > utf16.txt
printf 'Gr\xf6\xdfe > x\n' > latin.txt
printf 'steuer \x01\x1f\x7f <\x0b< \xef\xbf\xbf "\x27&\n' > steuer.txt
for i in $(seq 1 3000); do printf '<< %s >\n' "$i"; done > viele.txt
{ yes 'a < b >' | head -c $((6 << 20)); printf '> c\n'; } > gross.txt
mkdir -p 'mit leer' ordner
printf '>' > 'mit leer/p%20 &<>"'\''.txt'
printf '>' > "$(printf 'n\xff\x01.txt')"
printf '<' > "$ordner/absolut.txt"
dateien=(a.txt gut.txt fehlt.txt utf16.txt - latin.txt steuer.txt ordner viele.txt gross.txt
         'mit leer/p%20 &<>"'\''.txt' "$(printf 'n\xff\x01.txt')" "$ordner/absolut.txt")
printf 'fehlt.txt\nordner\n' > fehldateien.txt

printf '<<>>\n\xf0\x9d\x84\x9e\t> <' > b.txt
for form in json sarif checkstyle; do
  "$programm" -f "$form" "${dateien[@]}" < b.txt > "aus.$form" 2> "err.$form"
  echo $? > "status.$form"
done
grund=""
for form in sarif checkstyle; do
  [ "$(cat "status.$form")" = 2 ] || grund="$grund; $form: Status $(cat "status.$form")"
  cmp -s "err.$form" err.json || grund="$grund; $form: Standardfehler anders als bei json"
done
[ "$(wc -l < aus.json)" -gt 3000 ] || grund="$grund; nur $(wc -l < aus.json) Funde"
ergebnis "ein Aufruf, drei Formate: Status, Fehlermeldungen" "${grund#; }"

aus=$(/usr/bin/python3 "$hier/dokumente.py" "$multitool/sarif-2.1.0.json" aus.json aus.sarif \
        aus.checkstyle fehldateien.txt)
ergebnis "SARIF nach dem Schema, checkstyle als XML, beide wie json" "$aus"

# Standard input with --label, alone: the log of a call with no failure.
"$programm" -f sarif --label='kapitel/b c.txt' - < b.txt > eingabe.sarif
: > keine.txt
"$programm" -f checkstyle --label='kapitel/b c.txt' - < b.txt > eingabe.checkstyle
"$programm" -f json --label='kapitel/b c.txt' - < b.txt > eingabe.json
aus=$(/usr/bin/python3 "$hier/dokumente.py" "$multitool/sarif-2.1.0.json" eingabe.json eingabe.sarif \
        eingabe.checkstyle keine.txt)
ergebnis "Standardeingabe mit --label, ohne Fehler" "$aus"

# Nested pairs: the kinds of the nested check (falsch, ungeschlossen) as
# rules and results of their own, beside those of one pair.
printf 'a (b [c) d] e\n] { x <\n' > satz.txt
for form in json sarif checkstyle; do
  "$programm" -n --paare='()[]{}' -f "$form" satz.txt > "satz.$form"
done
grund=""
for art in falsch ungeschlossen zu offen; do
  grep -q "\"art\":\"$art\"" satz.json || grund="$grund; keine Art $art in json"
done
aus=$(/usr/bin/python3 "$hier/dokumente.py" "$multitool/sarif-2.1.0.json" satz.json satz.sarif \
        satz.checkstyle keine.txt)
ergebnis "geschachtelte Paare: SARIF nach dem Schema, checkstyle als XML, beide wie json" \
  "${grund#; }${aus:+; $aus}"

# The multitool's own rules on both logs.
for log in aus.sarif eingabe.sarif satz.sarif; do
  bericht=$log.bericht
  "$multitool/Sarif.Multitool" validate -o "$bericht" "$log" \
    >multitool.txt 2>&1
  rc=$?
  aus=$(/usr/bin/python3 - "$bericht" <<'EOF'
import json, sys
try:
    lauf = json.load(open(sys.argv[1]))["runs"][0]
except Exception as e:
    print(f"kein Bericht: {e}"); sys.exit()
erlaubt = {"SARIF2005", "SARIF2008"}
for r in lauf.get("results", []):
    stufe = r.get("level", "warning")
    if stufe == "error" or (stufe == "warning" and r["ruleId"] not in erlaubt):
        print(f'{stufe} {r["ruleId"]}: {r["message"].get("text", r["message"].get("arguments"))}')
for a in lauf.get("invocations", []):
    for n in a.get("toolExecutionNotifications", []) + a.get("toolConfigurationNotifications", []):
        if n.get("level", "warning") == "error":
            print("Werkzeugfehler: " + n["message"]["text"])
EOF
)
  [ "$rc" = 0 ] || aus="Status $rc: $(head -c 300 multitool.txt) $aus"
  ergebnis "SARIF-Multitool: $log" "$aus"
done

# A log the multitool must refuse: it can fail.
sed 's/"startLine":1,/"startLine":0,/' eingabe.sarif > kaputt.sarif
"$multitool/Sarif.Multitool" validate -o kaputt.bericht kaputt.sarif \
  >/dev/null 2>&1
if /usr/bin/python3 -c 'import json,sys; r=json.load(open("kaputt.bericht"))["runs"][0].get("results",[]); sys.exit(0 if any(x.get("level")=="error" for x in r) else 1)'; then
  ergebnis "SARIF-Multitool lehnt startLine 0 ab" ""
else
  ergebnis "SARIF-Multitool lehnt startLine 0 ab" "kein Fehler gemeldet"
fi

# The README's GitHub workflow (yamllint, strict; `on:` is a key there, not
# a truth value) and its check step, and the Jenkins step's script, run in a
# git repository as written: one SARIF log and one checkstyle document.
readme=$hier/../../README.md
awk '/^### GitHub Code-Scanning/ { a = 1 } a && /^```$/ { exit } a && f { print } a && /^```yaml$/ { f = 1 }' \
  "$readme" > workflow.yml
grund=""
[ -s workflow.yml ] || grund="kein Workflow im README"
aus=$(yamllint -s -d '{extends: default, rules: {truthy: {check-keys: false}, line-length: {max: 100}}}' \
        workflow.yml 2>&1) || grund="$grund; $aus"
ergebnis "README: der Workflow nach yamllint" "${grund#; }"
/usr/bin/python3 -c 'import sys, yaml
for s in yaml.safe_load(open("workflow.yml"))["jobs"]["paarzeichen"]["steps"]:
    if "paarzeichen" in s.get("run", ""): print(s["run"], end="")' > schritt.sh
awk '/^```groovy$/ { g = 1 } g && /^    .\x27\x27$/ { exit } g && f { sub(/^      /, ""); print } g && /sh .\x27\x27#!\/bin\/bash$/ { f = 1 }' \
  "$readme" > jenkins.sh
mkdir repo && (cd repo && git init -q . && printf 'a > b\n' > 'mit leer.txt' && printf 'gut\n' > gut.txt &&
  mkdir -p unter && printf '<<\n' > unter/c.txt && printf '>' > nicht.md && git add . )
grund=""
for s in schritt.sh jenkins.sh; do
  grep -q 'paarzeichen -f' "$s" || grund="$grund; $s: kein Aufruf im README gefunden"
  (cd repo && PATH="$(dirname "$programm"):$PATH" bash -e "../$s") > "$s.aus" 2>&1 ||
    grund="$grund; $s: Status $?: $(head -c 200 "$s.aus")"
done
printf '{"datei":"mit leer.txt","zeile":1,"art":"zu"}\n{"datei":"unter/c.txt","zeile":1,"art":"auf"}\n{"datei":"unter/c.txt","zeile":1,"art":"offen"}\n' > repo.json
if [ -z "$grund" ]; then
  grund=$(/usr/bin/python3 "$hier/dokumente.py" "$multitool/sarif-2.1.0.json" repo.json \
            repo/paarzeichen.sarif repo/paarzeichen.xml keine.txt)
fi
ergebnis "README: Prüfschritt des Workflows und der Jenkins-Schritt" "${grund#; }"

# Streamed: two files of 1.5 million findings each make documents of about
# 1.5 GB (SARIF) and 0.9 GB (checkstyle); the program's memory stays that
# of a few portions.
yes '<<' | head -n 1500000 > dicht.txt
for form in sarif checkstyle; do
  /usr/bin/time -o rss.txt -f %M "$programm" -f "$form" dicht.txt dicht.txt | wc -c > bytes.txt
  rss=$(tail -n 1 rss.txt)
  grund=""
  [ "$rss" -lt 32768 ] || grund="$rss KiB"
  [ "$(cat bytes.txt)" -gt 900000000 ] || grund="$grund; nur $(cat bytes.txt) Bytes"
  ergebnis "gestreamt: $form, $(($(cat bytes.txt) >> 20)) MiB mit $((rss >> 10)) MiB Speicher" "${grund#; }"
done

exit $status
