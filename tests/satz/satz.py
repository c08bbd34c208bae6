#!/usr/bin/env python3
"""Several pairs and nested pairs in the list form, against a plain model.

Random texts over the pair characters, letters, blanks, tabs, "ä", "漢" and
the three line ends, in UTF-8 with and without its mark and in UTF-16 LE
and BE, from empty to a few hundred KiB and a few above 4 MiB (checked in
pieces on several threads), are checked by the program with `-f json`
on one processor, on two and on all it may use. Every line of its output
must be the model's: the model is a plain loop over the characters with a
state per pair, or with one stack over all pairs under -n. The program's
run with several pairs without -n must also be its own one-pair runs
merged, and the wrong calls must be usage errors.

    satz.py PROGRAMM ORDNER SEED [--ein-paar]

ORDNER takes the files; SEED makes them. --ein-paar: only one pair and
no -n (for a program that knows only one pair). Exit status 1 at the
first difference, which is printed with its command line.
"""

import bisect
import json
import os
import random
import re
import shlex
import subprocess
import sys
from concurrent.futures import ThreadPoolExecutor

# The pairs the cases draw their sets from; every character of them (and
# the rest of the alphabet) has display width 1.
PAARE_ALLE = ["()", "[]", "{}", "<>", '""', "''", "«»", "/\\"]
SAETZE = [
    ["()"],
    ["<>"],
    ['""'],
    ["«»"],
    ["()", "[]", "{}"],
    ["()", '""'],
    ["«»", "()", "''"],
    ["[]", "()"],
    PAARE_ALLE,  # eight, the most there may be
]
# Characters that are in no set of a case still stand in its texts.
PAARZEICHEN = "".join(PAARE_ALLE)
BUCHSTABEN = "abcdefghijklmnopqrstuvwxyzXYZ"
BREIT = "漢"  # width 2; every other character of the texts is 1 but tab
ZEILENENDEN = ["\n", "\r\n", "\r"]
TABWEITE = 8
MIB = 1 << 20
# Every unit up to U+0020 is cut from both ends of an excerpt.
RAND = "".join(chr(c) for c in range(0x21))
WORTANFANG = re.compile(r"(?:^|(?<= ))[^ ]")
ZEILENENDE = re.compile(r"\r\n|\r|\n")


# ---------------------------------------------------------------- model

def paarzeichen_in(text, paare):
    """The pair characters of the text in order: (character, index, its
    pair's number, the pair's opening and closing character)."""
    paar_von = {c: k for k, p in enumerate(paare) for c in p}
    for m in re.finditer("[" + re.escape("".join(paare)) + "]", text):
        c = m.group()
        k = paar_von[c]
        yield c, m.start(), k, paare[k][0], paare[k][1]


def pruefe_einzeln(text, paare):
    """Each pair on its own, as the check of one pair does it: a list of
    findings (art, index, gefunden, erwartet, with excerpt)."""
    offen = [None] * len(paare)
    funde = []
    for c, i, k, auf, zu in paarzeichen_in(text, paare):
        if auf == zu:
            offen[k] = i if offen[k] is None else None
        elif c == auf:
            if offen[k] is None:
                offen[k] = i
            else:
                funde.append(("auf", i, auf, zu, True))
        elif offen[k] is None:
            funde.append(("zu", i, zu, auf, True))
        else:
            offen[k] = None
    rest = sorted((i, k) for k, i in enumerate(offen) if i is not None)
    funde += [("offen", i, paare[k][0], paare[k][1], False) for i, k in rest]
    return funde


