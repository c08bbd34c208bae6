# The locales the tests of the messages run under, en_US.UTF-8 and
# de_DE.UTF-8, made with localedef (package locales) where they are
# missing: as root into the system's locales (CI on a fresh machine), else
# into a folder of their own that LOCPATH, exported, names. Sourced:
#   . tests/sprachen.sh ORDNER      (ORDNER: for the folder of their own)
#   sprachen_fehlen                 the locales still missing (empty: none)
sprachen_da() { locale -a 2>/dev/null | grep -qix "$(echo "$1" | sed 's/UTF-8/utf-\\?8/')"; }
sprachen_machen() {
  local ziel=$1 s
  for s in en_US de_DE; do
    [ -z "${LOCPATH:-}" ] && sprachen_da "$s.UTF-8" && continue
    [ -n "${LOCPATH:-}" ] && [ -d "$LOCPATH/$s.UTF-8" ] && continue
    if [ "$(id -u)" = 0 ] && [ -z "${LOCPATH:-}" ]; then
      localedef -c -i "$s" -f UTF-8 "$s.UTF-8" >/dev/null 2>&1
    else
      export LOCPATH=${LOCPATH:-$ziel/locale}
      mkdir -p "$LOCPATH"
      localedef -c -i "$s" -f UTF-8 "$LOCPATH/$s.UTF-8" >/dev/null 2>&1
    fi
  done
}
sprachen_fehlen() {
  local s
  for s in en_US de_DE; do
    if [ -n "${LOCPATH:-}" ]; then
      [ -d "$LOCPATH/$s.UTF-8" ] || echo "$s.UTF-8"
    else
      sprachen_da "$s.UTF-8" || echo "$s.UTF-8"
    fi
  done
}
sprachen_machen "$1"
