#!/usr/bin/env bash
# tests/dev/install_test.sh [DEV]: runs the set-up of DEV (default ./dev) on a machine made of
# stand-ins, and checks the exact commands that reach apt-get, as root and as a user with or
# without sudo, with packages missing and with none missing; what it says before it installs;
# the phases and summary of `./dev test`; and its lines for help and for unknown commands.
#
# The stand-ins: dpkg-query answers from a table of package states, apt-get and sudo write
# what they were asked to a log, id tells the user id of the case (0 once through sudo),
# cmake and ctest only log, and the programs that `./dev run` and `./dev test` start are
# scripts in a copy of the checkout. PATH holds the stand-ins and links to the machine's other tools and nothing else,
# so the real apt-get and sudo are never reached.
# The stand-ins' bodies are in single quotes: they expand when the stand-in runs.
# shellcheck disable=SC2016
set -euo pipefail
dev=$(realpath "${1:-$(dirname "$0")/../../dev}")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0

# The packages `./dev run` needs, every one installed.
build_packages=(cmake g++ make pkg-config libsdl2-dev libx11-dev libxcb-shm0-dev libwayland-dev libpng-dev libgif-dev zlib1g-dev libgtest-dev libbenchmark-dev console-data librsvg2-bin)
# And those that `./dev test` needs besides, but for Node.js's.
test_packages=(git clang-format clang-tidy shellcheck xvfb xauth xdotool imagemagick x11-utils openbox weston emscripten chromium ninja-build man-db
               orca speech-dispatcher at-spi2-core dbus libglib2.0-bin)

stub() {  # stub NAME BODY: a stand-in command in the case's bin/
  printf '#!/bin/bash\nstate=%q\n%s\n' "$case_dir/state" "$2" > "$case_dir/bin/$1"
  chmod +x "$case_dir/bin/$1"
}

# The rest of the machine: links to every command on the test's own PATH except those that
# the cases stand in for or take away.
machine=$work/machine
mkdir "$machine"
IFS=: read -ra path_dirs <<<"$PATH"
for dir in "${path_dirs[@]}"; do
  for tool in "$dir"/*; do
    name=${tool##*/}
    case $name in sudo | apt-get | dpkg-query | id | cmake | ctest | node | npm) continue ;; esac
    [ -x "$tool" ] && [ ! -e "$machine/$name" ] && ln -s "$tool" "$machine/$name"
  done
done

# new_case UID: a fresh machine and checkout for one case; every build package installed.
new_case() {
  case_dir=$(mktemp -d "$work/case.XXXX")
  mkdir -p "$case_dir/bin" "$case_dir/state" "$case_dir/root/build/default/host" "$case_dir/root/tools" \
    "$case_dir/root/tests/window" "$case_dir/root/tests/web" "$case_dir/root/tests/style"
  cp "$dev" "$case_dir/root/dev"
  echo "$1" > "$case_dir/state/uid"
  : > "$case_dir/state/apt.log"
  : > "$case_dir/state/sudo.log"
  : > "$case_dir/state/cmake.log"
  for p in "${build_packages[@]}"; do set_status "$p" "install ok installed"; done
  stub id '[ "${1:-}" = -u ] || exec /usr/bin/id "$@"; echo "${STUB_UID:-$(cat "$state/uid")}"'
  stub dpkg-query 'package=${!#}
line=$(grep -m1 "^$package	" "$state/status" || true)
[ -n "$line" ] || { echo "dpkg-query: no packages found matching $package" >&2; exit 1; }
printf "%s" "${line#*	}"'
  # apt-get answers a plan (--assume-no) as the real one does, with made-up figures, and
  # marks on standard output where an installation began.
  stub apt-get 'echo "uid=$(id -u) DEBIAN_FRONTEND=${DEBIAN_FRONTEND-} apt-get $*" >> "$state/apt.log"
if [ "$1" = install ] && [ -e "$state/apt-fails" ]; then
  echo "E: Unable to locate package $(cat "$state/apt-fails")" >&2
  exit 100
fi
case " $* " in
  *" --assume-no "*)
    printf "%s\n" "0 upgraded, 9 newly installed, 0 to remove and 0 not upgraded." \
      "Need to get 12.5 MB of archives." "After this operation, 48.1 MB of additional disk space will be used." \
      "Do you want to continue? [Y/n] N" Abort.
    exit 1 ;;
  *" -y "*) echo "(apt-get installing)" ;;
