#!/usr/bin/env bash
# Measures the KORVEL window on a virtual X display (Xvfb): the time from start to the first
# frame on screen, the CPU that korvel takes on each screen over ten seconds, and its peak
# memory. It prints figures next to their targets and judges nothing: a measurement, not a test.
#
#   tools/measure-window.sh [KORVEL] [KORVEL-WINDOW-PROBE]
#
# Defaults: the programs of build/default. SDL_RENDER_DRIVER picks the renderer (default:
# software, SDL's own; "opengl" for Mesa's on Xvfb). Needs xvfb, xdotool and x11-utils.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
korvel=$(realpath "${1:-$root/build/default/host/korvel}")
probe=$(realpath "${2:-$root/build/default/tests/window/korvel-window-probe}")
for b in "$korvel" "$probe"; do [ -x "$b" ] || { echo "measure-window: $b is missing; build first" >&2; exit 2; }; done
for tool in Xvfb xdotool; do
  command -v "$tool" >/dev/null || { echo "measure-window: $tool is missing (packages xvfb xdotool)" >&2; exit 2; }
done
seconds=10  # of each CPU sample
starts=5    # timed starts

export SDL_AUDIODRIVER=dummy
export SDL_RENDER_DRIVER=${SDL_RENDER_DRIVER:-software}
unset SDL_VIDEODRIVER

work=$(mktemp -d)
xvfb_pid=""
korvel_pid=""
cleanup() {
  [ -n "$korvel_pid" ] && kill "$korvel_pid" 2>/dev/null || true
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

Xvfb -displayfd 3 -screen 0 1400x1100x24 -nolisten tcp 3>"$work/display" 2>/dev/null &
xvfb_pid=$!
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
[ -s "$work/display" ] || { echo "measure-window: Xvfb did not start" >&2; exit 1; }
export DISPLAY=":$(cat "$work/display")"

echo "korvel: $korvel"
echo "renderer: $SDL_RENDER_DRIVER; screen 1400x1100, window at 2x (1280x960); $(nproc) cores"

# --- start to first frame ---------------------------------------------------------------------

echo
echo "Start to first frame (target under 200 ms), $starts starts:"
frames=()
for i in $(seq "$starts"); do
  result=$("$probe" first-frame "$korvel")
  mapped=$(sed -n 's/window mapped after \(.*\) ms/\1/p' <<<"$result")
  shown=$(sed -n 's/first frame of the program after \(.*\) ms/\1/p' <<<"$result")
  echo "  start $i: window mapped after $mapped ms, title on screen after $shown ms"
  frames+=("$shown")
done
printf '  median: %s ms\n' "$(printf '%s\n' "${frames[@]}" | sort -n | sed -n "$(((starts + 1) / 2))p")"

# --- CPU and memory ---------------------------------------------------------------------------------

ticks=$(getconf CLK_TCK)
cpu_ticks() { awk '{ print $14 + $15 }' "/proc/$korvel_pid/stat"; }  # utime + stime

# sample_cpu WHAT: korvel's share of one core over the next $seconds seconds.
sample_cpu() {
  local before after
  before=$(cpu_ticks)
  sleep "$seconds"
  after=$(cpu_ticks)
  awk -v d=$((after - before)) -v t="$ticks" -v s="$seconds" -v what="$1" \
    'BEGIN { printf "  %-42s %5.1f%% of one core\n", what, 100 * d / t / s }'
}

"$korvel" >"$work/korvel.log" 2>&1 &
korvel_pid=$!
for _ in $(seq 100); do
  window=$(xdotool search --onlyvisible --name '^KORVEL v1\.5$' 2>/dev/null | head -n 1) && [ -n "$window" ] && break
  sleep 0.1
done
[ -n "$window" ] || { echo "measure-window: no window titled \"KORVEL v1.5\" appeared" >&2; exit 1; }
eval "$(xdotool getwindowgeometry --shell "$window")"
xdotool mousemove $((X + WIDTH / 2)) $((Y + HEIGHT / 2))  # keys go to the window under the pointer
sleep 2

echo
echo "CPU over $seconds s each (target on the title: under 5%):"
sample_cpu "title (pulsing text)"
xdotool key x
sleep 3
sample_cpu "workbench (message line scrolling)"
xdotool key q
sleep 1
sample_cpu "farewell (line show at its fastest)"

echo
echo "Peak memory (target under 50 MB):"
awk '/VmHWM/ { printf "  VmHWM %.1f MB\n", $2 / 1024 }' "/proc/$korvel_pid/status"
kill -TERM "$korvel_pid"
wait "$korvel_pid" && echo "  (korvel ended with status 0 on SIGTERM)"
korvel_pid=""
