#!/usr/bin/env bash
# Fails when a file of src/ includes a header of a folder that is not below
# its own, or when a folder other than host/ and terminal/ includes a system
# (POSIX, library or terminal) header: the layers, from the top, are
# app; editor and picture; preview; comout and viruscheck; shell; window,
# fileio and terminal; host; pc.
set -u
src="${1:?usage: layers.sh SOURCE_DIR}/src"
floor() {
  case "$1" in
    pc) echo 0 ;; host) echo 1 ;; window|fileio|terminal) echo 2 ;; shell) echo 3 ;;
    comout|viruscheck) echo 4 ;; preview) echo 5 ;; editor|picture) echo 6 ;; app) echo 7 ;;
    *) echo unknown ;;
  esac
}
status=0
for dir in "$src"/*/; do
  folder="$(basename "$dir")"
  own="$(floor "$folder")"
  if [ "$own" = unknown ]; then
    echo "src/$folder/ has no place in the layers" >&2
    status=1
    continue
  fi
  while IFS=: read -r file line text; do
    target="$(sed -E 's/^#[[:space:]]*include[[:space:]]*"([a-z_]+)\/.*/\1/' <<< "$text")"
    [ "$target" = "$folder" ] && continue
    below="$(floor "$target")"
    if [ "$below" = unknown ] || [ "$below" -ge "$own" ]; then
      echo "${file#"$src"/}:$line includes $target/, which is not below $folder/" >&2
      status=1
    fi
  done < <(grep -rnE '^#[[:space:]]*include[[:space:]]*"[a-z_]+/' "$dir" --include='*.h' --include='*.cpp')
  case "$folder" in host|terminal) continue ;; esac
  while IFS= read -r hit; do
    echo "${hit#"$src"/} includes a system header, which only host/ and terminal/ may" >&2
    status=1
  done < <(grep -rnE '^#[[:space:]]*include[[:space:]]*<[^>]*\.h>' "$dir" --include='*.h' --include='*.cpp')
done
exit "$status"
