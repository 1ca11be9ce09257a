#!/usr/bin/env bash
# architecture_names.sh SOURCE_DIR: docs/ARCHITECTURE.md keeps up with the tree. It names every
# folder that holds sources (those under tests/ are the tests' own, named as tests/), every
# library the build defines and every program outside tests/ and bench/; and every file,
# folder or library it names in backticks is still there. Each one missing is named.
set -euo pipefail
command -v git >/dev/null || { echo "architecture_names.sh: git is missing (the Debian package git; ./dev test installs it)" >&2; exit 2; }
cd "$1"
doc=docs/ARCHITECTURE.md
[ -f "$doc" ] || { echo "architecture_names.sh: no $doc in $1" >&2; exit 2; }
problems=0
missing() { echo "$doc: $*"; problems=$((problems + 1)); }

# The tree's files, those not yet committed among them (git ls-files skips ignored ones).
tree_files() { git ls-files --cached --others --exclude-standard "$@"; }

# The doc without its fenced code blocks, and the spans it sets in backticks, one a line.
prose=$(awk '/^```/ { fenced = !fenced; next } !fenced' "$doc")
# shellcheck disable=SC2016 # the backticks are Markdown's, not the shell's
spans=$(grep -oE '`[^`]+`' <<<"$prose" | tr -d '`')

# Folders that hold sources, each named as FOLDER/ somewhere in the doc.
while read -r folder; do
  grep -qF "$folder/" "$doc" || missing "the source folder $folder/ is not named"
done < <(tree_files '*.cpp' '*.h' | xargs -n1 dirname | sed -E 's|^tests/.*|tests|' | sort -u)

# Targets: add_library(NAME and add_executable(NAME, with the file that defines them.
targets=$(tree_files '*CMakeLists.txt' '*.cmake' |
  xargs grep -HoE '^[[:space:]]*add_(library|executable)\([[:space:]]*[A-Za-z0-9_.-]+' |
  sed -E 's/:[[:space:]]*add_([a-z]+)\([[:space:]]*/ \1 /')
while read -r file kind name; do
  case "$kind:$file" in executable:tests/* | executable:bench/*) continue ;; esac
  grep -qxF "$name" <<<"$spans" || missing "the $kind $name ($file) is not named in backticks"
done <<<"$targets"

# Each library or build rule the doc names (korvel_...) is one the build defines.
defined=$( (awk '{ print $3 }' <<<"$targets"
  tree_files '*CMakeLists.txt' '*.cmake' | xargs sed -nE 's/^[[:space:]]*(function|macro)\([[:space:]]*([A-Za-z0-9_]+).*/\2/p'))
while read -r name; do
  grep -qxF "$name" <<<"$defined" || missing "names \`$name\`, which no CMake file defines"
done < <(grep -oE '^korvel_[a-z_]+$' <<<"$spans" | sort -u)

# Each path it names (a span with a slash, or a path inside one, as in #include "pc/pc.h") is
# a file or folder of the tree; NAME.* stands for the files NAME.h, NAME.cpp and the like.
while read -r path; do
  [ -e "$path" ] && continue
  # shellcheck disable=SC2086 # the path's * is a pattern, to be matched
  compgen -G "$path" >/dev/null || missing "names \`$path\`, which is not in the tree"
done < <(grep -oE '[A-Za-z0-9_.-]+(/[A-Za-z0-9_.*-]+)+/?' <<<"$spans" | grep -vE '^(https?:|/)' | sort -u)

[ "$problems" -eq 0 ] || { echo "$doc: $problems missing; mend the doc (or the tree)"; exit 1; }
