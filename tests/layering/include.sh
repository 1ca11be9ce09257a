#!/usr/bin/env bash
# include.sh COMPILER FOLDERS HEADER allowed|refused: compiles `#include "HEADER"` with the
# include folders FOLDERS (joined by colons) and fails unless that went as expected: compiled,
# or refused because a header is not found (HEADER, or a header of another layer that it
# includes).
set -euo pipefail
compiler=$1 folders=$2 header=$3 expect=$4
flags=()
IFS=: read -ra dirs <<< "$folders"
for dir in "${dirs[@]}"; do flags+=(-I "$dir"); done
if out=$(printf '#include "%s"\n' "$header" | "$compiler" -std=c++20 -fsyntax-only "${flags[@]}" -x c++ - 2>&1); then
  [ "$expect" = allowed ] || { echo "$header is reachable with $folders"; exit 1; }
elif [ "$expect" = allowed ] || ! grep -qF "No such file or directory" <<< "$out"; then
  echo "$out"
  exit 1
fi