def pruefe_geschachtelt(text, paare):
    """One stack over all pairs (-n): the findings in the order they are
    certain."""
    stapel = []  # (pair, index of its opening character)
    anzahl = [0] * len(paare)  # how often each pair is on the stack
    funde = []

    def oeffnen(k, i):
        stapel.append((k, i))
        anzahl[k] += 1

    def schliessen(tiefe):
        for q, _ in stapel[tiefe:]:
            anzahl[q] -= 1
        del stapel[tiefe:]

    for c, i, k, auf, zu in paarzeichen_in(text, paare):
        if auf == zu:
            if stapel and stapel[-1][0] == k:
                schliessen(len(stapel) - 1)
            else:
                oeffnen(k, i)
        elif c == auf:
            oeffnen(k, i)
        elif not stapel:
            funde.append(("zu", i, zu, auf, True))
        elif stapel[-1][0] == k:
            schliessen(len(stapel) - 1)
        else:
            innen = paare[stapel[-1][0]][1]
            if anzahl[k]:
                # Its pair further out: what is open inside it stays unclosed.
                tiefe = len(stapel) - 1
                while stapel[tiefe][0] != k:
                    tiefe -= 1
                for q, o in stapel[tiefe + 1:]:
                    funde.append(("ungeschlossen", o, paare[q][0], paare[q][1], False))
                schliessen(tiefe)
            funde.append(("falsch", i, zu, innen, True))
    funde += [("offen", o, paare[q][0], paare[q][1], False) for q, o in stapel]
    return funde


def breite(s):
    """Display columns of s (no tab, no line end)."""
    return len(s) + s.count(BREIT)


class Orte:
    """Line, column, byte offset and excerpt of indexes of a text."""

    def __init__(self, text, kodierung):
        self.text = text
        self.kodierung = kodierung
        self.enden = [(m.start(), m.end()) for m in ZEILENENDE.finditer(text)]
        self.endanfaenge = [a for a, _ in self.enden]
        self.worte = {}

    def zeile(self, i):
        """0-based number of the line of index i, its start and its end."""
        z = bisect.bisect_right(self.endanfaenge, i)
        anfang = self.enden[z - 1][1] if z else 0
        ende = self.enden[z][0] if z < len(self.enden) else len(self.text)
        return z, anfang, ende

    def alle(self, indexe):
        """{index: (zeile, spalte, versatz)} for the indexes, counted in one
        sweep."""
        aus = {}
        marke = {"utf8": 0, "utf8bom": 3, "utf16le": 2, "utf16be": 2}[self.kodierung]
        utf16 = self.kodierung.startswith("utf16")
        bytes_bis, bis = marke, 0
        sp_zeile, sp_bis, sp_wert = -1, 0, 0
        for i in sorted(set(indexe)):
            if utf16:
                versatz = marke + 2 * i
            else:
                bytes_bis += len(self.text[bis:i].encode("utf-8"))
                bis = i
                versatz = bytes_bis
            z, anfang, _ = self.zeile(i)
            if z != sp_zeile:
                sp_zeile, sp_bis, sp_wert = z, anfang, 0
            teile = self.text[sp_bis:i].split("\t")
            for t in teile[:-1]:
                sp_wert = (sp_wert + breite(t)) // TABWEITE * TABWEITE + TABWEITE
            sp_wert += breite(teile[-1])
            sp_bis = i
            aus[i] = (z + 1, sp_wert + 1, versatz)
        return aus

    def auszug(self, i):
        """From the second word start before index i (or the line's first)
        to before the fifth word start after that one, trimmed."""
        z, anfang, ende = self.zeile(i)
        if z not in self.worte:
            zeile = self.text[anfang:ende]
            self.worte[z] = [anfang + m.start() for m in WORTANFANG.finditer(zeile)]
        worte = self.worte[z]
        vor = bisect.bisect_left(worte, i)
        w = vor - 2 if vor >= 2 else 0
        a = worte[w] if w < len(worte) else i
        e = worte[w + 5] if w + 5 < len(worte) else ende
        return self.text[a:e].strip(RAND)


def js(s):
    return json.dumps(s, ensure_ascii=False)


def erwartete_zeilen(name, text, kodierung, paare, geschachtelt):
    """The program's json lines for the file, as it writes them."""
    funde = (pruefe_geschachtelt if geschachtelt else pruefe_einzeln)(text, paare)
    orte = Orte(text, kodierung)
    stellen = orte.alle(i for _, i, _, _, _ in funde)
    vorn = '{"datei":%s,"zeile":' % js(name)
    aus = []
    for art, i, gefunden, erwartet, mit_auszug in funde:
        zeile, spalte, versatz = stellen[i]
        aus.append('%s%d,"spalte":%d,"versatz":%d,"art":"%s","gefunden":%s,"erwartet":%s,'
                   '"auszug":%s}\n' % (vorn, zeile, spalte, versatz, art, js(gefunden), js(erwartet),
                                       js(orte.auszug(i)) if mit_auszug else "null"))
    return aus