esac'
  # Like sudo with its usual env_reset: the command runs as root with a cleared environment,
  # or with the caller's environment kept when given -E.
  stub sudo 'echo "sudo $*" >> "$state/sudo.log"
if [ "$1" = -E ]; then shift; STUB_UID=0 exec "$@"; fi
exec /usr/bin/env -i PATH="$PATH" STUB_UID=0 "$@"'
  stub cmake 'echo "cmake $*" >> "$state/cmake.log"'
  stub ctest 'echo "ctest $*" >> "$state/cmake.log"'
  printf '#!/bin/bash\necho "korvel $*" >> %q\n' "$case_dir/state/ran.log" > "$case_dir/root/build/default/host/korvel"
  printf '#!/bin/bash\necho "build-web.sh $*" >> %q\n' "$case_dir/state/ran.log" > "$case_dir/root/tools/build-web.sh"
  chmod +x "$case_dir/root/build/default/host/korvel" "$case_dir/root/tools/build-web.sh"
  for test in window web; do test_script "$test" 0; done
  printf '#!/bin/bash\necho "style checks ran: $*"\n' > "$case_dir/root/tests/style/check.sh"
  case_env=(DISPLAY=:99)  # what ./dev sees of the case's environment besides PATH and HOME
}

test_script() {  # test_script window|web STATUS: the browser or window test, ending with STATUS
  printf '#!/bin/bash\necho "%s test ran"\nexit %d\n' "$1" "$2" > "$case_dir/root/tests/$1/run.sh"
  chmod +x "$case_dir/root/tests/$1/run.sh"
}

set_status() {  # set_status PACKAGE STATUS: what dpkg knows of the package ("" for nothing)
  local others
  others=$(grep -v "^$1	" "$case_dir/state/status" 2>/dev/null || true)
  { [ -z "$others" ] || echo "$others"; [ -z "$2" ] || printf '%s\t%s\n' "$1" "$2"; } > "$case_dir/state/status.new"
  mv "$case_dir/state/status.new" "$case_dir/state/status"
}

# run_dev [-x TOOL...] -- ARGS: runs the copied ./dev with ARGS on the stand-in machine, without
# the stand-ins named after -x; its status, output and errors go to the case's state.
run_dev() {
  local absent=()
  while [ "$1" != -- ]; do absent+=("$2"); shift 2; done
  shift
  for tool in "${absent[@]}"; do rm -f "$case_dir/bin/$tool"; done
  status=0
  /usr/bin/env -i PATH="$case_dir/bin:$machine" HOME="$case_dir" "${case_env[@]}" "$case_dir/root/dev" "$@" \
    > "$case_dir/state/out" 2> "$case_dir/state/err" || status=$?
}

check() {  # check NAME EXPECTED ACTUAL
  if [ "$2" != "$3" ]; then
    failures=$((failures + 1))
    printf 'FAIL %s: %s\n  expected: %s\n  actual:   %s\n' "$case_name" "$1" "${2//$'\n'/$'\n            '}" \
      "${3//$'\n'/$'\n            '}"
    echo "  ./dev's output:"; sed 's/^/    /' "$case_dir/state/out" "$case_dir/state/err"
  fi
}

check_contains() {  # check_contains NAME TEXT FILE
  grep -qF -- "$2" "$case_dir/state/$3" || check "$1" "a line with '$2' in $3" "$(cat "$case_dir/state/$3")"
}

