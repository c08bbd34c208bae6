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

# The multitool's own rules on both logs.
for log in aus.sarif eingabe.sarif; do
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

exit $status
