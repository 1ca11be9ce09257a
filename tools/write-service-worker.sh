#!/usr/bin/env bash
# Writes SITE/sw.js, the web page's service worker, for the files in SITE as they are now:
# its cache is named after a hash of their names and contents, so that every build that
# changes a file replaces the cache of the build before, and it holds each file's SHA-256,
# so that it keeps only a build whose every file it fetched is this build's.
#   tools/write-service-worker.sh SITE
set -euo pipefail
if [ $# -ne 1 ] || [ ! -d "$1" ]; then
  echo "usage: $0 SITE (the folder of the built page)" >&2
  exit 2
fi
cd "$(dirname "$0")/.."
template=$PWD/host/web/service_worker.js
cd "$1"

mapfile -t files < <(find . -maxdepth 1 -type f ! -name sw.js -printf '%f\n' | LC_ALL=C sort)
hash=$(sha256sum -- "${files[@]}" | sha256sum | cut -c1-16)
index=$(sha256sum index.html | cut -d' ' -f1)
list="['./', '$index']"
for f in "${files[@]}"; do list+=", ['$f', '$(sha256sum -- "$f" | cut -d' ' -f1)']"; done
sed -e "s|@CACHE@|korvel-$hash|" -e "s|/\* @FILES@ \*/|$list|" "$template" >sw.js
