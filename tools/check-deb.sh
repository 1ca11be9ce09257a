#!/usr/bin/env bash
# tools/check-deb.sh: builds the Debian package with the deb preset in build/deb and checks it: its
# files (both programs, their manual pages, the desktop entry, the icon, the AppStream
# metadata, the copyright and change log), its declared dependencies, that it is made again
# the same to the byte, that lintian (with no overrides to hide behind),
# desktop-file-validate and appstreamcli find nothing to report (not even lintian's
# informational and pedantic tags; appstreamcli offline), that the programs find all their
# libraries once unpacked, and, when run as root with korvel not installed yet, a real
# installation with apt-get, `man korvel`, a short run of /usr/bin/korvel-replay and the
# removal of the package.
set -euo pipefail
cd "$(dirname "$0")/.."
dir=build/deb
fail() { echo "check-deb: $*" >&2; exit 1; }
# The checkers' temporary files (lintian's among them) go into a folder of this run's own,
# removed at the end, and none into /tmp.
mkdir -p "$dir"
scratch=$(mktemp -d "$PWD/$dir/scratch.XXXXXX")
trap 'rm -rf "$scratch"' EXIT
export TMPDIR=$scratch

# The deb preset builds it as Debian builds its own packages: its compiler flags (optimisation
# and hardening) in place of the build type's, and stripped as its packaging tools strip.
cmake --preset deb >/dev/null
cmake --build --preset deb -j "${JOBS:-$(nproc)}" > "$dir/build.log" 2>&1 || { cat "$dir/build.log" >&2; fail "the build failed"; }
rm -f "$dir"/korvel_*.deb
cpack --preset deb > "$dir/cpack.log" 2>&1 || { cat "$dir/cpack.log" >&2; fail "cpack failed"; }
deb=$(ls "$dir"/korvel_*.deb)
echo "check-deb: built $deb ($(grep -c 'warning:' "$dir/build.log" || true) compiler warnings in what was compiled, see $dir/build.log)"

# Made again a moment later, the package is the same to the byte: every date in it is the last
# commit's (cmake/PackageDate.cmake).
sleep 1
cpack --preset deb -B "$scratch/again" > "$dir/cpack-again.log" 2>&1 || { cat "$dir/cpack-again.log" >&2; fail "cpack failed the second time"; }
cmp -s "$deb" "$scratch/again/$(basename "$deb")" || fail "$deb made again a second later differs from the first"
echo "check-deb: made again a second later, the package is the same to the byte"

info=$(dpkg-deb -I "$deb")
contents=$(dpkg-deb -c "$deb")
for file in usr/bin/korvel usr/bin/korvel-replay usr/share/applications/korvel.desktop \
            usr/share/icons/hicolor/scalable/apps/korvel.svg usr/share/metainfo/org.example.korvel.metainfo.xml \
            usr/share/man/man1/korvel.1.gz usr/share/man/man1/korvel-replay.1.gz \
            usr/share/doc/korvel/copyright usr/share/doc/korvel/changelog.gz; do
  grep -q " \./$file\$" <<<"$contents" || fail "$file is not in the package"
done
depends=$(sed -n 's/^ Depends: //p' <<<"$info")
for library in libc6 libsdl2 libpng; do
  grep -q "$library" <<<"$depends" || fail "no dependency on $library (Depends: $depends)"
done
echo "check-deb: files present; Depends: $depends"

# Each checker must end well and say nothing beyond its own line of success; a tag that an
# override would hide is shown too.
! grep -q ' \./usr/share/lintian/' <<<"$contents" || fail "the package holds lintian overrides"
findings=$(lintian --display-info --pedantic --show-overrides "$deb" 2>&1 | grep -v '^running with root privileges' || true)
[ -z "$findings" ] || fail "lintian reports:"$'\n'"$findings"
unpacked=$scratch/unpacked
dpkg -x "$deb" "$unpacked"
findings=$(desktop-file-validate "$unpacked/usr/share/applications/korvel.desktop" 2>&1) &&
  [ -z "$findings" ] || fail "desktop-file-validate reports:"$'\n'"$findings"
# --no-net: nothing is fetched, so the check runs offline.
findings=$(appstreamcli validate-tree --no-net --pedantic --no-color "$unpacked" 2>&1) &&
  ! grep -q '^ *[EWIP]:' <<<"$findings" || fail "appstreamcli reports:"$'\n'"$findings"
echo "check-deb: lintian, desktop-file-validate and appstreamcli find nothing to report"

for program in korvel korvel-replay; do
  missing=$(ldd "$unpacked/usr/bin/$program" | grep 'not found' || true)
  [ -z "$missing" ] || fail "$program lacks libraries: $missing"
done
echo "check-deb: unpacked programs find all their libraries"

session=$'key x\nwait 3s\nkey q\nwait 3s\nkey q\nwait 1s\n'
# A korvel that is installed in any selection (held too) is left alone: never replaced and purged.
if [ "$(id -u)" -ne 0 ]; then
  echo "check-deb: not root, the package was not installed"
elif dpkg-query -W -f='${Status}' korvel 2>/dev/null | grep -q ' installed$'; then
  echo "check-deb: korvel is installed already; left as it is, not installed again"
else
  DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "./$deb" > "$dir/apt.log" 2>&1 ||
    { cat "$dir/apt.log" >&2; fail "apt-get could not install $deb"; }
  # The package comes off again whatever the runs did; their outcome is judged after.
  manual=$(MANWIDTH=80 man korvel 2>&1) || true
  last=$(/usr/bin/korvel-replay - <<<"$session" 2>&1 | tail -n 1) || true
  DEBIAN_FRONTEND=noninteractive apt-get remove -y -qq --purge korvel > "$dir/apt.log" 2>&1 ||
    { cat "$dir/apt.log" >&2; fail "apt-get could not remove korvel"; }
  grep -q '^KORVEL(1) ' <<<"$manual" && grep -q 'korvel - resistor colour-code reader' <<<"$manual" ||
    fail "man korvel did not show the manual page: $manual"
  [ "$last" = "ended 0" ] || fail "/usr/bin/korvel-replay ended with '$last'"
  [ ! -e /usr/bin/korvel-replay ] || fail "/usr/bin/korvel-replay is still there after the removal"
  echo "check-deb: installed with apt-get, man korvel showed its page, /usr/bin/korvel-replay ran a session to 'ended 0', removed"
fi
echo "check-deb: passed"
