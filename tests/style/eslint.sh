#!/usr/bin/env bash
# eslint.sh SOURCE_DIR: ESLint finds nothing (tests/style/eslint.config.mjs) in the page's
# scripts, its build tools' and the browser test's. ESLint is installed as package-lock.json
# pins it (npm ci; nothing to fetch when it is already there).
set -euo pipefail
cd "$1"
command -v npm >/dev/null || { echo "eslint.sh: needs Node.js and npm (./dev test installs them)" >&2; exit 2; }
if ! (cd tests/style && npm ls --silent >/dev/null 2>&1); then
  (cd tests/style && npm ci --no-audit --no-fund --prefer-offline >&2)
fi
git ls-files -z 'host/web/*.js' 'tests/web/*.mjs' 'tools/web/*.mjs' |
  xargs -0 tests/style/node_modules/.bin/eslint --max-warnings 0 --config tests/style/eslint.config.mjs
