#!/usr/bin/env bash
# check.sh SOURCE_DIR BUILD_DIR [--all | --base REF]: every style check, each under a heading,
# going on after one that fails: the C++ layout (format.sh), clang-tidy (tidy.sh), shellcheck
# and ESLint, which installs its npm packages from the npm registry (npm ci) the first time.
# clang-tidy, the slow one, reads only the C++ files changed since REF (uncommitted and new
# files among them): by default since the merge base with origin/main, or without an
# origin/main since the first parent (KORVEL_STYLE_BASE sets REF too); --all reads every file.
# Exit status 1 when a check found something; the last line names the checks that did.
set -euo pipefail
source_dir=$(realpath "$1")
build_dir=$2
shift 2
scope=changed base=${KORVEL_STYLE_BASE:-}
while [ $# -gt 0 ]; do
  case $1 in
    --all) scope=all ;;
    --base) [ $# -ge 2 ] || { echo "check.sh: --base needs a REF" >&2; exit 2; }; base=$2; shift ;;
    *) echo "check.sh: unknown argument '$1' (--all, --base REF)" >&2; exit 2 ;;
  esac
  shift
done
cd "$source_dir"
style=tests/style

# The commit that changes are counted from.
default_base() {
  if git rev-parse -q --verify origin/main >/dev/null; then
    git merge-base HEAD origin/main
  else
    git rev-parse HEAD^
  fi
}

# The C++ files changed since $base that are still there, committed or not, and new ones.
changed_cpp() {
  { git diff --name-only --diff-filter=d "$base" -- '*.cpp' '*.h'
    git ls-files --others --exclude-standard '*.cpp' '*.h'; } | sort -u
}

tidy() {
  if [ "$scope" = all ]; then
    bash $style/tidy.sh . "$build_dir"
    return
  fi
  [ -n "$base" ] || base=$(default_base) || { echo "check.sh: no commit to compare with: use --all or --base REF" >&2; return 2; }
  local files
  mapfile -t files < <(changed_cpp)
  echo "the C++ files changed since $(git rev-parse --short "$base"): ${#files[@]}"
  [ ${#files[@]} -eq 0 ] || bash $style/tidy.sh . "$build_dir" "${files[@]}"
}

checks=("format" "bash $style/format.sh ."
        "clang-tidy" "tidy"
        "shellcheck" "bash $style/shellcheck.sh ."
        "ESLint (npm packages from the npm registry)" "bash $style/eslint.sh .")
failed=()
for ((i = 0; i < ${#checks[@]}; i += 2)); do
  printf -- '--- %s ---\n' "${checks[i]}"
  eval "${checks[i + 1]}" || failed+=("${checks[i]}")
done
if [ ${#failed[@]} -gt 0 ]; then
  joined=$(printf ', %s' "${failed[@]}")
  echo "style checks: found something: ${joined:2}" >&2
  exit 1
fi
echo "style checks: nothing found"
