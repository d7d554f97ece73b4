#!/usr/bin/env bash
# Draws the README's pictures from docs/example.txt: docs/title.png and
# docs/editor.png from the scripted machine (the text's first page typed into
# the editor), docs/program.png by /P and docs/program.html by /H of the
# program /U makes of the text.
# Usage: docs/make_pictures.sh [build directory]
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
build="$(realpath "${1:-$here/build}")"
# The title and editor pictures come from the tests' scripted machine, which
# a build made by ./run leaves out.
if ! grep -qx 'DORVEKAP_TESTS:BOOL=ON' "$build/CMakeCache.txt" 2> /dev/null; then
  echo "make_pictures.sh: $build is no build with the tests; run ./run-tests first (or name a build" \
    "directory configured with -DDORVEKAP_TESTS=ON)" >&2
  exit 1
fi
cmake --build "$build" --target dorvekap readme_pictures > /dev/null
"$build/tests/readme_pictures" "$here/docs/example.txt" "$here/docs/title.png" "$here/docs/editor.png"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
"$build/dorvekap" /U "$here/docs/example.txt" "$work/example" > /dev/null
"$build/dorvekap" /P "$work/example.com" "$here/docs/program.png" --page 1 > /dev/null
"$build/dorvekap" /H "$work/example.com" "$here/docs/program.html" > /dev/null
