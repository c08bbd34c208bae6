#!/usr/bin/env bash
# Where users plug the list form in, with the editors and the framework
# from Debian's packages:
# - vim (`:compiler paarzeichen` as installed, `:make -- %:S`, `:cc N`) and Emacs
#   (M-x compile, next-error, compilation-mode as it comes) put the cursor
#   on the finding's character, in a UTF-8 file and in a UTF-16 LE file
#   with a byte-order mark, where a tab, umlauts, a character outside the
#   BMP, a wide one, a composing one and a control character come before
#   it; the pair left open at the end too; the same with tab stops of 4
#   (vim's tabstop, passed on by the plugin; Emacs' compile counts 8
#   whatever its tab-width);
# - what vim and Emacs count apart: format characters, a C1 control, Hangul
#   jamo, a combining accent right before the pair character; files that
#   are not valid UTF-8 (Windows-1252, with and without a C1 byte, UTF-8
#   with a stray byte), which vim opens as Latin-1: vim on each pair
#   character, Emacs where the table says;
# - Debian's vim reads the place the compiler plugin is installed to;
# - `pre-commit try-repo` with .pre-commit-hooks.yaml of this repository,
#   no network: a faulty file fails the hook with its finding shown, a good
#   one passes, only .txt files are given to it;
# - the README's git hook checks what is staged, under the file's name.
# The editors and pre-commit run with no terminal, stdin from /dev/null,
# each under a timeout. Uses build/ (PAARZEICHEN_BAU names another build
# folder) and builds it when missing.
set -uo pipefail
cd "$(dirname "$0")/../.."
wurzel=$(pwd)
beginn=$(date +%s)

. tests/suite-hilfen.sh
for werkzeug in vim.nox emacs pre-commit git iconv; do
  command -v "$werkzeug" >/dev/null || { echo "Es fehlt: $werkzeug (scripts/install-deps.sh)" >&2; exit 1; }
done

arbeit=$(realpath "$(mktemp -d "${TMPDIR:-/tmp}/paarzeichen-editoren.XXXXXX")")
trap 'rm -rf "$arbeit"' EXIT

# The program and the vim plugin as `cmake --install` puts them.
praefix=$arbeit/usr
cmake --install "$bau" --prefix "$praefix" >"$arbeit/install.txt" 2>&1 ||
  { echo "cmake --install: $(tail -n 3 "$arbeit/install.txt")" >&2; exit 1; }
vimfiles=$praefix/share/vim/vimfiles
[ -f "$vimfiles/compiler/paarzeichen.vim" ] ||
  { echo "cmake --install legt compiler/paarzeichen.vim nicht an" >&2; exit 1; }

# A home of its own, no configuration of the caller's, a UTF-8 locale as an
# editor's user has it, the installed program first on PATH.
mkdir -p "$arbeit/heim" "$arbeit/werk"
umgebung=(env -i "PATH=$praefix/bin:/usr/bin:/bin" "HOME=$arbeit/heim" LC_ALL=C.UTF-8
          SHELL=/bin/sh TERM=dumb "TMPDIR=$arbeit")
editor() { (cd "$arbeit/werk" && timeout -k 5 60 "${umgebung[@]}" "$@" </dev/null); }

# ---------------------------------------------------------------- vim, Emacs

# One finding per line, and the pair left open at the end (line 6, the
# first "<" there) last. Before the pair character: a tab and umlauts
# (line 1, 3), U+1D11E (line 1, 3, 6: one column, two UTF-16 units), a
# wide character (line 4), a composing accent and a control character
# (line 5, zero and two columns).
printf '\tä\xf0\x9d\x84\x9e>x\nok <x> gut\näöü\t\xf0\x9d\x84\x9e <a <b> c\n漢字\t>\ne\xcc\x81\x01 >\n\xf0\x9d\x84\x9e\tüß <offen <zu\n' \
  >"$arbeit/werk/utf8.txt"
{ printf '\xff\xfe'; iconv -f UTF-8 -t UTF-16LE "$arbeit/werk/utf8.txt"; } >"$arbeit/werk/utf 16.txt"
# A name `:make %` would split and take for an option.
cp "$arbeit/werk/utf8.txt" "$arbeit/werk/-strich leer.txt"
# LINE:CHARACTER:CHARACTER THERE, the places counted by hand.
erwartet='1:4:>
3:10:<
4:4:>
5:5:>
6:13:<
6:6:<'

# The program's own line for "am Ende" must be among them, else the table
# above tests something else.
grep -q '^utf8.txt:6:12: "<" am Ende gefunden' <(cd "$arbeit/werk" && "$praefix/bin/paarzeichen" -f gnu utf8.txt) ||
  ergebnis "gnu-Ausgabe der Vorlage" "ohne die Zeile für das offene Paar"

