#!/usr/bin/env bash
# Builds the web page: build/web/site/ holds korvel.html, korvel.js and korvel.wasm, to be
# served as they are by any static web server, e.g.
#   python3 -m http.server -d build/web/site 8000    and open http://127.0.0.1:8000/korvel.html
# Needs Debian's emscripten (and cmake, ninja-build, g++, zlib1g-dev, console-data for the
# font generator, which runs natively and is built first in build/webnative/).
set -euo pipefail
cd "$(dirname "$0")/.."
JOBS=$(nproc)

cmake -S . -B build/webnative -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DKORVEL_SDL=OFF -DKORVEL_TESTS=OFF -DKORVEL_BENCHMARKS=OFF >/dev/null
cmake --build build/webnative --target korvel-fontgen -j "$JOBS"

cmake --preset web >/dev/null
cmake --build --preset web -j "$JOBS"

site=build/web/site
rm -rf "$site"
mkdir -p "$site"
cp build/web/host/web/korvel.html build/web/host/web/korvel.js build/web/host/web/korvel.wasm "$site"/
echo "web page: $site/korvel.html"
