#!/usr/bin/env bash
# Installs what the build and the tests need, only what is missing.
set -euo pipefail

pakete=(g++ cmake make libgtest-dev libgmock-dev libbenchmark-dev
        g++-mingw-w64-i686 wine wine32:i386 tmux hxtools hyperfine
        clang-14 libclang-rt-14-dev time libtsan2 ripgrep
        groff-base man-db mandoc lintian dpkg-dev binutils util-linux git
        g++-aarch64-linux-gnu g++-s390x-linux-gnu qemu-user locales gettext)
# The editors and the hook framework the list form is tried in (suite 22).
pakete+=(vim-nox emacs-nox pre-commit)
# The SARIF and checkstyle documents checked (suite 11): a JSON Schema
# validator, yamllint for the README's workflow, and npm (Debian's, where
# Node.js does not bring its own) for the SARIF validator below.
pakete+=(python3-jsonschema yamllint)
command -v npm >/dev/null || pakete+=(npm)

# diffoscope shows where two package builds differ; it comes without its
# long list of recommended tools (the .deb, tar, xz and ELF parts need none).
schlank=(diffoscope-minimal)

if [ "$(id -u)" -ne 0 ]; then sudo=sudo; else sudo=; fi
fehlt=()
for p in "${pakete[@]}"; do
  dpkg -s "$p" >/dev/null 2>&1 || fehlt+=("$p")
done
fehlt_schlank=()
for p in "${schlank[@]}"; do
  dpkg -s "$p" >/dev/null 2>&1 || fehlt_schlank+=("$p")
done
if [ $((${#fehlt[@]} + ${#fehlt_schlank[@]})) -gt 0 ]; then
  echo "Installiere: ${fehlt[*]} ${fehlt_schlank[*]}"
  if printf '%s\n' "${fehlt[@]}" | grep -q ':i386$'; then
    dpkg --print-foreign-architectures | grep -qx i386 || $sudo dpkg --add-architecture i386
  fi
  $sudo apt-get update -q
fi
if [ ${#fehlt[@]} -gt 0 ]; then
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -q "${fehlt[@]}"
fi
if [ ${#fehlt_schlank[@]} -gt 0 ]; then
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -q --no-install-recommends "${fehlt_schlank[@]}"
fi

# The SARIF validator (suite 11), installed with npm into a cache folder
# of the tests, once.
multitool=${XDG_CACHE_HOME:-$HOME/.cache}/paarzeichen/sarif-multitool
if [ ! -x "$multitool/node_modules/@microsoft/sarif-multitool-linux/Sarif.Multitool" ]; then
  mkdir -p "$multitool"
  (cd "$multitool" && npm install --no-audit --no-fund --silent @microsoft/sarif-multitool@5.7.0)
  chmod u+x "$multitool/node_modules/@microsoft/sarif-multitool-linux/Sarif.Multitool"
fi
