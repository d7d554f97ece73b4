#!/usr/bin/env bash
# Builds the Debian package from a configured build directory, checks it
# with lintian (no error, no warning), and checks that it depends on the
# font package and on the package of every shared library the program opens
# by soname (src/host/library.h), which dpkg-shlibdeps cannot see.
# Then installs it and runs every mode of the installed program as a user
# would, each with the exit status it must end with: '/?', --help,
# --version, /C, /U, /X, /P and /H of the program made (with the font the
# package depends on), /V, /G on a terminal of script(1), and the bash
# completion where bash-completion finds it, and shows its man pages in
# English and in Turkish. Then removes it again.
# Usage: scripts/check_package.sh [build directory]   (as root)
set -euo pipefail
source_dir="$(cd "$(dirname "$0")/.." && pwd)"
build="$(realpath "${1:-build}")"
(cd "$build" && cpack -G DEB > /dev/null)
deb="$(ls "$build"/dorvekap_*.deb)"
lintian --fail-on error,warning "$deb" 2> /dev/null ||
  { echo "check_package: lintian finds errors or warnings in $(basename "$deb")" >&2; exit 1; }

fail() {
  echo "check_package: $*" >&2
  exit 1
}

depends="$(dpkg-deb -f "$deb" Depends)"
depends_on() {  # package
  grep -qE "(^|, )$1( |,|$)" <<< "$depends"
}
depends_on console-data || fail "the package does not depend on console-data"
sonames="$(grep -oE '"lib[a-z0-9_]+\.so\.[0-9]+"' "$source_dir/src/host/library.h" | tr -d '"')"
[ -n "$sonames" ] || fail "no soname found in src/host/library.h"
for soname in $sonames; do
  package="$(dpkg -S "*/$soname" | head -1 | cut -d: -f1)"
  [ -n "$package" ] || fail "no installed package holds $soname"
  depends_on "$package" || fail "the package does not depend on $package, which holds $soname"
done

apt-get install -y -q "$deb" > /dev/null
ldd /usr/bin/dorvekap | grep -qF "$sonames" && fail "dorvekap links at its start a library it opens by soname"
work="$(mktemp -d)"
trap 'rm -rf "$work"; dpkg -r dorvekap > /dev/null' EXIT
cd "$work"

expect() {
  local want="$1"; shift
  local status=0
  "$@" > /dev/null 2>&1 || status=$?
  [ "$status" -eq "$want" ] || fail "'$*' ended with $status, not $want"
}

printf 'Merhaba dünya, çağ ışık ÖĞÜŞİ\n┌──┐\n└──┘\n' > notes.txt
iconv -f UTF-8 -t CP857 notes.txt | sed 's/$/\r/' > NOTES.TXT
expect 0 /usr/bin/dorvekap '/?'
expect 0 /usr/bin/dorvekap --help
[ "$(/usr/bin/dorvekap --version)" = "dorvekap $(dpkg-deb -f "$deb" Version)" ] || fail "--version names no version"
expect 0 /usr/bin/dorvekap /U notes.txt show
[ "$(stat -c %s show.com)" -eq 8518 ] || fail "show.com is not 8518 bytes"
expect 1 /usr/bin/dorvekap /U missing.txt
# The Turkish catalogue is where the installed program looks for it. The
# run fails (status 1), so its line is taken whatever its status; LANGUAGE
# needs a locale other than C, and C.UTF-8 is one on every Debian system.
turkish="$(LC_ALL=C.UTF-8 LANGUAGE=tr /usr/bin/dorvekap /U missing.txt 2>&1 || true)"
grep -q "'missing.txt' okunamıyor" <<< "$turkish" || fail "the installed program does not speak Turkish with LANGUAGE=tr"
expect 0 /usr/bin/dorvekap /C NOTES.TXT DOS
cmp -s show.com DOS.COM || fail "/C and /U of the same text made different programs"
expect 0 /usr/bin/dorvekap /X show.com back
cmp -s <(head -3 back.txt) notes.txt || fail "/X does not give the text back"
expect 0 /usr/bin/dorvekap /P show.com --page 1
[ "$(head -c 8 show.png | od -An -tx1 | tr -d ' ')" = 89504e470d0a1a0a ] || fail "show.png is no PNG file"
expect 0 /usr/bin/dorvekap /H show.com --cell 9
[ "$(head -c 15 show.html)" = '<!DOCTYPE html>' ] || fail "show.html is no web page"
expect 0 /usr/bin/dorvekap /V
# The preview on a terminal of 80 x 25, left with Esc once it is drawn.
(sleep 1; printf '\033'; sleep 1) |
  expect 0 env TERM=xterm-256color timeout 10 script -qec "stty rows 25 cols 80; /usr/bin/dorvekap /G show.com" /dev/null
# The man pages where man looks for them by language, each shown without a
# warning from man or groff.
man_page() {  # language, man directory, the heading it shows the description under
  [ -f "/usr/share/man/$2/dorvekap.1.gz" ] || fail "no man page /usr/share/man/$2/dorvekap.1.gz"
  local shown warnings
  shown="$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -L "$1" dorvekap 2> "$work/man_warnings")" ||
    fail "man -L $1 dorvekap does not show the page"
  warnings="$(cat "$work/man_warnings")"
  [ -z "$warnings" ] || fail "man -L $1 dorvekap warns: $warnings"
  grep -qx "$3" <<< "$shown" || fail "man -L $1 dorvekap shows no section $3"
}
man_page C man1 DESCRIPTION
man_page tr tr/man1 AÇIKLAMA
completion=/usr/share/bash-completion/completions/dorvekap
[ "$(bash -c "source $completion; COMP_WORDS=(dorvekap /U no); COMP_CWORD=2; _dorvekap; echo \"\${COMPREPLY[*]}\"")" = \
  notes.txt ] || fail "the bash completion does not offer /U the text notes.txt"
echo "check_package: $(basename "$deb") installs and runs"
