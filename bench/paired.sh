#!/usr/bin/env bash
# Each figure of the program's cost against a peer that does the same work,
# both as whole processes, paired and alternating in one run (paired_runs):
#   /C of 92 lines in a folder of 20,000 files   against cp there
#   /C and /U of 92 lines                        against the floor of the job:
#                                                atomic_replace.c, built here
#   /U of 92 lines for a Turkish user            the same, LANG=tr_TR.UTF-8
#                                                (where that locale is made)
#   dorvekap --version                           against /bin/true
#   /U of a large text (92 lines, then short     against wc -l of it, the
#   lines)                                       page cache warm
#   /P of the four pages (time)                  against pnmtopng
#   /P of the four pages (bytes)                 against zopflipng
# Prints the median ratio of each (below 1: the program costs less), its
# quartiles over the pairs, and the bound it should keep on a quiet machine.
# The script fails only when a run fails, never on a bound.
# Usage: bench/paired.sh [build directory] [pairs] [MiB of the large text]
# (default: build, 100, 64). Needs gcc, netpbm (pngtopnm, ppmtoppm,
# pnmtopng) and zopfli (zopflipng).
set -euo pipefail
here="$(dirname "$(realpath "$0")")"
build="$(realpath "${1:-build}")"
pairs="${2:-100}"
mib="${3:-64}"
program="$build/dorvekap"
runs="$build/bench/paired_runs"
for tool in "$program" "$runs"; do
  [ -x "$tool" ] || { echo "paired.sh: no executable at $tool" >&2; exit 1; }
done
for tool in gcc pngtopnm ppmtoppm pnmtopng zopflipng iconv; do
  command -v "$tool" > /dev/null || { echo "paired.sh: $tool is not installed" >&2; exit 1; }
done
[[ "$mib" =~ ^[1-9][0-9]*$ ]] || { echo "paired.sh: the large text's size is a number of MiB, not $mib" >&2; exit 1; }

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
cd "$work"

# 92 lines of Turkish words, different on every line as real pages are:
# notes.txt in UTF-8 for /U, NOTES.TXT in code page 857 with CR LF for /C.
awk 'BEGIN {
  split("çağ ışık öğle şimdi güneş ekran yazı sayfa dosya program satır " \
        "kutu renk tuş aşağı yukarı çıkış Merhaba İstanbul Ankara DÜNYA " \
        "ÇİÇEK ĞÖÜŞ 1998 42 ┌──┐ └──┘ ═══ ║ ░▒▓ metin", words, " ")
  seed = 7
  for (line = 1; line <= 92; ++line) {
    text = ""
    while (length(text) < 60) {
      seed = (seed * 1103515245 + 12345) % 2147483648
      text = text words[1 + int(seed / 65536) % length(words)] " "
    }
    print text
  }
}' > notes.txt
iconv -f UTF-8 -t CP857 notes.txt | sed 's/$/\r/' > NOTES.TXT
gcc -O2 -o atomic_replace "$here/atomic_replace.c"

# Prints one figure: its name, paired_runs' median ratio and quartiles,
# and the bound.
figure() {  # name bound warm-up-pairs paired_runs arguments...
  local name="$1" bound="$2" warmup="$3"
  shift 3
  local result
  result="$("$runs" "$pairs" "$warmup" "$@")"
  read -r _ ratio _ q1 q3 _ command _ _ peer _ <<< "$result"
  printf '%-46s %6s   %s - %s   %5s   (%s ms against %s ms)\n' "$name" "$ratio" "$q1" "$q3" "$bound" "$command" "$peer"
}

printf '%-46s %6s   %-13s   %5s\n' "figure" "ratio" "quartiles" "bound"

mkdir big
cp NOTES.TXT big/
(cd big && seq -f 'dosya%05g.txt' 20000 | xargs touch)
(cd big && figure "/C in a folder of 20,000 files / cp" 1.5 10 \
  "$program" /C NOTES.TXT -- cp NOTES.TXT COPY.TXT)

figure "/C of 92 lines / the floor" 1.25 10 \
  "$program" /C NOTES.TXT -- ./atomic_replace NOTES.TXT FLOOR.COM
figure "/U of 92 lines / the floor" 1.25 10 \
  "$program" /U notes.txt -- ./atomic_replace notes.txt FLOOR.COM
# The Turkish user's messages come from the catalogue, their system texts
# from the C library's, in the locale's charset.
if locale -a 2> /dev/null | grep -qix 'tr_TR.utf-\?8'; then
  LC_ALL= LANGUAGE= LANG=tr_TR.UTF-8 figure "/U of 92 lines, LANG=tr_TR.UTF-8 / the floor" 1.25 10 \
    "$program" /U notes.txt -- ./atomic_replace notes.txt FLOOR.COM
else
  printf '%-46s skipped: no locale tr_TR.UTF-8 (localedef -i tr_TR -f UTF-8 tr_TR.UTF-8)\n' \
    "/U of 92 lines, LANG=tr_TR.UTF-8 / the floor"
fi
[ "$(stat -c %s NOTES.COM)" -eq 8518 ] && [ "$(stat -c %s notes.com)" -eq 8518 ] ||
  { echo "paired.sh: a program is not 8518 bytes" >&2; exit 1; }
figure "dorvekap --version / true" 1.2 10 "$program" --version -- /bin/true

# The 92 lines, then lines of 13 bytes up to the size; read once before the
# pairs so that both find it in the page cache.
{ cat notes.txt; (yes 'kısa satır' || true) | head -n $(((mib * 1048576 - $(stat -c %s notes.txt)) / 13)); } > large.txt
cat large.txt > /dev/null
figure "/U of $mib MiB / wc -l" 1.5 2 "$program" /U large.txt -- wc -l large.txt
rm large.txt

"$program" /P NOTES.COM > /dev/null
pngtopnm NOTES.PNG | ppmtoppm > pages.ppm
figure "/P of the four pages / pnmtopng" 0.4 10 \
  "$program" /P NOTES.COM -- pnmtopng pages.ppm

zopflipng -y NOTES.PNG smallest.png > /dev/null
cmp -s pages.ppm <(pngtopnm smallest.png | ppmtoppm) || { echo "paired.sh: zopflipng changed the pixels" >&2; exit 1; }
ours="$(stat -c %s NOTES.PNG)"
best="$(stat -c %s smallest.png)"
printf '%-46s %6s   %-13s   %5s   (%s bytes against %s bytes)\n' "/P of the four pages, bytes / zopflipng" \
  "$(awk -v a="$ours" -v b="$best" 'BEGIN { printf "%.3f", a / b }')" "" 1.25 "$ours" "$best"
