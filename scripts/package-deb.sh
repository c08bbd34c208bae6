#!/usr/bin/env bash
# Builds the Debian package paarzeichen_<version>_<arch>.deb: the program
# built on its own (build-deb) with Debian's hardening flags, installed into
# a staging folder under /usr, stripped, the man pages, the changelog and the
# README compressed as Debian keeps them, the dependencies taken from the shared
# libraries the program needs (dpkg-shlibdeps), owners root. The last line
# of the output is the package's path.
#
# The package is the same bit for bit wherever and whenever it is built:
# every date is SOURCE_DATE_EPOCH (unless given, the date of the latest
# packaging/changelog entry), the source and build folders are mapped away
# in the compiler's output (-ffile-prefix-map), file modes, owners and
# mtimes are fixed, the lists sorted, and xz compresses on one thread (the
# threaded format would depend on the machine's cores).
#
#   scripts/package-deb.sh [ZIELORDNER]     (default: the build folder)
#
# PAARZEICHEN_DEB_BAU names another build folder.
set -euo pipefail
cd "$(dirname "$0")/.."
wurzel=$(pwd)
bau=${PAARZEICHEN_DEB_BAU:-build-deb}
ziel=${1:-$bau}

# (msgfmt, xgettext and msgen for the English catalogs: without them the
# build would make a German-only program.)
for werkzeug in dpkg-deb dpkg-shlibdeps dpkg-buildflags dpkg-architecture dpkg-parsechangelog strip gzip \
               msgfmt xgettext msgen; do
  command -v "$werkzeug" >/dev/null || { echo "Es fehlt: $werkzeug (scripts/install-deps.sh)" >&2; exit 1; }
done

jobs=$(nproc)
[ "$jobs" -le 8 ] || jobs=8
export DEB_BUILD_MAINT_OPTIONS="hardening=+all reproducible=+all"
export SOURCE_DATE_EPOCH=${SOURCE_DATE_EPOCH:-$(dpkg-parsechangelog -l packaging/changelog -STimestamp)}
mkdir -p "$bau"
# dpkg-buildflags maps the current folder (the sources); a build folder
# elsewhere is mapped too.
pfade="-ffile-prefix-map=$wurzel=. -ffile-prefix-map=$(realpath "$bau")=build-deb"
cmake -S . -B "$bau" -DCMAKE_BUILD_TYPE=Release -DPAARZEICHEN_TESTS=OFF \
  -DCMAKE_INSTALL_PREFIX=/usr \
  -DCMAKE_CXX_FLAGS="$(dpkg-buildflags --get CPPFLAGS) $(dpkg-buildflags --get CXXFLAGS) $pfade" \
  -DCMAKE_EXE_LINKER_FLAGS="$(dpkg-buildflags --get LDFLAGS)" >/dev/null
cmake --build "$bau" --target paarzeichen -j"$jobs" >/dev/null

# The version is the program's own, as its header shows it ("V1.01"), and
# the changelog's latest entry must name it.
version=$("$bau/paarzeichen" --version </dev/null | sed -n 's/^paarzeichen V\([0-9][0-9.]*\) .*/\1/p')
[ -n "$version" ] || { echo "Die Version steht nicht im Programmkopf" >&2; exit 1; }
chronik=$(sed -n '1s/^paarzeichen (\([^)]*\)).*/\1/p' packaging/changelog)
[ "$chronik" = "$version" ] ||
  { echo "packaging/changelog nennt $chronik, das Programm $version" >&2; exit 1; }
arch=$(dpkg-architecture -qDEB_HOST_ARCH)

stufe=$(mktemp -d "${TMPDIR:-/tmp}/paarzeichen-deb.XXXXXX")
trap 'rm -rf "$stufe"' EXIT
# The layout dpkg-shlibdeps expects: debian/control and debian/<package>.
mkdir -p "$stufe/debian"
printf 'Source: paarzeichen\n\nPackage: paarzeichen\nArchitecture: any\n' >"$stufe/debian/control"
paket=$stufe/debian/paarzeichen
DESTDIR=$paket cmake --install "$bau" --prefix /usr >/dev/null
doc=$paket/usr/share/doc/paarzeichen
strip --remove-section=.comment --remove-section=.note --strip-unneeded "$paket/usr/bin/paarzeichen"
gzip -9n "$paket/usr/share/man/man1/paarzeichen.1" "$paket/usr/share/man/en/man1/paarzeichen.1"
gzip -9n -c packaging/changelog >"$doc/changelog.gz"
# Debian compresses documents over 4 kB (the README); copyright stays as it is.
for f in "$doc"/*; do
  case $f in *.gz | */copyright) continue ;; esac
  [ "$(stat -c %s "$f")" -le 4096 ] || gzip -9n "$f"
