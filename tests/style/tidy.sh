#!/usr/bin/env bash
# tidy.sh SOURCE_DIR BUILD_DIR [FILE...]: clang-tidy finds nothing (.clang-tidy) in the
# project's own sources that BUILD_DIR's compile_commands.json compiles, or in the headers they
# include. Given FILEs (paths in SOURCE_DIR), only the translation units among them, those of
# the headers among them (NAME.cpp beside NAME.h) and those that include those headers.
set -euo pipefail
source_dir=$(realpath "$1")
build_dir=$(realpath "$2")
shift 2
[ -f "$build_dir/compile_commands.json" ] || {
  echo "tidy.sh: no compile_commands.json in $build_dir (configure with a CMake preset first)" >&2
  exit 2
}
cd "$source_dir"

# The translation units that lint FILE: itself, or for a header its own source and its includers.
units_of() {
  case $1 in
    *.cpp) echo "$1" ;;
    *.h)
      [ ! -f "${1%.h}.cpp" ] || echo "${1%.h}.cpp"
      git ls-files --cached --others --exclude-standard '*.cpp' | xargs grep -lF "#include \"$1\"" || true
      ;;
  esac
}

# A regular expression that matches exactly the absolute paths of the files read on standard input.
exact_paths() { sed -e 's/[].[^$*+?(){}|\\]/\\&/g' -e "s|^|$source_dir/|" | paste -sd'|' | sed 's/.*/^(&)$/'; }

if [ $# -eq 0 ]; then
  files="^$source_dir/(app|bench|host|mouse|pc|screen|tests)/"
else
  units=$(for f in "$@"; do units_of "$f"; done | sort -u)
  [ -n "$units" ] || { echo "tidy.sh: no C++ translation unit among $*"; exit 0; }
  echo "tidy.sh: $(wc -l <<<"$units") translation units for $# changed files"
  files=$(exact_paths <<<"$units")
fi
jobs=${JOBS:-$(nproc)}
[ "$jobs" -le 8 ] || jobs=8
# run-clang-tidy exits non-zero when a check fails; of its output only the findings are shown.
status=0
output=$(run-clang-tidy -quiet -p "$build_dir" -j "$jobs" "$files" 2>&1) || status=$?
grep -v -e '^clang-tidy-[0-9]* ' -e ' warnings\? generated\.$' -e '^Suppressed ' -e '^Use -header-filter' <<<"$output" || true
exit "$status"