update_as_root="uid=0 DEBIAN_FRONTEND= apt-get update -q"
# The plan is asked for as the user who runs ./dev, without root.
plan() { echo "uid=$1 DEBIAN_FRONTEND= apt-get install --assume-no -o Debug::NoLocking=1 --no-install-recommends ${*:2}"; }
install_as_root() { echo "uid=0 DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends $*"; }
says_size="with their dependencies, apt-get will install 9 packages: 12.5 MB to download, 48.1 MB on disk"

# Packages missing, as root and through sudo: the lists are updated, then exactly the missing
# ones are installed without questions. A package removed with its configuration left counts
# as missing, a held one as there.
for uid in 0 1000; do
  case_name="run as uid $uid, two packages missing"
  new_case "$uid"
  set_status libsdl2-dev ""
  set_status console-data "deinstall ok config-files"
  set_status libpng-dev "hold ok installed"
  run_dev -- run --no-mouse
  check "exit status" 0 "$status"
  check "apt-get calls" "$update_as_root"$'\n'"$(plan "$uid" libsdl2-dev console-data)"$'\n'"$(install_as_root libsdl2-dev console-data)" \
    "$(cat "$case_dir/state/apt.log")"
  check "says what it installs, and how much, before it installs; a line a step, apt-get's messages in a file" \
    "./dev: 2 Debian packages missing: libsdl2-dev console-data
