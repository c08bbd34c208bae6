#!/usr/bin/python3
# The documents of one call against the lines of the json format of the
# same call: a SARIF log valid against the schema (JSON Schema, the validator of
# Debian's python3-jsonschema) with one result for each line, and a
# checkstyle document that an XML 1.0 parser takes, with one error for each.
#   dokumente.py SCHEMA JSON SARIF CHECKSTYLE FEHLDATEIEN
# FEHLDATEIEN: the names of the files that failed, one a line.
import json
import sys
import xml.etree.ElementTree as ET
from urllib.parse import quote

import jsonschema

schema_datei, json_datei, sarif_datei, checkstyle_datei, fehl_datei = sys.argv[1:6]
fehler = []


def pruefe(bedingung, text):
    if not bedingung:
        fehler.append(text)


def zeilen(datei):
    with open(datei, encoding="utf-8", errors="surrogateescape") as f:
        return [z.rstrip("\n") for z in f]


erwartet = [(d["datei"], str(d["zeile"]), d["art"]) for d in map(json.loads, zeilen(json_datei))]
fehlend = zeilen(fehl_datei)

with open(schema_datei, encoding="utf-8") as f:
    schema = json.load(f)
validator = jsonschema.Draft202012Validator(schema)
with open(sarif_datei, encoding="utf-8") as f:
    log = json.load(f)
meldungen = [f"{'/'.join(map(str, e.absolute_path))}: {e.message}" for e in validator.iter_errors(log)]
pruefe(not meldungen, "SARIF gegen das Schema: " + "; ".join(meldungen[:5]))

# A copy with a value the schema does not allow must fail: the check can.
kaputt = json.loads(json.dumps(log))
kaputt["runs"][0]["results"][0]["level"] = "fehler"
pruefe(any(True for _ in validator.iter_errors(kaputt)), "das Schema nimmt level \"fehler\"")

lauf = log["runs"][0]
pruefe(log["version"] == "2.1.0" and len(log["runs"]) == 1, "version/runs")
pruefe(lauf["columnKind"] == "utf16CodeUnits", "columnKind")
regeln = [r["id"] for r in lauf["tool"]["driver"]["rules"]]
ergebnisse = []
for r in lauf["results"]:
    ort = r["locations"][0]["physicalLocation"]
    pruefe(regeln[r["ruleIndex"]] == r["ruleId"], f"ruleIndex von {r}")
    ergebnisse.append((ort["artifactLocation"]["uri"], str(ort["region"]["startLine"]), r["ruleId"]))


def uri(name):
    roh = name.encode("utf-8", "surrogateescape")
    return ("file://" if roh.startswith(b"/") else "") + quote(roh, safe="/-._~")

pruefe(ergebnisse == [(uri(n), z, a) for n, z, a in erwartet],
       f"SARIF: {len(ergebnisse)} Ergebnisse, {len(erwartet)} json-Zeilen; erste Abweichung: " +
       next((f"{e} statt {g}" for e, g in zip(ergebnisse, [(uri(n), z, a) for n, z, a in erwartet]) if e != g), "-"))
aufruf = lauf["invocations"][0]
pruefe(aufruf["executionSuccessful"] == (not fehlend), "executionSuccessful")
hinweise = [h["locations"][0]["physicalLocation"]["artifactLocation"]["uri"]
            for h in aufruf.get("toolExecutionNotifications", [])]
pruefe(hinweise == [uri(n) for n in fehlend], f"Hinweise {hinweise}")

try:
    wurzel = ET.parse(checkstyle_datei).getroot()
except ET.ParseError as e:
    fehler.append(f"checkstyle: kein XML: {e}")
else:
    pruefe(wurzel.tag == "checkstyle" and wurzel.get("version"), "checkstyle: Wurzel")
    funde, fehldateien = [], []
    for datei in wurzel:
        pruefe(datei.tag == "file" and datei.get("name"), f"checkstyle: {datei.tag}")
        for e in datei:
            pruefe(e.tag == "error" and e.get("severity") == "error" and e.get("message"),
                   f"checkstyle: {e.attrib}")
            art = e.get("source").removeprefix("paarzeichen.")
            if art == "datei":
                fehldateien.append(datei.get("name"))
            else:
                funde.append((datei.get("name"), e.get("line"), art))

    def xmlname(name):  # a byte that is not UTF-8 is U+FFFD, a control its picture
        name = name.encode("utf-8", "surrogateescape").decode("utf-8", "replace")
        return "".join(chr(0x2400 + ord(c)) if ord(c) < 0x20 and c not in "\t\n\r" else c
                       for c in name)

    soll = [(xmlname(n), z, a) for n, z, a in erwartet]
    pruefe(funde == soll, f"checkstyle: {len(funde)} Fehler, {len(erwartet)} json-Zeilen; erste "
           "Abweichung: " + next((f"{e} statt {g}" for e, g in zip(funde, soll) if e != g), "-"))
    pruefe(fehldateien == [xmlname(n) for n in fehlend], f"checkstyle: Dateifehler {fehldateien}")

for f in fehler:
    print("FEHLER  " + f)
sys.exit(1 if fehler else 0)