# pruefe NAME DATEI CODIERUNG ERWARTET: the editor's lines in
# $arbeit/sprung.txt against the table ERWARTET, and the file decoded as
# CODIERUNG.
pruefe() {
  local name=$1 datei=$2 codierung=$3 soll=$4 grund=""
  local orte
  orte=$(cut -d: -f1-3 "$arbeit/sprung.txt" 2>/dev/null)
  [ "$orte" = "$soll" ] ||
    grund="Cursor (Zeile:Zeichen:Zeichen dort): $(tr '\n' ' ' <"$arbeit/sprung.txt" 2>/dev/null), erwartet: $(echo "$soll" | tr '\n' ' '); $(tail -n 3 "$arbeit/editor.txt" | tr '\n' ' ')"
  cut -d: -f4- "$arbeit/sprung.txt" 2>/dev/null | grep -qvx "$codierung" &&
    grund="$grund; gelesen als $(cut -d: -f4- "$arbeit/sprung.txt" | sort -u | tr '\n' ' ')"
  ergebnis "$name: der Cursor auf dem Zeichen jedes Befunds ($datei)" "${grund#; }"
}

# vim DATEI [VIM-BEFEHL]: vim with the installed plugin jumps to each
# finding of DATEI (sprung.vim), VIM-BEFEHL run before the file is opened.
vim_springen() {
  rm -f "$arbeit/sprung.txt"
  editor vim.nox -N -u NONE -i NONE -n -es --cmd "set rtp^=$vimfiles" --cmd "${2:-}" \
    --cmd "let g:datei = '$1' | let g:aus = '$arbeit/sprung.txt'" \
    -S "$wurzel/tests/editoren/sprung.vim" >"$arbeit/editor.txt" 2>&1
}
# emacs DATEI [LISP]: the same in Emacs (sprung.el), LISP evaluated first.
emacs_springen() {
  rm -f "$arbeit/sprung.txt"
  editor emacs --batch -Q --eval "(progn ${2:-})" -l "$wurzel/tests/editoren/sprung.el" "$1" \
    "$arbeit/sprung.txt" >"$arbeit/editor.txt" 2>&1
}

for datei in utf8.txt 'utf 16.txt' '-strich leer.txt'; do
  case $datei in utf8.txt|-*) vimcod=utf-8 emacscod=utf-8-unix ;;
                 *)           vimcod=utf-16le emacscod=utf-16le-with-signature-unix ;; esac
  vim_springen "$datei"
  pruefe "vim, :compiler paarzeichen" "$datei" "$vimcod" "$erwartet"
  # Emacs is called with the README's command, which has no "--".
  [ "$datei" = utf8.txt ] || [ "$datei" = 'utf 16.txt' ] || continue
  emacs_springen "$datei"
  pruefe "Emacs, M-x compile" "$datei" "$emacscod" "$erwartet"
done

