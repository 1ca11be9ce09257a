#!/usr/bin/env bash
# Builds the web page: build/web/site/ holds index.html, korvel.js and korvel.wasm, the app's
# manifest and icons and its service worker, to be served as they are by any static web
# server, e.g.
#   python3 -m http.server -d build/web/site 8000    and open http://127.0.0.1:8000/
# Needs Debian's emscripten and librsvg2-bin (rsvg-convert draws the icons), nodejs and npm
# (tools/web's packing tools come from the npm registry), and cmake, ninja-build, g++,
# zlib1g-dev, console-data for the font generator and the page's contract generator, which
# run natively and are built first in build/webnative/.
# KORVEL_WEB_BUILD_DIR=DIR builds in DIR (and DIRnative) instead of build/web, the site in DIR/site.
set -euo pipefail
cd "$(dirname "$0")/.."
JOBS=${JOBS:-$(nproc)}
build=${KORVEL_WEB_BUILD_DIR:-build/web}
native=${build}native

cmake -S . -B "$native" -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DKORVEL_SDL=OFF -DKORVEL_TESTS=OFF -DKORVEL_BENCHMARKS=OFF >/dev/null
cmake --build "$native" --target korvel-fontgen korvel-page-contract -j "$JOBS"

cmake --preset web -B "$build" -DKORVEL_FONT_GENERATOR="$PWD/$native/pc/korvel-fontgen" \
  -DKORVEL_PAGE_CONTRACT_GENERATOR="$PWD/$native/host/korvel-page-contract" >/dev/null
# The web preset's environment, which a build by folder does not take from the preset.
NODE_PATH=/usr/share/nodejs cmake --build "$build" -j "$JOBS"

site=$build/site
rm -rf "$site"
mkdir -p "$site"
cp "$build"/host/web/korvel.html "$site"/index.html
cp "$build"/host/web/korvel.wasm host/web/korvel.webmanifest "$site"/
# The page's scripts, small (tools/web/pack.mjs): its modules joined into one main.js, and
# every script minified, by the tools that tools/web/package-lock.json pins (npm ci installs
# them when one is missing; nothing to fetch when they are there).
(cd tools/web && { npm ls --silent >/dev/null 2>&1 || npm ci --no-audit --no-fund --prefer-offline; })
node tools/web/pack.mjs page "$build"/host/web "$site"
for size in 192 512; do
  rsvg-convert --width "$size" --height "$size" --output "$site/icon-$size.png" packaging/korvel.svg
  node tools/web/indexed-icon.mjs "$site/icon-$size.png"
done
tools/write-service-worker.sh "$site"
node tools/web/pack.mjs script "$site"/sw.js
echo "web page: $site/index.html"