# Texts whose findings are known, each as (art, index, gefunden,
# erwartet): the model must give them, and the program too.
P2, P3 = ["()", "[]"], ["()", "[]", "{}"]
BEKANNT = [
    # text, pairs, -n, findings
    ("", ["()"], True, []),
    ("(()", ["()"], False, [("auf", 1, "(", ")")]),
    ("(()", ["()"], True, [("offen", 0, "(", ")")]),
    ("((", ["()"], True, [("offen", 0, "(", ")"), ("offen", 1, "(", ")")]),
    (")x(", ["()"], True, [("zu", 0, ")", "("), ("offen", 2, "(", ")")]),
    ('"a"b"', ['""'], False, [("offen", 4, '"', '"')]),
    ("([)]", P2, False, []),
    ("([)]", P2, True, [("ungeschlossen", 1, "[", "]"), ("falsch", 2, ")", "]"),
                        ("zu", 3, "]", "[")]),
    ("(]", P2, True, [("falsch", 1, "]", ")"), ("offen", 0, "(", ")")]),
    ("{[(}", P3, True, [("ungeschlossen", 1, "[", "]"), ("ungeschlossen", 2, "(", ")"),
                        ("falsch", 3, "}", ")")]),
    ("{[(]}", P3, True, [("ungeschlossen", 2, "(", ")"), ("falsch", 3, "]", ")")]),
    # Findings in the text first, then what is open at the end, by place.
    ("[()) ]]", P2, False, [("zu", 3, ")", "("), ("zu", 6, "]", "[")]),
    ("[(]) (", P2, False, [("offen", 5, "(", ")")]),
    ("[ ( ))", P2, False, [("zu", 5, ")", "("), ("offen", 0, "[", "]")]),
    ("([", ["[]", "()"], False, [("offen", 0, "(", ")"), ("offen", 1, "[", "]")]),
    # A pair of equal characters closes only as the innermost.
    ('("(")', ["()", '""'], True, [("ungeschlossen", 3, '"', '"'), ("falsch", 4, ")", '"'),
                                   ("offen", 0, "(", ")"), ("offen", 1, '"', '"')]),
    ('("(")', ["()", '""'], False, [("auf", 2, "(", ")")]),
    ('"()"', ["()", '""'], True, []),
    ('(")', ["()", '""'], True, [("ungeschlossen", 1, '"', '"'), ("falsch", 2, ")", '"')]),
    # One pair nested: a second opening character is no finding.
    ("<<>", ["<>"], True, [("offen", 0, "<", ">")]),
]


def modell_pruefen():
    """The model against the known findings; a difference is the model's."""
    for text, paare, geschachtelt, soll in BEKANNT:
        ist = [f[:4] for f in (pruefe_geschachtelt if geschachtelt else pruefe_einzeln)(text, paare)]
        if ist != soll:
            raise Abweichung("Das Modell irrt: %r %s%s\n  gibt %r\n  statt %r"
                             % (text, " ".join(paare), " -n" if geschachtelt else "", ist, soll), [])


# ------------------------------------------------------------ the texts

def fuellpool(rng, n, zeilenenden, dichte_breit):
    """n characters without pair characters: letters, blanks, tabs, "ä",
    "漢" and the line ends given."""
    zeichen = list(BUCHSTABEN) + [" ", "\t", "ä", BREIT] + zeilenenden
    gewichte = [1] * len(BUCHSTABEN) + [8, 2, 1, dichte_breit] + [1.5] * len(zeilenenden)
    return "".join(rng.choices(zeichen, gewichte, k=n))


def zeilenenden_fuer(rng):
    return rng.choice([ZEILENENDEN, ["\n"], ["\r\n"], ["\r"], ["\n", "\r"], []])