./dev: updating the package lists (apt-get update)
./dev: $says_size
./dev: installing them (apt-get install)
./dev: installed libsdl2-dev console-data (apt-get's messages: build/apt-get.log)" "$(cat "$case_dir/state/out")"
  check "apt-get's messages" "(apt-get installing)" "$(cat "$case_dir/root/build/apt-get.log")"
  check "started the program" "korvel --no-mouse" "$(cat "$case_dir/state/ran.log" 2>/dev/null)"
  if [ "$uid" = 0 ]; then
    check "sudo calls" "" "$(cat "$case_dir/state/sudo.log")"
  else
    check "sudo calls" "sudo apt-get update -q"$'\n'"sudo env DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends libsdl2-dev console-data" \
      "$(cat "$case_dir/state/sudo.log")"
  fi
done

# Nothing missing: neither apt-get nor sudo is called, as root or not, and the run builds the
# window program alone.
for uid in 0 1000; do
  case_name="run as uid $uid, nothing missing"
  new_case "$uid"
  run_dev -- run
  check "exit status" 0 "$status"
  check "apt-get calls" "" "$(cat "$case_dir/state/apt.log")"
  check "sudo calls" "" "$(cat "$case_dir/state/sudo.log")"
  check "what was built" "cmake --preset default"$'\n'"cmake --build --preset default -j $(nproc) --target korvel" \
    "$(cat "$case_dir/state/cmake.log")"
  check "started the program" "korvel " "$(cat "$case_dir/state/ran.log" 2>/dev/null)"
done

# Without a display, run says so before it installs or builds anything, then builds korvel and
# korvel-replay, starts neither, and says again what to run instead.
case_name="run as root without a display, a package missing"
new_case 0
set_status g++ ""
case_env=()
run_dev -- run
check "exit status" 1 "$status"
check "says so first" "./dev: no display to open a window on (DISPLAY and WAYLAND_DISPLAY are not set):" \
  "$(head -n 1 "$case_dir/state/out")"
check "then installs" "./dev: 1 Debian package missing: g++" "$(sed -n 5p "$case_dir/state/out")"
check "what was built" "cmake --preset default"$'\n'"cmake --build --preset default -j $(nproc) --target korvel korvel-replay" \
  "$(cat "$case_dir/state/cmake.log")"
check "started nothing" "" "$(cat "$case_dir/state/ran.log" 2>/dev/null)"
check_contains "names xvfb-run" "xvfb-run -s '-screen 0 1400x1100x24' ./dev run" err
check_contains "names korvel-replay" "build/default/host/korvel-replay SCRIPT" err

# Not root and no sudo: one clear message, nothing run as another user, nothing built.
case_name="run as uid 1000 without sudo, a package missing"
new_case 1000
set_status g++ ""
run_dev -x sudo -- run
check "exit status" 1 "$status"
check "apt-get calls" "" "$(cat "$case_dir/state/apt.log")"
check_contains "names the way out" "needs root" err
check "what was built" "" "$(cat "$case_dir/state/cmake.log")"

# apt-get refuses: its own message and a line naming what could not be installed, nothing built.
case_name="run as root, apt-get fails"
new_case 0
set_status g++ ""
echo g++ > "$case_dir/state/apt-fails"
run_dev -- run
check "exit status" 1 "$status"
check_contains "apt-get's own message" "E: Unable to locate package g++" err
check_contains "what could not be installed, and where its messages are" \
  "could not install g++ (its messages: build/apt-get.log)" err
check "what was built" "" "$(cat "$case_dir/state/cmake.log")"

# Node.js and npm from another repository are left alone; without them, Debian's come.
for node in present absent; do
  case_name="web as root, node $node"
  new_case 0
  for p in emscripten librsvg2-bin ninja-build; do set_status "$p" "install ok installed"; done
  stub node 'exit 0'
  stub npm 'exit 0'
  if [ "$node" = present ]; then run_dev -- web; expected=""; else
    run_dev -x node -x npm -- web
    expected="$update_as_root"$'\n'"$(plan 0 nodejs npm)"$'\n'"$(install_as_root nodejs npm)"
  fi
  check "exit status" 0 "$status"
  check "apt-get calls" "$expected" "$(cat "$case_dir/state/apt.log")"
  check "built the page" "build-web.sh " "$(cat "$case_dir/state/ran.log" 2>/dev/null)"
done

# The usage: asked for, on standard output with status 0; an unknown command, on standard error
# with status 2. Neither installs anything.
for args in --help -h help; do
  case_name="./dev $args"
  new_case 0
  set_status g++ ""
  run_dev -- "$args"
  check "exit status" 0 "$status"
  check_contains "usage on standard output" "usage: ./dev COMMAND" out
  check "apt-get calls" "" "$(cat "$case_dir/state/apt.log")"
done
# Every line of the usage fits 80 columns.
check "usage lines over 80 columns" "" "$(awk 'length > 80' "$case_dir/state/out")"

# An unknown command is named in one line on standard error, with status 2 and nothing else,
# whether it comes alone or after packages.
for args in frobnicate "packages frobnicate"; do
  case_name="./dev $args"
  new_case 0
  read -ra words <<<"$args"
  run_dev -- "${words[@]}"
  check "exit status" 2 "$status"
  check "standard error" "./dev: no command 'frobnicate' (try './dev help')" "$(cat "$case_dir/state/err")"
  check "nothing on standard output" "" "$(cat "$case_dir/state/out")"
  check "apt-get calls" "" "$(cat "$case_dir/state/apt.log")"
done

# packages lists a command's packages on one line, each once, and installs nothing.
case_name="./dev packages run deb"
new_case 0
set_status g++ ""
run_dev -- packages run deb
check "exit status" 0 "$status"
check "the list" "${build_packages[*]} dpkg-dev lintian desktop-file-utils appstream man-db" "$(cat "$case_dir/state/out")"
check "apt-get calls" "" "$(cat "$case_dir/state/apt.log")"

# ./dev test as a user, a build package and a test package missing, no Node.js: the lists are
# updated once and everything comes in one installation, npm with it.
case_name="test as uid 1000, packages missing"
new_case 1000
for p in "${test_packages[@]}"; do set_status "$p" "install ok installed"; done
set_status g++ ""
set_status xvfb ""
run_dev -x node -x npm -- test
check "apt-get calls" "$update_as_root"$'\n'"$(plan 1000 g++ xvfb nodejs npm)"$'\n'"$(install_as_root g++ xvfb nodejs npm)" \
  "$(cat "$case_dir/state/apt.log")"

# ./dev test runs every phase under its heading, also after one failed, and ends with a
# summary: each phase, its outcome and time, the total; the failed ones named on standard
# error and in the exit status. (The test packages are taken as there, Node.js as well.)
summary() {  # the summary of the case's output, each time as T
  sed -n '/^\.\/dev test: summary$/,$p' "$case_dir/state/out" "$case_dir/state/err" | sed -E 's/[0-9]+m [0-9]{2}s|[0-9]+s$/T/'
}
for window in 0 1; do
  case_name="test, the window test ending with $window"
  new_case 0
  for p in "${test_packages[@]}"; do set_status "$p" "install ok installed"; done
  stub node 'exit 0'
  stub npm 'exit 0'
  test_script window "$window"
  run_dev -- test
  check "apt-get calls" "" "$(cat "$case_dir/state/apt.log")"
  outcome=$([ "$window" = 0 ] && echo passed || echo failed)
  check "headings, each before its phase's output" "=== ./dev test 1/7: unit and replay tests ===
=== unit and replay tests: passed in 0s ===
=== ./dev test 2/7: the style checks (format, clang-tidy on every file, shellcheck, ESLint from the npm registry) ===
style checks ran: . build/default --all
=== the style checks: passed in 0s ===
=== ./dev test 3/7: under the sanitizers ===
=== under the sanitizers: passed in 0s ===
=== ./dev test 4/7: the window under Xvfb ===
window test ran
=== the window under Xvfb: $outcome in 0s ===
=== ./dev test 5/7: the window, sanitized ===
window test ran
=== the window, sanitized: $outcome in 0s ===
=== ./dev test 6/7: the window under weston (Wayland: headless without an input seat, and on weston's X11 back end) ===
window test ran
=== the window under weston: $outcome in 0s ===
=== ./dev test 7/7: the page in Chromium (Playwright from the npm registry, on Debian's Chromium) ===
web test ran" "$(grep -E '^===|ran(: .*)?$' "$case_dir/state/out" | sed -E 's/ in [0-9]+s ===$/ in 0s ===/' | head -n 18)"
  check "what was built and tested" "cmake --preset default
cmake --build --preset default -j $(nproc)
ctest --preset default -j $(nproc)
cmake --preset default
cmake --build --preset default -j $(nproc)
cmake --preset asan
cmake --build --preset asan -j $(nproc)
ctest --preset asan -j $(nproc)
cmake --preset asan
cmake --build --preset asan -j $(nproc) --target korvel korvel-replay korvel-window-probe" "$(cat "$case_dir/state/cmake.log")"
  if [ "$window" = 0 ]; then
    check "exit status" 0 "$status"
    last="./dev test: every phase passed"
  else
    check "exit status" 1 "$status"
    last="./dev test: failed: the window under Xvfb, the window, sanitized, the window under weston"
  fi
  check "summary" "./dev test: summary
  unit and replay tests      passed        T
  the style checks           passed        T
  under the sanitizers       passed        T
  the window under Xvfb      $outcome        T
  the window, sanitized      $outcome        T
  the window under weston    $outcome        T
  the page in Chromium       passed        T
  total                                    T
$last" "$(summary)"
done

# Phases by their short names: those alone, in the order named; a name that is no phase's is
# refused before anything runs.
case_name="test, two phases by name"
new_case 0
for p in "${test_packages[@]}"; do set_status "$p" "install ok installed"; done
stub node 'exit 0'
stub npm 'exit 0'
run_dev -- test page unit
check "exit status" 0 "$status"
check "headings" "=== ./dev test 1/2: the page in Chromium (Playwright from the npm registry, on Debian's Chromium) ===
=== ./dev test 2/2: unit and replay tests ===" "$(grep -E '^=== \./dev test' "$case_dir/state/out")"
check "what was built and tested" "cmake --preset default
cmake --build --preset default -j $(nproc)
ctest --preset default -j $(nproc)" "$(cat "$case_dir/state/cmake.log")"
case_name="test, a phase that is none"
run_dev -- test unit frobnicate
check "exit status" 2 "$status"
check "standard error" "./dev: no test phase 'frobnicate' (try './dev help')" "$(cat "$case_dir/state/err")"

[ "$failures" -eq 0 ] || { echo "install_test: $failures failed checks"; exit 1; }
echo "install_test: passed"
