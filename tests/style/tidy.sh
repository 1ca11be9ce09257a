#!/usr/bin/env bash
# tidy.sh SOURCE_DIR BUILD_DIR: clang-tidy finds nothing (.clang-tidy) in the project's own
# sources that BUILD_DIR's compile_commands.json compiles, or in the headers they include.
set -euo pipefail
source_dir=$(realpath "$1")
build_dir=$(realpath "$2")
[ -f "$build_dir/compile_commands.json" ] || {
  echo "tidy.sh: no compile_commands.json in $build_dir (configure with a CMake preset first)" >&2
  exit 2
}
jobs=$(nproc)
[ "$jobs" -le 8 ] || jobs=8
# run-clang-tidy exits non-zero when a check fails; of its output only the findings are shown.
status=0
output=$(run-clang-tidy -quiet -p "$build_dir" -j "$jobs" "^$source_dir/(app|bench|host|mouse|pc|screen|tests)/" 2>&1) ||
  status=$?
grep -v -e '^clang-tidy-[0-9]* ' -e ' warnings\? generated\.$' -e '^Suppressed ' -e '^Use -header-filter' <<<"$output" || true
exit "$status"
