#!/usr/bin/env bash
# The web page in a real browser: builds the page (tools/build-web.sh) and korvel-replay,
# installs playwright-core as package-lock.json pins it (npm ci; nothing to fetch when it is
# already there), and runs the browser test in Debian's headless Chromium.
#   tests/web/run.sh            the browser test
#   tests/web/run.sh measure [REFERENCE]   the page's figures: sizes, load times, CPU while it
#                               waits; beside those of REFERENCE, a site folder of another build
#   tests/web/run.sh picture    docs/web.png and docs/phone.png, the page on a desktop and a phone
#   KORVEL_CHROMIUM=/path/to/chromium   a browser other than the chromium on PATH
# Needs Debian's emscripten, librsvg2-bin, chromium, nodejs and npm, besides the packages of the build.
set -euo pipefail
case "${1:-}" in
  "") script=browser_test.mjs ;;
  measure) script=measure.mjs; shift; [ $# -eq 0 ] || set -- "$(realpath "$1")" ;;
  picture) script=picture.mjs; shift ;;
  *) sed -n '2,10p' "$0"; exit 2 ;;
esac
cd "$(dirname "$0")/../.."

bash tools/build-web.sh
[ -f build/default/CMakeCache.txt ] || cmake --preset default >/dev/null
cmake --build --preset default --target korvel-replay korvel-scale-shot -j "${JOBS:-$(nproc)}"

cd tests/web
if ! npm ls --silent >/dev/null 2>&1; then  # any pinned package missing
  npm ci --no-audit --no-fund --prefer-offline
fi
if [ "$script" = browser_test.mjs ]; then
  exec node --test "$script"
fi
exec node "$script" "$@"