def text_gleich(rng, n, paare):
    """Independent characters: the pairs of the set weighted by a random
    density, every other pair character a little."""
    enden = zeilenenden_fuer(rng)
    eigene = "".join(paare)
    zeichen = list(eigene) + list(PAARZEICHEN) + list(BUCHSTABEN) + [" ", "\t", "ä", BREIT] + enden
    dichte = rng.choice([0.2, 1, 4, 20] if n < 20000 else [0.02, 0.1, 0.5])
    gewichte = ([dichte] * len(eigene) + [0.1] * len(PAARZEICHEN) + [1] * len(BUCHSTABEN)
                # Without blanks every excerpt of a long line is all of it.
                + [rng.choice([0, 3, 10] if n < 2000 else [3, 10]), rng.choice([0, 1, 3]), 1,
                   rng.choice([0, 1])]
                + [rng.choice([0.3, 2])] * len(enden))
    return "".join(rng.choices(zeichen, gewichte, k=n))


def geschachtelt_schreiben(rng, n, paare, pool, fuell, irrlaeufer, fehler, auf, zu, auf_bis):
    """n characters of pairs as a stack writes them, filler between: an
    opener with chance `auf` (up to index auf_bis), the innermost's closer
    with `zu` - auf, a stray character of `irrlaeufer` with `fehler`; the
    parts, to be joined."""
    teile, stapel, laenge = [], [], 0
    zufall, bereich = rng.random, rng.randrange
    while laenge < n:
        r = zufall()
        if r < fehler:
            t = irrlaeufer[bereich(len(irrlaeufer))]
        elif r < auf and laenge < auf_bis:
            k = bereich(len(paare))
            stapel.append(k)
            t = paare[k][0]
        elif r < zu:
            t = paare[stapel.pop()][1] if stapel else " "
        else:
            a = bereich(len(pool) - fuell)
            t = pool[a:a + bereich(1, fuell + 1)]
        teile.append(t)
        laenge += len(t)
    return teile


def text_struktur(rng, n, paare, fehler=None, fuell=None):
    """Mostly well nested pairs with filler between and now and then a
    character out of place, so that stacks grow deep and close far off."""
    pool = fuellpool(rng, 1 << 16, zeilenenden_fuer(rng), rng.choice([0, 1]))
    fehler = rng.choice([0.0, 0.002, 0.02, 0.1]) if fehler is None else fehler
    fuell = fuell or rng.choice([2, 8, 40] if n < 20000 else [20, 80])
    return "".join(geschachtelt_schreiben(rng, n, paare, pool, fuell, PAARZEICHEN, fehler,
                                          0.3, 0.6, n))[:n]


