#!/usr/bin/env bash
# format.sh SOURCE_DIR: every C++ source and header of the tree is as clang-format lays it out
# (.clang-format); a file that is not is named with the lines that would change.
set -euo pipefail
cd "$1"
git ls-files -z '*.cpp' '*.h' | xargs -0 clang-format --dry-run -Werror
