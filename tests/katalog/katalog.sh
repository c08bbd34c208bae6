#!/usr/bin/env bash
# Every message of the sources is in po/paarzeichen.pot and translated in
# po/en.po, and the .pot holds no other: a German message without its
# English, or a .pot not made again (cmake --build build --target
# po-update), fails. Run from the sources' root:
#   tests/katalog/katalog.sh ORDNER XGETTEXT [ARGUMENT...] QUELLE...
set -uo pipefail
ordner=$1
shift
mkdir -p "$ordner"
frisch=$ordner/frisch.pot
"$@" -o "$frisch" || { echo "*** xgettext scheitert"; exit 1; }
fehler=0
pruefe() {
  local name=$1 aus
  shift
  if aus=$("$@" 2>&1); then echo "ok  $name"; else echo "*** $name:"; echo "$aus" | sed 's/^/    /'; fehler=1; fi
}
# msgcmp DEF REF: each message of REF has a translation in DEF (not fuzzy,
# not empty), or with --use-untranslated is at least in it.
pruefe "jede Meldung der Quellen in po/en.po übersetzt" msgcmp po/en.po "$frisch"
pruefe "jede Meldung der Quellen in po/paarzeichen.pot" msgcmp --use-untranslated po/paarzeichen.pot "$frisch"
pruefe "keine alte Meldung in po/paarzeichen.pot" msgcmp --use-untranslated "$frisch" po/paarzeichen.pot
# The same "%s" in each translation, and nothing fuzzy or untranslated.
statistik=$(msgfmt --check --statistics -o /dev/null po/en.po 2>&1)
pruefe "po/en.po: msgfmt --check" msgfmt --check -o /dev/null po/en.po
if [[ "$statistik" =~ ^[0-9]+\ translated\ messages?\.$ ]]; then
  echo "ok  po/en.po: $statistik"
else
  echo "*** po/en.po: $statistik"; fehler=1
fi
exit $fehler
