#!/usr/bin/env bash
# tests/style/shellcheck.sh SOURCE_DIR: shellcheck finds nothing in ./dev and the tree's
# shell scripts (tools/, tests/), with the exceptions of .shellcheckrc.
set -euo pipefail
cd "$1"
git ls-files -z dev 'tools/*.sh' 'tests/*.sh' | xargs -0 shellcheck --external-sources