def text_tief(rng, n, paare, fehler):
    """Openers with filler up to half of n, then their closers in turn: a
    stack as deep as tens of thousands whose pairs close half a text away,
    in other pieces; now and then a stray opener, and one stray closer near
    the end that leaves what is open above its pair unclosed."""
    pool = fuellpool(rng, 1 << 16, ["\n", "\r\n"], 1)
    teile = geschachtelt_schreiben(rng, n, paare, pool, 200, [p[0] for p in PAARE_ALLE], fehler,
                                   0.5, 0.5, n // 2)
    teile.insert(len(teile) * 4 // 5, " " + paare[-1][1] + " ")
    return "".join(teile)[:n]


def kodiert(text, kodierung):
    if kodierung == "utf8":
        return text.encode("utf-8")
    if kodierung == "utf8bom":
        return b"\xef\xbb\xbf" + text.encode("utf-8")
    if kodierung == "utf16le":
        return b"\xff\xfe" + text.encode("utf-16-le")
    return b"\xfe\xff" + text.encode("utf-16-be")


def kleine_groesse(rng):
    r = rng.random()
    if r < 0.1:
        return rng.randrange(0, 4)
    if r < 0.5:
        return rng.randrange(4, 200)
    if r < 0.85:
        return rng.randrange(200, 20000)
    return rng.randrange(20000, 300000)


# ------------------------------------------------------------ the calls

def paaroptionen(rng, paare, ein_paar):
    """The pairs as options, in one of the ways they may be given: each
    with -p, --paar= or attached, or some of them at once with --paare=;
    a list of options, each a list of its arguments."""
    if paare == ["<>"] and rng.random() < 0.3:
        return []
    aus, i = [], 0
    while i < len(paare):
        if not ein_paar and rng.random() < 0.4:
            j = rng.randrange(i + 1, len(paare) + 1)
            aus.append(["--paare=" + "".join(paare[i:j])])
            i = j
            continue
        weise = rng.randrange(3)
        aus.append([["-p", paare[i]], ["--paar=" + paare[i]], ["-p" + paare[i]]][weise])
        i += 1
    return aus


class Lauf:
    def __init__(self, programm, ordner):
        self.programm = programm
        self.ordner = ordner
        erlaubt = sorted(os.sched_getaffinity(0))
        # One processor, two, and all the process may use.
        self.cpus = [["taskset", "-c", str(erlaubt[0])]]
        if len(erlaubt) >= 2:
            self.cpus.append(["taskset", "-c", "%d,%d" % (erlaubt[0], erlaubt[1])])
        self.cpus.append([])

    def starten(self, vorn, optionen, dateien):
        befehl = vorn + [self.programm, "-f", "json"] + optionen + ["--"] + dateien
        r = subprocess.run(befehl, cwd=self.ordner, capture_output=True)
        return befehl, r

    def befehlszeile(self, befehl):
        return "cd %s && %s" % (shlex.quote(self.ordner), " ".join(shlex.quote(a) for a in befehl))


OHNE_AUSZUG = re.compile(rb',"auszug":(?:null|"(?:[^"\\]|\\.)*")\}$', re.M)
ORT = re.compile(rb'^\{"datei":"([^"\\]*)",.*?"versatz":(\d+),"art":"(\w+)"', re.M)


class Abweichung(Exception):
    def __init__(self, text, dateien):
        super().__init__(text)
        self.dateien = dateien


def vergleichen(lauf, befehl, r, erwartet, dateien, seed, mit_auszug, gegen="erwartet"):
    """Raises Abweichung with the first difference of the program's run r
    from the expected lines (str, each with its line end)."""
    status = 1 if erwartet else 0
    soll = "".join(erwartet).encode("utf-8")
    ist = r.stdout
    if not mit_auszug:
        soll, ist = OHNE_AUSZUG.sub(b"}", soll), OHNE_AUSZUG.sub(b"}", ist)
    if ist == soll and r.returncode == status and not r.stderr:
        return
    bericht = ["Abweichung (Seed %d)" % seed, "  " + lauf.befehlszeile(befehl),
               "  Status %d (%s %d)" % (r.returncode, gegen, status)]
    if r.stderr:
        bericht.append("  Fehlerausgabe: " + r.stderr.decode("utf-8", "replace").strip())
    soll, ist = soll.splitlines(), ist.splitlines()
    n = next((k for k in range(min(len(ist), len(soll))) if ist[k] != soll[k]),
             min(len(ist), len(soll)))
    if ist != soll:
        zeigen = lambda z: z.decode("utf-8", "replace")
        bericht.append("  %d Zeilen, %s %d; die erste andere ist Zeile %d:"
                       % (len(ist), gegen, len(soll), n + 1))
        if n > 0:
            bericht.append("    davor:    " + zeigen(soll[n - 1]))
        bericht.append("    %-9s " % (gegen + ":") + (zeigen(soll[n]) if n < len(soll) else "(keine)"))
        bericht.append("    bekommen: " + (zeigen(ist[n]) if n < len(ist) else "(keine)"))
        m = ORT.match(soll[n] if n < len(soll) else ist[n])
        if m:
            bericht.append("  Datei: %s" % os.path.join(lauf.ordner, m.group(1).decode()))
    bericht.append("  Dateien des Aufrufs: " + " ".join(dateien))
    raise Abweichung("\n".join(bericht), dateien)


def einzeln_vereint(ausgaben, dateien):
    """The one-pair runs' lines merged per file: the findings in the text
    by their place, then the pairs open at the end by theirs."""
    je_datei = {d.encode(): ([], []) for d in dateien}
    for ausgabe in ausgaben:
        for z in ausgabe.splitlines(keepends=True):
            m = ORT.match(z)
            je_datei[m.group(1)][m.group(3) == b"offen"].append((int(m.group(2)), z.decode("utf-8")))
    aus = []
    for d in dateien:
        for teil in je_datei[d.encode()]:
            aus += [z for _, z in sorted(teil)]
    return aus


# ------------------------------------------------------------ the cases

class Fall:
    """One call: a set of pairs, with or without -n, over some files."""

    def __init__(self, paare, geschachtelt, optionen, dateien):
        self.paare = paare
        self.geschachtelt = geschachtelt
        self.optionen = optionen
        self.dateien = dateien  # (name, text, kodierung)


def faelle_machen(rng, ordner, ein_paar):
    saetze = [s for s in SAETZE if len(s) == 1] if ein_paar else SAETZE
    faelle = []
    nummer = 0

    def datei(text, kodierung):
        nonlocal nummer
        nummer += 1
        name = "t%03d.%s.txt" % (nummer, kodierung)
        with open(os.path.join(ordner, name), "wb") as f:
            f.write(kodiert(text, kodierung))
        return (name, text, kodierung)

    def fall(paare, geschachtelt, dateien):
        optionen = paaroptionen(rng, paare, ein_paar)
        angehaengt = [k for k, o in enumerate(optionen) if o[0].startswith("-p") and len(o[0]) > 2]
        if geschachtelt and angehaengt and rng.random() < 0.3:
            k = rng.choice(angehaengt)
            optionen[k] = ["-n" + optionen[k][0][1:]]  # bundled: -np()
        elif geschachtelt:
            optionen.insert(rng.randrange(len(optionen) + 1), [rng.choice(["-n", "--verschachtelt"])])
        faelle.append(Fall(paare, geschachtelt, [a for o in optionen for a in o], dateien))

    kodierungen = ["utf8", "utf8bom", "utf16le", "utf16be"]
    for text, paare, geschachtelt, _ in BEKANNT:
        if not ein_paar or (len(paare) == 1 and not geschachtelt):
            fall(paare, geschachtelt, [datei(text, rng.choice(kodierungen))])
    for _ in range(150):
        paare = rng.choice(saetze)
        geschachtelt = not ein_paar and rng.random() < 0.55
        dateien = []
        for _ in range(rng.choice([1, 1, 2, 4])):
            n = kleine_groesse(rng)
            art = rng.choice([text_gleich, text_gleich, text_struktur])
            dateien.append(datei(art(rng, n, paare), rng.choice(kodierungen)))
        fall(paare, geschachtelt, dateien)

    # Files checked in pieces: above 4 MiB, two threads on two processors
    # and more on all; deep stacks closed pieces away, long lines across
    # the pieces' ends, UTF-16.
    grosse = [
        ("utf8", 9 * MIB, ["()", "[]", "{}"], 0.0005),
        ("utf8bom", 6 * MIB, PAARE_ALLE, 0.005),
        ("utf16le" if rng.random() < 0.5 else "utf16be", 2 * MIB + 300000, ['()', '""'], 0.02),
        ("utf8bom", 5 * MIB, ["«»", "()", "''"], 0.002),
    ]
    for kodierung, n, paare, fehler in grosse:
        if ein_paar:
            paare = paare[:1]
        if kodierung == "utf8":
            text = text_tief(rng, n, paare, fehler)
        else:
            text = text_struktur(rng, n, paare, fehler, fuell=200)
        if kodierung == "utf8bom":
            # A line of 3 MiB across a piece's end, in the middle.
            mitte = len(text) // 2
            text = (text[:mitte] + text[mitte:mitte + 3 * MIB].replace("\n", " ").replace("\r", " ")
                    + text[mitte + 3 * MIB:])
        d = datei(text, kodierung)
        fall(paare, False, [d])
        if not ein_paar:
            fall(paare, True, [d])
    return faelle


# The wrong calls: each is a usage error (status 2, nothing on standard
# output), with -n as without.
FALSCHE_AUFRUFE = [
    ["-p", "()", "-p", "()"],                 # the same pair twice
    ["-p", '""', "--paar=" + '""'],
    ["-p", "()", "-p", ")]"],                 # a closing character in two pairs
    ["-p", "()", "-p", "[("],                 # an opening one as another's closer
    ["--paare=()(]"],
    ["--paare=()[]", "-p", "{]"],
    ["-p", "aa", "-p", "ab"],
    ["--paare=()["],                          # not two characters each
    ["--paare=" + "".join(PAARE_ALLE) + "$%"],  # nine pairs
    ["-p", "$%"] + ["--paare=" + "".join(PAARE_ALLE)],
    ["--paare=()[]{}<>", "--paare=«»''/\\", "-p", "$%", "-p", "+-"],
]


def falsche_aufrufe(lauf, ordner, seed):
    leer = "leer.txt"
    with open(os.path.join(ordner, leer), "w") as f:
        f.write("(x)\n")
    for optionen in FALSCHE_AUFRUFE:
        for n in ([], ["-n"]):
            befehl, r = lauf.starten([], n + optionen, [leer])
            if r.returncode != 2 or r.stdout or not r.stderr:
                raise Abweichung("Abweichung (Seed %d): kein falscher Aufruf\n  %s\n  Status %d, "
                                 "Ausgabe %r, Fehlerausgabe %r"
                                 % (seed, lauf.befehlszeile(befehl), r.returncode,
                                    r.stdout[:200], r.stderr[:200]), [leer])


def main():
    argumente = sys.argv[1:]
    ein_paar = "--ein-paar" in argumente
    argumente = [a for a in argumente if a != "--ein-paar"]
    programm, ordner, seed = os.path.abspath(argumente[0]), argumente[1], int(argumente[2])
    mit_auszug = os.environ.get("SATZ_OHNE_AUSZUG") != "1"
    rng = random.Random(seed)
    lauf = Lauf(programm, ordner)
    faelle = faelle_machen(rng, ordner, ein_paar)
    aufrufe = 0
    try:
        modell_pruefen()
        if not ein_paar:
            falsche_aufrufe(lauf, ordner, seed)
            aufrufe += 2 * len(FALSCHE_AUFRUFE)
        with ThreadPoolExecutor(max_workers=max(2, len(lauf.cpus))) as pool:
            for fall in faelle:
                namen = [d[0] for d in fall.dateien]
                laeufe = [pool.submit(lauf.starten, vorn, fall.optionen, namen) for vorn in lauf.cpus]
                vereinzelt = []
                if len(fall.paare) > 1 and not fall.geschachtelt:
                    vereinzelt = [pool.submit(lauf.starten, [], ["-p", p], namen) for p in fall.paare]
                erwartet = []
                for name, text, kodierung in fall.dateien:
                    erwartet += erwartete_zeilen(name, text, kodierung, fall.paare, fall.geschachtelt)
                for z in laeufe:
                    befehl, r = z.result()
                    vergleichen(lauf, befehl, r, erwartet, namen, seed, mit_auszug)
                    aufrufe += 1
                if vereinzelt:
                    # The several pairs without -n are the one-pair runs merged.
                    ergebnisse = [z.result() for z in vereinzelt]
                    for befehl, r in ergebnisse:
                        if r.returncode not in (0, 1) or r.stderr:
                            raise Abweichung("Abweichung (Seed %d): ein Paar allein\n  %s\n  Status %d: %s"
                                             % (seed, lauf.befehlszeile(befehl), r.returncode,
                                                r.stderr.decode("utf-8", "replace")), namen)
                    vereint = einzeln_vereint([r.stdout for _, r in ergebnisse], namen)
                    befehl, r = laeufe[-1].result()
                    try:
                        vergleichen(lauf, befehl, r, vereint, namen, seed, True, gegen="einzeln")
                    except Abweichung as e:
                        raise Abweichung(str(e) + "\n  (einzeln: die Läufe je Paar allein vereint: "
                                         + "; ".join(lauf.befehlszeile(b) for b, _ in ergebnisse) + ")",
                                         namen)
                    aufrufe += len(ergebnisse)
    except Abweichung as e:
        print(e)
        # The files of the call that differs stay, for its command line.
        for name in os.listdir(ordner):
            if name not in e.dateien:
                os.remove(os.path.join(ordner, name))
        return 1
    groesse = sum(len(kodiert(t, k)) for f in faelle for _, t, k in f.dateien)
    print("ok  %d Fälle, %d Aufrufe, %.1f MiB (Seed %d%s)"
          % (len(faelle), aufrufe, groesse / MIB, seed, ", nur ein Paar" if ein_paar else ""))
    return 0


if __name__ == "__main__":
    sys.exit(main())
