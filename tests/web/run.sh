#!/usr/bin/env bash
# The web page in a real browser: builds the page (tools/build-web.sh) and korvel-replay,
# installs playwright-core as package-lock.json pins it (npm ci; nothing to fetch when it is
# already there), and runs the browser test in Debian's headless Chromium.
#   tests/web/run.sh [--keep-going] [SCENARIO...]   the browser test: every scenario (but the
#                               screen reader's, which runs when named), or those named; each runs
#                               whether the ones before it passed or not (as --keep-going, the
#                               default, says), and node names the failed ones
#   tests/web/run.sh --list     the scenarios, by name
#   tests/web/run.sh measure [REFERENCE]   the page's figures: sizes, load times, CPU while it
#                               waits; beside those of REFERENCE, a site folder of another build
#   tests/web/run.sh picture    docs/web.png and docs/phone.png, the page on a desktop and a phone
#   KORVEL_CHROMIUM=/path/to/chromium   a browser other than the chromium on PATH
#   KORVEL_WEB_BUILD_DIR=DIR    the page built and served from DIR/site (tools/build-web.sh)
#   KORVEL_BUILD_DIR=DIR        korvel-replay built in DIR instead of build/default
# Needs Debian's emscripten, librsvg2-bin, chromium, nodejs and npm, besides the packages of the build;
# the screen-reader scenario xvfb, xauth, orca, speech-dispatcher, at-spi2-core and dbus.
set -euo pipefail
usage() { sed -n '2,17p' "$0"; exit 2; }
script=browser_test.mjs listing="" scenarios=()
case "${1:-}" in
  measure) script=measure.mjs; shift; [ $# -eq 0 ] || set -- "$(realpath "$1")" ;;
  picture) script=picture.mjs; shift ;;
  *)
    for arg in "$@"; do
      case $arg in
        --list) listing=1 ;;
        --keep-going) ;;
        -*) usage ;;
        *) scenarios+=("$arg") ;;
      esac
    done
    set --
    ;;
esac
cd "$(dirname "$0")/../.."

# npm ci installs the pinned packages when one is missing.
npm_packages() {
  (cd tests/web && { npm ls --silent >/dev/null 2>&1 || npm ci --no-audit --no-fund --prefer-offline; })
}
# The browser test's scenarios, a name and a title a line.
list_scenarios() { (cd tests/web && KORVEL_WEB_LIST=1 node browser_test.mjs); }

if [ "$script" = browser_test.mjs ]; then
  npm_packages
  if [ -n "$listing" ]; then
    list_scenarios
    exit 0
  fi
  names=$(list_scenarios | awk '{ print $1 }')
  for name in "${scenarios[@]}"; do
    grep -qxF -- "$name" <<<"$names" || { echo "browser test: no scenario '$name' (tests/web/run.sh --list names them)" >&2; exit 2; }
  done
fi

bash tools/build-web.sh
native=${KORVEL_BUILD_DIR:-build/default}
[ -f "$native"/CMakeCache.txt ] || cmake --preset default -B "$native" >/dev/null
cmake --build "$native" --target korvel-replay korvel-scale-shot -j "${JOBS:-$(nproc)}"
export KORVEL_SITE=${KORVEL_SITE:-$PWD/${KORVEL_WEB_BUILD_DIR:-build/web}/site}
export KORVEL_REPLAY=${KORVEL_REPLAY:-$PWD/$native/host/korvel-replay}
export KORVEL_SCALE_SHOT=${KORVEL_SCALE_SHOT:-$PWD/$native/tests/korvel-scale-shot}

npm_packages
cd tests/web
if [ "$script" = browser_test.mjs ]; then
  KORVEL_WEB_SCENARIOS=$(IFS=,; echo "${scenarios[*]}") exec node --test "$script"
fi
exec node "$script" "$@"
