#!/usr/bin/env bash
# tools/check-deb.sh: builds the Debian package with CPack in build/deb and checks it: its
# files (both programs, the desktop entry, the icon), its declared dependencies, that the
# programs find all their libraries once unpacked, and, when run as root with korvel not
# installed yet, a real installation with apt-get, a short run of /usr/bin/korvel-replay
# and the removal of the package.
set -euo pipefail
cd "$(dirname "$0")/.."
dir=build/deb
fail() { echo "check-deb: $*" >&2; exit 1; }

cmake -S . -B "$dir" -DCMAKE_BUILD_TYPE=Release -DKORVEL_TESTS=OFF -DKORVEL_BENCHMARKS=OFF >/dev/null
cmake --build "$dir" -j "$(nproc)" > "$dir/build.log" 2>&1 || { cat "$dir/build.log" >&2; fail "the build failed"; }
rm -f "$dir"/korvel_*.deb
(cd "$dir" && cpack -G DEB > cpack.log 2>&1) || { cat "$dir/cpack.log" >&2; fail "cpack failed"; }
deb=$(ls "$dir"/korvel_*.deb)
echo "check-deb: built $deb ($(grep -c 'warning:' "$dir/build.log" || true) compiler warnings in what was compiled, see $dir/build.log)"

info=$(dpkg-deb -I "$deb")
contents=$(dpkg-deb -c "$deb")
for file in usr/bin/korvel usr/bin/korvel-replay usr/share/applications/korvel.desktop \
            usr/share/icons/hicolor/scalable/apps/korvel.svg; do
  grep -q " \./$file\$" <<<"$contents" || fail "$file is not in the package"
done
depends=$(sed -n 's/^ Depends: //p' <<<"$info")
for library in libc6 libsdl2 libpng; do
  grep -q "$library" <<<"$depends" || fail "no dependency on $library (Depends: $depends)"
done
echo "check-deb: files present; Depends: $depends"

unpacked=$(mktemp -d)
trap 'rm -rf "$unpacked"' EXIT
dpkg -x "$deb" "$unpacked"
for program in korvel korvel-replay; do
  missing=$(ldd "$unpacked/usr/bin/$program" | grep 'not found' || true)
  [ -z "$missing" ] || fail "$program lacks libraries: $missing"
done
if command -v desktop-file-validate >/dev/null; then
  desktop-file-validate "$unpacked/usr/share/applications/korvel.desktop"
fi
echo "check-deb: unpacked programs find all their libraries"

session=$'key x\nwait 3s\nkey q\nwait 3s\nkey q\nwait 1s\n'
if [ "$(id -u)" -ne 0 ]; then
  echo "check-deb: not root, the package was not installed"
elif dpkg-query -W -f='${Status}' korvel 2>/dev/null | grep -q "install ok installed"; then
  echo "check-deb: korvel is installed already; left as it is, not installed again"
else
  DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "./$deb" > "$dir/apt.log" 2>&1 ||
    { cat "$dir/apt.log" >&2; fail "apt-get could not install $deb"; }
  # The package comes off again whatever the run did; its outcome is judged after.
  last=$(/usr/bin/korvel-replay - <<<"$session" 2>&1 | tail -n 1) || true
  DEBIAN_FRONTEND=noninteractive apt-get remove -y -qq --purge korvel > "$dir/apt.log" 2>&1 ||
    { cat "$dir/apt.log" >&2; fail "apt-get could not remove korvel"; }
  [ "$last" = "ended 0" ] || fail "/usr/bin/korvel-replay ended with '$last'"
  [ ! -e /usr/bin/korvel-replay ] || fail "/usr/bin/korvel-replay is still there after the removal"
  echo "check-deb: installed with apt-get, /usr/bin/korvel-replay ran a session to 'ended 0', removed"
fi
echo "check-deb: passed"
