#!/usr/bin/env bash
# Writes the width table of src/Ausgabe/Anzeigebreite.cpp (the ranges
# between the markers there) from what vim shows: every code point from
# U+00A0 on (no surrogates) on a line of its own after an "x", and vim's
# virtual column of the line's end, in Debian's vim (vim.nox, its default
# settings: `-N`, no vimrc of a user's, a UTF-8 locale). Run it after an
# update of vim and look at the difference:
#   scripts/anzeigebreiten.sh && git diff src/Ausgabe/Anzeigebreite.cpp
set -euo pipefail
cd "$(dirname "$0")/.."
command -v vim.nox >/dev/null || { echo "Es fehlt: vim.nox (scripts/install-deps.sh)" >&2; exit 1; }
arbeit=$(mktemp -d "${TMPDIR:-/tmp}/paarzeichen-breiten.XXXXXX")
trap 'rm -rf "$arbeit"' EXIT

python3 - "$arbeit/zeichen.txt" <<'PY'
import sys
with open(sys.argv[1], 'w', encoding='utf-8') as f:
    for c in range(0xA0, 0x110000):
        if not 0xD800 <= c <= 0xDFFF:
            f.write('x' + chr(c) + '\n')
PY
cat >"$arbeit/messen.vim" <<'VIM'
set nomore
execute 'edit' fnameescape(g:ein)
let s:aus = []
for s:l in range(1, line('$'))
  call add(s:aus, virtcol([s:l, '$']) - 2)
endfor
call writefile(s:aus, g:aus)
qa!
VIM
(cd "$arbeit" && env -i PATH=/usr/bin:/bin HOME="$arbeit" LC_ALL=C.UTF-8 TERM=dumb \
   timeout -k 5 120 vim.nox -N -i NONE -n -es --cmd "let g:ein = 'zeichen.txt' | let g:aus = 'breiten.txt'" \
   -S messen.vim </dev/null >/dev/null 2>&1) || true
version=$(dpkg-query -W -f '${Version}' vim-nox 2>/dev/null || vim.nox --version | head -n 1)

python3 - "$arbeit/breiten.txt" src/Ausgabe/Anzeigebreite.cpp "$version" <<'PY'
import sys
breiten = [int(z) for z in open(sys.argv[1])]
punkte = [c for c in range(0xA0, 0x110000) if not 0xD800 <= c <= 0xDFFF]
if len(breiten) != len(punkte):
    sys.exit('vim hat %d statt %d Zeilen gemessen' % (len(breiten), len(punkte)))
# Ranges of the same width other than 1; a surrogate between two code points
# of the same range does not end it.
bereiche = []
for c, b in zip(punkte, breiten):
    if b == 1:
        continue
    if b not in (0, 2, 6):
        sys.exit('U+%04X: Breite %d' % (c, b))
    if bereiche and bereiche[-1][2] == b and (bereiche[-1][1] + 1 == c or (bereiche[-1][1] == 0xD7FF and c == 0xE000)):
        bereiche[-1][1] = c
    else:
        bereiche.append([c, c, b])
zeilen = []
for von, bis, b in bereiche:
    zeilen.append('    {0x%04X, 0x%04X, %d},' % (von, bis, b))
text = open(sys.argv[2], encoding='utf-8').read()
anfang = text.index('// <Tabelle>\n') + len('// <Tabelle>\n')
ende = text.index('    // </Tabelle>')
kopf = '// Measured in vim %s by scripts/anzeigebreiten.sh.\n' % sys.argv[3]
open(sys.argv[2], 'w', encoding='utf-8').write(text[:anfang] + kopf + 'const Bereich kBreiten[] = {\n' + '\n'.join(zeilen) + '\n' + text[ende:])
print('%d Bereiche' % len(bereiche))
PY
