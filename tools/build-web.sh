#!/usr/bin/env bash
# Builds the web page: build/web/site/ holds index.html, korvel.js and korvel.wasm, the app's
# manifest and icons and its service worker, to be served as they are by any static web
# server, e.g.
#   python3 -m http.server -d build/web/site 8000    and open http://127.0.0.1:8000/
# Needs Debian's emscripten and librsvg2-bin (rsvg-convert draws the icons), and cmake,
# ninja-build, g++, zlib1g-dev, console-data for the font generator and the page's contract
# generator, which run natively and are built first in build/webnative/.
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
cp "$build"/host/web/korvel.js "$build"/host/web/korvel.wasm host/web/korvel.webmanifest "$site"/
# The page's modules without their comments and spaces, as emcc leaves its own script: by
# the same tool (Emscripten's acorn-optimizer), parsing each as a module.
for module in "$build"/host/web/contract.js host/web/page/*.js; do
  NODE_PATH=/usr/share/nodejs node /usr/share/emscripten/tools/acorn-optimizer.js "$module" minifyWhitespace --exportES6 \
    >"$site/$(basename "$module")"
done
# The modules that main.js imports, at any depth, each preloaded from the page's head: the
# browser fetches them all at once instead of a level of imports at a time, and the program
# beside them (index.html's preloads), which main.js starts once they have run.
page_modules() {
  local pending=(main.js) seen=" " module
  while [ ${#pending[@]} -gt 0 ]; do
    module=${pending[0]}
    pending=("${pending[@]:1}")
    [[ $seen == *" $module "* ]] && continue
    seen+="$module "
    echo "$module"
    [ -f "host/web/page/$module" ] || continue
    mapfile -t -O "${#pending[@]}" pending < <(sed -n "s|^import .* from '\./\(.*\.js\)';$|\1|p" "host/web/page/$module")
  done
}
preloads=$(page_modules | sed 's|.*|<link rel="modulepreload" href="&">|' | paste -sd' ')
sed -i "s|<!-- The page's modules, preloaded by tools/build-web.sh -->|$preloads|" "$site"/index.html
for size in 192 512; do
  rsvg-convert --width "$size" --height "$size" --output "$site/icon-$size.png" packaging/korvel.svg
done
tools/write-service-worker.sh "$site"
echo "web page: $site/index.html"
