#!/usr/bin/env bash
# Times `dorvekap /C` of a 92-line text file against `cp` of the same file,
# both as whole processes, and prints the ratio of their mean times.
# Usage: bench/convert_vs_cp.sh [path/to/dorvekap]   (default: build/dorvekap)
# Needs hyperfine (Debian: apt-get install hyperfine).
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
binary="$(realpath "${1:-$here/../build/dorvekap}")"
[ -x "$binary" ] || { echo "no executable at $binary" >&2; exit 1; }
command -v hyperfine > /dev/null || { echo "hyperfine is not installed" >&2; exit 1; }

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
cd "$work"
# 92 lines of 80 characters with CR LF: four full pages, about 7.5 KB.
for i in $(seq 1 92); do
  printf '%-80s\r\n' "Satir $i: the quick brown fox jumps over the lazy dog, again and again."
done > NOTES.TXT

hyperfine --shell=none --warmup 20 --min-runs 300 --style basic --export-csv times.csv \
  --command-name convert "$binary /C NOTES.TXT" \
  --command-name cp "cp NOTES.TXT COPY.TXT" > /dev/null
[ "$(stat -c %s NOTES.COM)" -eq 8518 ] || { echo "NOTES.COM is not 8518 bytes" >&2; exit 1; }

awk -F, 'NR > 1 { mean[$1] = $2 }
  END {
    printf "dorvekap /C: %.3f ms   cp: %.3f ms   ratio: %.2f\n",
      mean["convert"] * 1000, mean["cp"] * 1000, mean["convert"] / mean["cp"]
  }' times.csv