done
find "$paket" -type d -exec chmod 0755 {} +
find "$paket" -type f -exec chmod 0644 {} +
chmod 0755 "$paket/usr/bin/paarzeichen"

abhaengig=$(cd "$stufe" && dpkg-shlibdeps -O -e debian/paarzeichen/usr/bin/paarzeichen 2>/dev/null |
            sed -n 's/^shlibs:Depends=//p')
[ -n "$abhaengig" ] || { echo "dpkg-shlibdeps fand keine Abhängigkeiten" >&2; exit 1; }
# As dpkg-gencontrol counts: each file in KiB rounded up, 1 for any other
# entry (not the file system's sizes of folders).
groesse=$(cd "$paket" && find usr -printf '%y %s\n' |
          awk '{ n += ($1 == "f" || $1 == "l") ? int(($2 + 1023) / 1024) : 1 } END { print n }')

mkdir -m 0755 "$paket/DEBIAN"
(cd "$paket" && find usr -type f -print0 | LC_ALL=C sort -z | xargs -0 md5sum) >"$paket/DEBIAN/md5sums"
cat >"$paket/DEBIAN/control" <<KONTROLLE
Package: paarzeichen
Version: $version
Architecture: $arch
Maintainer: Zk-Software <info@zk-software.example>
Installed-Size: $groesse
Depends: $abhaengig
Section: utils
Priority: optional
Description: check text files for one pair of characters set in turn
 paarzeichen checks text files for one pair of an opening and a closing
 character, "<" and ">" by default, or any two characters: every opening
 character must be closed before the next one opens. An opening character
 while a pair is open, a closing one while none is open and a pair left
 open at the end are findings: pairs do not nest.
 .
 Called with several files, or with one of its options, it works as
 linters and compilers do: one line per finding with file, line and column
 on standard output, in the GNU format for editors (vim, Emacs), as JSON
 Lines or as GitHub Actions annotations; "-" is standard input. Called with
 one file, it shows the verdict, writes the findings with line, column and
 a short excerpt into a log file of the user's own and offers to open it.
 The exit status tells scripts whether the files are correct (0), have
 findings (1) or could not be checked (2). Files in UTF-8 or UTF-16 are
 read, with or without byte-order mark.
 .
 paarzeichen prüft Textdateien auf ein Paar aus Anfangs- und Endezeichen,
 standardmäßig "<" und ">", oder zwei beliebige Zeichen: jedes
 Anfangszeichen muss geschlossen sein, bevor das nächste kommt. Ein
 Anfangszeichen, während ein Paar offen ist (geschachtelt), ein Endezeichen,
 während keines offen ist, und ein am Ende offenes Paar sind Befunde.
 .
 Mit mehreren Dateien oder einer seiner Optionen arbeitet es wie Linter und
 Compiler: eine Zeile je Befund mit Datei, Zeile und Spalte auf der
 Standardausgabe, im GNU-Format für Editoren (vim, Emacs), als JSON Lines
 oder als Anmerkungen für GitHub Actions; "-" ist die Standardeingabe. Mit
 einer Datei zeigt es das Ergebnis, schreibt die Befunde mit Zeile, Spalte
 und einem kurzen Auszug in eine Logdatei des Benutzers und bietet an, sie
 zu öffnen. Der Exit-Status sagt Skripten, ob die Dateien richtig sind (0),
 Befunde haben (1) oder nicht geprüft werden konnten (2). Gelesen werden
 Dateien in UTF-8 oder UTF-16, mit oder ohne Byte-Order-Mark.
KONTROLLE
chmod 0644 "$paket/DEBIAN/control" "$paket/DEBIAN/md5sums"
find "$paket" -exec touch -h -d "@$SOURCE_DATE_EPOCH" {} +

mkdir -p "$ziel"
deb=$(realpath "$ziel")/paarzeichen_${version}_${arch}.deb
dpkg-deb --root-owner-group -Zxz --threads-max=1 --build "$paket" "$deb" >/dev/null
echo "$deb"
