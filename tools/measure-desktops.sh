#!/usr/bin/env bash
# Measures korvel on the idle workbench on X and on Wayland in the same run: on a virtual X
# display (Xvfb 1400x1100, korvel's window straight on it) and under weston (its X11 back end,
# a 1024x768 output, on the same display, korvel on weston's socket alone). For each: the CPU
# share of one core over SECONDS (utime and stime of /proc/PID/stat), the resident memory
# (VmRSS) and the threads, after the workbench has stood for a few seconds. OTHER-KORVEL (an
# earlier build) is measured beside KORVEL, each right after it. It prints figures and judges
# nothing. Needs xvfb, xdotool, x11-utils and weston.
#
#   tools/measure-desktops.sh [KORVEL [OTHER-KORVEL]]    (SECONDS=10 by default)
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
korvels=("$(realpath "${1:-$root/build/default/host/korvel}")")
[ $# -lt 2 ] || korvels+=("$(realpath "$2")")
seconds=${SECONDS_MEASURED:-10}
for tool in Xvfb xdotool xwininfo weston; do
  command -v "$tool" >/dev/null || { echo "measure-desktops: $tool is missing (packages xvfb xdotool x11-utils weston)" >&2; exit 2; }
done
work=$(mktemp -d)
pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  rm -rf "$work"
}
trap cleanup EXIT
# waits_for WHAT TEST...: TEST holds within 10 s, or the measure stops saying WHAT did not come.
waits_for() {
  local what=$1 tries=100
  shift
  until "$@"; do
    tries=$((tries - 1))
    [ "$tries" -gt 0 ] || { echo "measure-desktops: $what did not start" >&2; exit 1; }
    sleep 0.1
  done
}
export SDL_AUDIODRIVER=dummy XDG_CONFIG_HOME="$work/config" XDG_PICTURES_DIR="$work"
unset SDL_VIDEODRIVER WAYLAND_DISPLAY

Xvfb -displayfd 3 -noreset -screen 0 1400x1100x24 -nolisten tcp 3>"$work/display" 2>/dev/null &
pids+=($!)
waits_for Xvfb test -s "$work/display"
DISPLAY=":$(cat "$work/display")"
export DISPLAY
mkdir -m 700 "$work/runtime"
XDG_RUNTIME_DIR="$work/runtime" weston --backend=x11-backend.so --socket=measure --idle-time=0 --width=1024 \
  --height=768 >"$work/weston.log" 2>&1 &
pids+=($!)
waits_for weston test -S "$work/runtime/measure"
sleep 2

ticks=$(getconf CLK_TCK)
cpu_ticks() { awk '{ print $14 + $15 }' "/proc/$1/stat"; }

# measure DESKTOP KORVEL: starts it there, goes to the workbench, prints a row.
measure() {
  local desktop=$1 program=$2 pid before after
  rm -rf "$XDG_CONFIG_HOME"
  if [ "$desktop" = X ]; then
    "$program" >/dev/null 2>&1 &
  else
    env -u DISPLAY XDG_RUNTIME_DIR="$work/runtime" WAYLAND_DISPLAY=measure "$program" >/dev/null 2>&1 &
  fi
  pid=$!
  sleep 3
  # On weston the window clicked takes the keyboard; its pointer follows the X pointer from
  # when that enters weston's window (at 0,0, 1024x768). On X the pointer's window has it.
  xdotool mousemove 1300 1000 && sleep 0.3 && xdotool mousemove 500 400 && sleep 0.3 && xdotool click 1
  sleep 0.5
  xdotool key x
  sleep 5
  before=$(cpu_ticks "$pid")
  sleep "$seconds"
  after=$(cpu_ticks "$pid")
  printf '%-8s %-40s %6.1f%% %7s MB %4s\n' "$desktop" "$program" \
    "$(awk -v a="$after" -v b="$before" -v t="$ticks" -v s="$seconds" 'BEGIN { print (a - b) * 100 / t / s }')" \
    "$(awk '/VmRSS/ { printf "%.1f", $2 / 1024 }' "/proc/$pid/status")" "$(awk '/^Threads/ { print $2 }' "/proc/$pid/status")"
  kill "$pid"
  wait "$pid" 2>/dev/null || true
}

printf '%-8s %-40s %7s %10s %4s\n' desktop korvel "CPU" RSS threads
for desktop in X Wayland; do
  for program in "${korvels[@]}"; do measure "$desktop" "$program"; done
done