# Nested pairs: each kind of the nested check lands on its character, the
# one left open inside (a line without an excerpt) included, after a wide
# character, an umlaut and a tab.
printf '\xc3\xa4 (b [\xe6\xbc\xa2) d] e\n\t] { x\n' >"$arbeit/werk/satz.txt"
satz='1:6:[
1:8:)
1:11:]
2:2:]
2:4:{'
vim_springen satz.txt "let g:optionen = \"-n --paare='()[]{}'\""
pruefe "vim, geschachtelte Paare (-n)" satz.txt utf-8 "$satz"
emacs_springen satz.txt "(setq sprung-optionen \"-n --paare='()[]{}' \")"
pruefe "Emacs, geschachtelte Paare (-n)" satz.txt utf-8-unix "$satz"

# Tab stops every 4 columns: in vim 'tabstop' 4, which `:compiler
# paarzeichen` passes on (--tabstop=4); Emacs' M-x compile counts a tab 8
# columns whatever its tab-width (compilation-move-to-column), so there the
# program's default is right.
vim_springen utf8.txt 'set tabstop=4'
pruefe "vim, tabstop=4 (--tabstop=4)" utf8.txt utf-8 "$erwartet"
emacs_springen utf8.txt '(setq-default tab-width 4)'
pruefe "Emacs, tab-width 4 (Voreinstellung des Programms)" utf8.txt utf-8-unix "$erwartet"

# Characters vim and Emacs count apart, one finding a line: format
# characters right before the pair character (U+200B), and four further
# before (U+200E, 202E, 2060, FEFF, FFF9: vim <200e>, six columns each),
# U+0600 and U+E0001 (vim one column each), a C1 control (U+0085: <85>,
# four columns in both), the Hangul jamo of 각 (U+1100 1161 11A8: vim 2, 1,
# 1), a combining accent right before the pair character. The program
# counts as vim does: vim lands on each; Emacs, which counts those format
# characters and the jamo after U+1100 as 0 columns, goes on past the pair
# character (here the end of the line), and stops on a character of width
# 0 right before it (the accent), as any column would make it. Only the C1
# control lands in both.
printf 'x\xe2\x80\x8b>\n\xe2\x80\x8e\xe2\x80\xae\xe2\x81\xa0\xef\xbb\xbf\xef\xbf\xb9 >\nx\xd8\x80\xf3\xa0\x80\x81>\n\xc2\x85 >\n\xe1\x84\x80\xe1\x85\xa1\xe1\x86\xa8 >\ne\xcc\x81>\n' \
  >"$arbeit/werk/zeichen.txt"
vim_springen zeichen.txt
pruefe "vim, Format- und Steuerzeichen, Jamo, Akzent" zeichen.txt utf-8 '1:3:>
2:7:>
3:4:>
4:3:>
5:5:>
6:3:>'
emacs_springen zeichen.txt
pruefe "Emacs, Format- und Steuerzeichen, Jamo, Akzent (nur U+0085 trifft)" zeichen.txt utf-8-unix '1:4:
2:8:
3:5:
4:3:>
5:6:
6:2:'$'\xcc\x81'

# Files without a mark that are not valid UTF-8, which vim opens as
# Latin-1 (fileencodings ucs-bom,utf-8,default,latin1): the program counts
# one column a byte, a C1 control (0x80 to 0x9F) four. Windows-1252 text
# without such a byte Emacs opens as Latin-1 too (iso-latin-1); with one
# (\x85, an ellipsis there) it opens it as raw-text, and a UTF-8 text with
# a stray byte as emacs-mule: every byte above 0x7F four columns (\366),
# so Emacs lands before the pair character.
printf 'Gr\xf6\xdfe >\n\t\xe4\xf6 <x <\n' >"$arbeit/werk/cp1252.txt"
printf 'Gr\xf6\xdfe \x85 >\n' >"$arbeit/werk/cp1252-c1.txt"
printf 'Gr\xc3\xb6\xc3\x9fe \xff >\n' >"$arbeit/werk/gemischt.txt"
latin1='1:7:>
2:8:<
2:5:<'
vim_springen cp1252.txt
pruefe "vim, Windows-1252" cp1252.txt latin1 "$latin1"
emacs_springen cp1252.txt
pruefe "Emacs, Windows-1252" cp1252.txt iso-latin-1-unix "$latin1"
vim_springen cp1252-c1.txt
pruefe "vim, Windows-1252 mit C1-Byte" cp1252-c1.txt latin1 '1:9:>'
emacs_springen cp1252-c1.txt
pruefe "Emacs, Windows-1252 mit C1-Byte (als raw-text: daneben)" cp1252-c1.txt raw-text-unix '1:6: '
vim_springen gemischt.txt
pruefe "vim, UTF-8 mit einem fremden Byte" gemischt.txt latin1 '1:11:>'
emacs_springen gemischt.txt
pruefe "Emacs, UTF-8 mit einem fremden Byte (als emacs-mule: daneben)" gemischt.txt emacs-mule-unix \
  '1:6:'$'\x9f'  # a raw byte, written as it is

# Debian's vim (its /etc/vim/vimrc, no vimrc of the user's) has $VIM/vimfiles
# in 'runtimepath': the place the package puts the plugin under /usr.
editor vim.nox -N -i NONE -n -es -c "redir! > $arbeit/rtp.txt" -c 'echo $VIM "|" &rtp' -c 'redir END' \
  -c 'qa!' >/dev/null 2>&1
vim_ordner=$(sed -n 's/^\(.*\) | .*/\1/p' "$arbeit/rtp.txt" 2>/dev/null)
grund=""
[ "$vim_ordner" = /usr/share/vim ] || grund="\$VIM ist ${vim_ordner:-leer}"
tr ',' '\n' <"$arbeit/rtp.txt" | grep -qx /usr/share/vim/vimfiles ||
  grund="$grund; runtimepath: $(cat "$arbeit/rtp.txt" 2>/dev/null)"
ergebnis "vim: /usr/share/vim/vimfiles in der runtimepath" "${grund#; }"

# ---------------------------------------------------------------- pre-commit

# A throwaway repository; the hook comes from this one's
# .pre-commit-hooks.yaml (try-repo takes uncommitted changes of tracked
# files along). language: system installs nothing, so nothing is fetched.
probe=$arbeit/probe
mkdir -p "$probe"
# The checkout may belong to another user than the one running CI.
printf '[safe]\n\tdirectory = *\n' >"$arbeit/heim/.gitconfig"
git -C "$probe" init -q .
printf 'a > b\n' >"$probe/schlecht.txt"
{ printf '\xff\xfe'; printf 'x <y <z>\n' | iconv -f UTF-8 -t UTF-16LE; } >"$probe/utf16.txt"
printf 'gut <a> <b>\n' >"$probe/gut.txt"
printf 'ohne > Paar\n' >"$probe/LIES.TXT"
printf 'if (a > b) { }\n' >"$probe/code.c"
versuch() {
  (cd "$probe" && timeout -k 5 120 "${umgebung[@]}" "PRE_COMMIT_HOME=$arbeit/heim/pre-commit" \
     pre-commit try-repo "$wurzel" paarzeichen --files "$@" </dev/null >"$arbeit/hook.txt" 2>&1)
}

versuch schlecht.txt utf16.txt gut.txt LIES.TXT code.c
rc=$?
grund=""
[ "$rc" -eq 1 ] || grund="Exit-Status $rc statt 1"
for zeile in 'schlecht.txt:1:3: ">" statt "<" gefunden: "a > b"' \
             'utf16.txt:1:6: "<" statt ">" gefunden: "x <y <z>"' \
             'LIES.TXT:1:6: ">" statt "<" gefunden: "ohne > Paar"'; do
  grep -qxF "$zeile" "$arbeit/hook.txt" || grund="$grund; ohne die Zeile $zeile"
done
grep -q '^Paarzeichen prüfen\.*Failed$' "$arbeit/hook.txt" || grund="$grund; nicht als Failed gemeldet"
grep -qE '^(gut\.txt|code\.c)' "$arbeit/hook.txt" && grund="$grund; Befund in gut.txt oder code.c"
[ -z "$grund" ] || grund="$grund; Ausgabe: $(tail -n 8 "$arbeit/hook.txt" | tr '\n' ' ')"
ergebnis "pre-commit try-repo: fehlerhafte .txt-Dateien lassen den Hook scheitern, mit ihren Befunden" "${grund#; }"

versuch gut.txt code.c
rc=$?
grund=""
[ "$rc" -eq 0 ] || grund="Exit-Status $rc statt 0"
grep -q '^Paarzeichen prüfen\.*Passed$' "$arbeit/hook.txt" || grund="$grund; nicht als Passed gemeldet"
[ -z "$grund" ] || grund="$grund; Ausgabe: $(tail -n 8 "$arbeit/hook.txt" | tr '\n' ' ')"
ergebnis "pre-commit try-repo: eine richtige Datei besteht, code.c wird nicht geprüft" "${grund#; }"

# ---------------------------------------------------------------- git hook

# The README's pre-commit hook, as it stands there, in a repository of its
# own: it checks the staged content, not the working tree's, and names each
# finding by the file's name.
haken=$arbeit/haken
mkdir -p "$haken"
git -C "$haken" init -q .
sed -n '/^### git-Hook$/,/^### /p' README.md | sed -n '/^```sh$/,/^```$/p' | sed '1d;$d' \
  >"$haken/.git/hooks/pre-commit"
chmod +x "$haken/.git/hooks/pre-commit"
printf '[user]\n\tname = Probe\n\temail = probe@example.invalid\n' >>"$arbeit/heim/.gitconfig"
eintragen() {
  (cd "$haken" && timeout -k 5 60 "${umgebung[@]}" git commit -q -m probe </dev/null >"$arbeit/haken.txt" 2>&1)
}
grund=""
grep -q 'git show ":$f" | paarzeichen' "$haken/.git/hooks/pre-commit" ||
  grund="kein Hook im README gefunden: $(head -c 200 "$haken/.git/hooks/pre-commit")"
# Staged with a finding, corrected in the working tree only: refused.
printf 'a > b\n' >"$haken/mit leer.txt"
printf 'gut\n' >"$haken/gut.txt"
git -C "$haken" add "mit leer.txt" gut.txt
printf 'a b\n' >"$haken/mit leer.txt"
eintragen
rc=$?
[ "$rc" -ne 0 ] || grund="$grund; der vorgemerkte Befund ließ den Commit durch"
grep -qxF 'mit leer.txt:1:3: ">" statt "<" gefunden: "a > b"' "$arbeit/haken.txt" ||
  grund="$grund; Ausgabe: $(head -n 4 "$arbeit/haken.txt" | tr '\n' ' ')"
# Staged correct, broken in the working tree only: committed.
git -C "$haken" add "mit leer.txt"
printf 'x > y\n' >"$haken/gut.txt"
eintragen
rc=$?
[ "$rc" -eq 0 ] || grund="$grund; ein richtiger vorgemerkter Stand scheitert ($rc): $(head -n 4 "$arbeit/haken.txt" | tr '\n' ' ')"
[ "$(git -C "$haken" rev-list --count HEAD 2>/dev/null)" = 1 ] || grund="$grund; kein Commit"
ergebnis "git-Hook des README: prüft den vorgemerkten Stand, benennt die Datei (--label)" "${grund#; }"

echo "# Editoren-Suite: $(($(date +%s) - beginn)) s"
exit $status
