#!/usr/bin/env python3
"""The folders of src/ as layers: each folder's includes of the others
(source files, tests left out) must run downward in the order below, so
that there is no circle; no folder (apart from its subfolders) holds more
than a quarter of the source lines under src/; and every folder says in
the first line of each file what it is. With --zeichnen, prints the
drawing of the includes between the folders (for docs/entwicklung.md).

  tests/schichten/schichten.py [--zeichnen] [SRC]
"""
import collections
import os
import re
import sys

# Bottom first; a folder may include only from folders before it.
SCHICHTEN = [
    "ZkUtils", "Plattform", "ZkParameter", "Blockverfahren",  # below the check
    "Ausgabe", "Pruefung", "Stuecke", "Logspeicher",            # the core
    "ZkKonsole", "Lauf", "Liste", "Paarzeichen",                # the program
]
ANTEIL = 0.25

def quellen(src):
    for ordner in sorted(os.listdir(src)):
        pfad = os.path.join(src, ordner)
        if not os.path.isdir(pfad):
            continue
        for name in sorted(os.listdir(pfad)):
            if name.endswith((".cpp", ".h")) and not name.endswith("_test.cpp"):
                yield ordner, name, os.path.join(pfad, name)

def main():
    args = [a for a in sys.argv[1:] if not a.startswith("--")]
    zeichnen = "--zeichnen" in sys.argv
    src = args[0] if args else os.path.join(os.path.dirname(__file__), "..", "..", "src")
    kanten = collections.defaultdict(set)
    zeilen = collections.Counter()
    fehler = []
    for ordner, name, pfad in quellen(src):
        with open(pfad, encoding="utf-8") as f:
            text = f.read()
        zeilen[ordner] += text.count("\n")
        if ordner not in SCHICHTEN:
            fehler.append("%s/%s: der Ordner %s hat keine Schicht" % (ordner, name, ordner))
            continue
        if not text.startswith("//") and not text.startswith("#include \"%s.h\"" % name[:-4]):
            fehler.append("%s/%s: die erste Zeile sagt nicht, was die Datei ist" % (ordner, name))
        for inc in re.findall(r'^#include "([^"]+)"', text, re.M):
            teile = inc.split("/")
            ziel = teile[-2] if len(teile) >= 2 else ordner
            if ziel == ordner:
                continue
            kanten[ordner].add(ziel)
            if ziel in SCHICHTEN and SCHICHTEN.index(ziel) > SCHICHTEN.index(ordner):
                fehler.append("%s/%s bindet %s ein: nach oben" % (ordner, name, inc))
    gesamt = sum(zeilen.values())
    for ordner, n in zeilen.items():
        if n > ANTEIL * gesamt:
            fehler.append("%s hat %d von %d Zeilen (%.0f %%, mehr als %.0f %%)"
                          % (ordner, n, gesamt, 100.0 * n / gesamt, 100 * ANTEIL))
    if zeichnen:
        for ordner in reversed(SCHICHTEN):
            if ordner in zeilen:
                unten = [z for z in reversed(SCHICHTEN) if z in kanten[ordner]]
                print("%-15s %5d Zeilen (%2.0f %%) -> %s" % (ordner, zeilen[ordner],
                      100.0 * zeilen[ordner] / gesamt, " ".join(unten) or "-"))
    for f in fehler:
        print("*** " + f)
    if not fehler and not zeichnen:
        print("ok  %d Ordner, %d Zeilen, die Einbindungen laufen nur abwärts" % (len(zeilen), gesamt))
    return 1 if fehler else 0

if __name__ == "__main__":
    sys.exit(main())
