#!/usr/bin/env bash
# Builds the Debian package from a configured build directory, checks it
# with lintian (no error, no warning), installs it, and runs the installed
# program as a user would: '/?', /U of a Turkish text, /P and /H of the
# program it made (with the font the package depends on) and /V, each with
# the exit status it must end with. Then removes it again.
# Usage: scripts/check_package.sh [build directory]   (as root)
set -euo pipefail
build="$(realpath "${1:-build}")"
(cd "$build" && cpack -G DEB > /dev/null)
deb="$(ls "$build"/dorvekap_*.deb)"
lintian --fail-on error,warning "$deb" 2> /dev/null ||
  { echo "check_package: lintian finds errors or warnings in $(basename "$deb")" >&2; exit 1; }
apt-get install -y -q "$deb" > /dev/null

expect() {
  local want="$1"; shift
  local status=0
  "$@" > /dev/null 2>&1 || status=$?
  if [ "$status" -ne "$want" ]; then
    echo "check_package: '$*' ended with $status, not $want" >&2
    exit 1
  fi
}

work="$(mktemp -d)"
trap 'rm -rf "$work"; dpkg -r dorvekap > /dev/null' EXIT
cd "$work"
printf 'Merhaba dünya, çağ ışık ÖĞÜŞİ\n┌──┐\n└──┘\n' > notes.txt
expect 0 /usr/bin/dorvekap '/?'
expect 0 /usr/bin/dorvekap /U notes.txt show
[ "$(stat -c %s show.COM)" -eq 8518 ] || { echo "check_package: show.COM is not 8518 bytes" >&2; exit 1; }
expect 1 /usr/bin/dorvekap /U missing.txt
expect 0 /usr/bin/dorvekap /P show.COM --page 1
[ "$(head -c 8 show.PNG | od -An -tx1 | tr -d ' ')" = 89504e470d0a1a0a ] ||
  { echo "check_package: show.PNG is no PNG file" >&2; exit 1; }
expect 0 /usr/bin/dorvekap /H show.COM --cell 9
[ "$(head -c 15 show.html)" = '<!DOCTYPE html>' ] ||
  { echo "check_package: show.html is no web page" >&2; exit 1; }
depends="$(dpkg-query -W -f='${Depends}' dorvekap)"
grep -q console-data <<< "$depends" ||
  { echo "check_package: the package does not depend on console-data" >&2; exit 1; }
# Debian's shared libraries, each package that holds one a dependency.
for lib in libpng16 libz libsodium libtinfo; do
  file="$(ldd /usr/bin/dorvekap | awk -v lib="$lib" 'index($1, lib ".so") == 1 { print $3 }')"
  [ -n "$file" ] || { echo "check_package: dorvekap does not load $lib as a shared library" >&2; exit 1; }
  package="$(dpkg -S "*/$(basename "$file")" | head -1 | cut -d: -f1)"
  grep -q "$package" <<< "$depends" ||
    { echo "check_package: the package does not depend on $package, which holds $lib" >&2; exit 1; }
done
expect 0 /usr/bin/dorvekap /V
zcat /usr/share/man/man1/dorvekap.1.gz | grep -q '^\.TH DORVEKAP 1' ||
  { echo "check_package: no man page" >&2; exit 1; }
echo "check_package: $(basename "$deb") installs and runs"
