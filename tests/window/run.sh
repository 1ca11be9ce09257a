#!/usr/bin/env bash
# The KORVEL window as its user meets it: on a virtual X display (Xvfb), with real X input
# (xdotool) and screen captures (ImageMagick's import), compared with korvel-replay's shots
# of the same input.
#
#   tests/window/run.sh [--korvel FILE] [--korvel-replay FILE] [--probe FILE] [--keep-going]
#                       [SCENARIO...]
#   tests/window/run.sh --list
#
# Runs the SCENARIOs named, in the order of --list (a scenario that needs another's run
# runs after it), or all of them; stops at the first failure unless --keep-going, which runs
# every scenario and names those that failed at the end. The programs default to those of
# build/default. Captures, shots and logs go to build/window-test (KORVEL_WINDOW_OUT to
# change it); a failed check leaves its capture there as failed-NAME.png. Exit status 0 when
# every run went as it should.
set -euo pipefail

# The scenarios, in order: a name, the size of the virtual screen it runs on (/no-shm: its
# server without the MIT-SHM extension), the scenario whose run it takes up (or -), and what it
# shows.
scenarios=(
  whole-run 1400x1100 - "the title, the mouse detection, a whole run as a new user, Alt+P"
  no-mouse 1400x1100 - "a machine without a mouse"
  ended-outside 1400x1100 - "the window closed, and korvel ended by each signal that ends a program"
  lost-display 1400x1100 - "the X server killed under korvel"
  no-display 1400x1100 - "no display, a display that cannot be reached, a renderer SDL lacks"
  silent 1400x1100 - "a run that never beeps starts no sound system"
  no-sound 1400x1100 - "a machine without sound beeps silently"
  record 1400x1100 - "a run recorded and played back headless; a recording cut by a kill"
  play 1400x1100 record "scripts and the recording played in the window"
  keyboard 1400x1100 - "a reading by the keyboard alone (Enter, Enter, 4, 7, 2, G), recorded, and --readout"
  closed-output 1400x1100 - "a recording with standard output closed"
  bell 1400x1100 - "the bell's sound output, open only while it sounds"
  full-screen 1400x1100 - "full screen and back, and a window taller than 4:3"
  no-shm 2560x2048/no-shm - "an X server without MIT-SHM, as a remote display: every pixel, windowed and full screen"
  quick-toggles 1400x1100 - "four quick Alt+Enters: the size from before comes back and is kept"
  small-screen 600x400 - "a screen smaller than the picture"
  laptop 1366x768 - "a laptop's screen: the largest 4:3 that fits, not a whole multiple"
  full-hd 1920x1080 - "full screen at 1920x1080, with a window manager and without"
  settings 1920x1080 - "the settings file: a corrupt one, a size remembered, another version's"
  wayland-no-seat 1400x1100 - "a Wayland compositor without an input seat (weston, headless)"
  wayland 1400x1100 - "under weston on the X display: below its panel, the pointer, a reading by keys, shots, Alt+Enter, Q"
)

usage() { sed -n '5,15p' "$0" | sed 's/^# \{0,1\}//'; exit 2; }

root=$(cd "$(dirname "$0")/../.." && pwd)
korvel=$root/build/default/host/korvel
replay=$root/build/default/host/korvel-replay
probe=$root/build/default/tests/window/korvel-window-probe
keep_going=""
wanted=()
while [ $# -gt 0 ]; do
  case $1 in
    --korvel | --korvel-replay | --probe)
      [ $# -ge 2 ] || usage
      case $1 in --korvel) korvel=$2 ;; --korvel-replay) replay=$2 ;; --probe) probe=$2 ;; esac
      shift
      ;;
    --keep-going) keep_going=1 ;;
    --list)
      for ((i = 0; i < ${#scenarios[@]}; i += 4)); do
        printf '%-14s %-10s %s%s\n' "${scenarios[i]}" "${scenarios[i + 1]}" "${scenarios[i + 3]}" \
          "$([ "${scenarios[i + 2]}" = - ] || echo " (after ${scenarios[i + 2]})")"
      done
      exit 0
      ;;
    -*) usage ;;
    *)
      printf '%s\n' "${scenarios[@]}" | awk 'NR % 4 == 1' | grep -qxF -- "$1" ||
        { echo "window test: no scenario '$1' (tests/window/run.sh --list names them)" >&2; exit 2; }
      wanted+=("$1")
      ;;
  esac
  shift
done
korvel=$(realpath "$korvel")
replay=$(realpath "$replay")
probe=$(realpath "$probe")
out=${KORVEL_WINDOW_OUT:-$root/build/window-test}
timeout=${KORVEL_WINDOW_TIMEOUT:-15}  # seconds that any one expected state may take to appear

export SDL_AUDIODRIVER=dummy  # no sound device needed
unset SDL_VIDEODRIVER         # the X display, never a driver that shows nothing
# The settings and the screen shots of these runs, apart from the user's.
export XDG_CONFIG_HOME="$out/config" XDG_PICTURES_DIR="$out/pictures"
settings="$XDG_CONFIG_HOME/korvel/settings"

for tool in Xvfb xdotool xwininfo xprop import convert rsvg-convert; do
  command -v "$tool" >/dev/null ||
    { echo "window test: $tool is missing (packages xvfb xdotool x11-utils imagemagick librsvg2-bin)"; exit 1; }
done
rm -rf "$out"
mkdir -p "$out" "$XDG_PICTURES_DIR"

# --- waiting -------------------------------------------------------------------------------------

now_ms() { echo $(($(date +%s%N) / 1000000)); }

# wait_until MILLISECONDS COMMAND...: runs COMMAND, every 100 ms (wait_interval_ms to change
# it), until it succeeds; fails when MILLISECONDS pass first. COMMAND runs in this shell, so
# what it sets stays set.
wait_interval_ms=100
wait_until() {
  local deadline=$(($(now_ms) + $1))
  shift
  until "$@"; do
    [ "$(now_ms)" -lt "$deadline" ] || return 1
    sleep "$(printf '0.%03d' "$wait_interval_ms")"
  done
}

# holds MILLISECONDS COMMAND...: COMMAND succeeds, run every 100 ms, for that long: a state that
# must stay (a key the program must not see, a picture that must stand still).
holds() {
  local deadline=$(($(now_ms) + $1))
  shift
  while [ "$(now_ms)" -lt "$deadline" ]; do
    "$@" || return 1
    sleep "$(printf '0.%03d' "$wait_interval_ms")"
  done
}

# --- the display -----------------------------------------------------------------------------

xvfb_pid=""
korvel_pid=""
wm_pid=""
cleanup() {
  [ -n "$korvel_pid" ] && kill "$korvel_pid" 2>/dev/null || true
  [ -n "$wm_pid" ] && kill "$wm_pid" 2>/dev/null || true
  # Xvfb removes its socket as it ends: wait, so that a display started next is not hit.
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null && wait "$xvfb_pid" 2>/dev/null || true
}
trap cleanup EXIT

# start_display WIDTHxHEIGHT[/no-shm]: a virtual screen of that size, for the programs started
# next; /no-shm takes the MIT-SHM extension from its server.
# Without -noreset the server resets each time its last client leaves, and a client that
# connects meanwhile is refused: a run started just after the one before ended would find
# no display (about 1 connection in 20 when a client connects at once).
start_display() {
  : >"$out/display"
  local without=()
  [ "${1#*/}" = no-shm ] && without=(-extension MIT-SHM)
  Xvfb -displayfd 3 -noreset -screen 0 "${1%/*}x24" -nolisten tcp "${without[@]}" 3>"$out/display" 2>"$out/xvfb.log" &
  xvfb_pid=$!
  display_size=$1
  wait_until 10000 test -s "$out/display" || { echo "window test: Xvfb did not start"; cat "$out/xvfb.log"; exit 1; }
  DISPLAY=":$(cat "$out/display")"
  export DISPLAY
}

stop_display() {
  kill "$xvfb_pid" && wait "$xvfb_pid" 2>/dev/null || true
  xvfb_pid=""
}

# use_display WIDTHxHEIGHT[/no-shm]: a virtual screen of that size, the one running if it is
# the same.
display_size=""
use_display() {
  [ "$display_size" = "$1" ] && return 0
  [ -z "$xvfb_pid" ] || stop_display
  start_display "$1"
}

fail() {
  echo "window test FAILED: $*"
  exit 1
}

# What a client sees of the display, for a failure's message.
display_state() {
  # shellcheck disable=SC2012  # ls, for its error too when there is no such folder
  echo "DISPLAY=$DISPLAY; sockets: $(ls /tmp/.X11-unix 2>&1 | paste -sd' '); root window: $(xwininfo -root 2>&1 | grep -m1 -E 'Width|error|unable')"
}

# --- the program and its window ----------------------------------------------------------------

window=""
geometry=""
run_name=""

# start NAME [ARGS...]: starts korvel and waits for its window; each run as the first, without
# the settings an earlier one left, unless keep_settings is set. The command in launch, if
# any, starts korvel.
keep_settings=""
launch=()
start() {
  run_name=$1
  shift
  [ -n "$keep_settings" ] || rm -rf "$XDG_CONFIG_HOME"
  "${launch[@]}" "$korvel" "$@" >"$out/$run_name.log" 2>&1 &
  korvel_pid=$!
  window=""
  wait_until $((timeout * 1000)) window_titled '^KORVEL v1\.5$' ||
    fail "$run_name: no window titled \"KORVEL v1.5\" appeared"
  measure
  echo "$run_name: window $window at $geometry"
}

# window_titled PATTERN: korvel runs, and has a visible window whose title matches, into window.
window_titled() {
  kill -0 "$korvel_pid" 2>/dev/null || fail "$run_name: korvel ended before its window appeared ($(cat "$out/$run_name.log"); xvfb: $(cat "$out/xvfb.log"); $(display_state))"
  window=$(xdotool search --onlyvisible --name "$1" 2>/dev/null | head -n 1) && [ -n "$window" ]
}

# measure: the window's place and size on the root now, into geometry.
measure() {
  local info x y w h
  info=$(xwininfo -id "$window")
  x=$(sed -n 's/.*Absolute upper-left X: *//p' <<<"$info")
  y=$(sed -n 's/.*Absolute upper-left Y: *//p' <<<"$info")
  w=$(sed -n 's/.*Width: *//p' <<<"$info")
  h=$(sed -n 's/.*Height: *//p' <<<"$info")
  geometry="$x,$y,$w,$h"
}

# measure_until GEOMETRY: waits for the window to take that place and size.
measure_until() {
  wait_until $((timeout * 1000)) measured_at "$1" || fail "$run_name: the window is at $geometry, not at $1"
}
measured_at() { measure && [ "$geometry" = "$1" ]; }

# expect_bars NAME: in the last capture, the window beside its 4:3 picture is black (a pixel
# next to the picture is left out, where the picture's edge may be rounded either way).
expect_bars() {
  local x y w h bar crop
  IFS=, read -r x y w h <<<"$geometry"
  if [ $((w * 3)) -gt $((h * 4)) ]; then
    bar=$(((w - h * 4 / 3) / 2 - 1))
    crop=("${bar}x$h+$x+$y" "${bar}x$h+$((x + w - bar))+$y")
  else
    bar=$(((h - w * 3 / 4) / 2 - 1))
    crop=("${w}x$bar+$x+$y" "${w}x$bar+$x+$((y + h - bar))")
  fi
  [ "$bar" -gt 0 ] || fail "$run_name: a ${w}x$h window leaves no bars beside the picture"
  for c in "${crop[@]}"; do
    [ "$(convert "$out/capture.ppm" -crop "$c" +repage -format '%[max]' info:)" = 0 ] ||
      { convert "$out/capture.ppm" "$out/failed-$1.png"; fail "$run_name: the bar $c of the window is not black (capture: $out/failed-$1.png)"; }
  done
  echo "  $1: black bars of $bar pixels"
}

# The window opens at the largest whole-number scale of 640x480 that fits the screen, on the
# screens where that is at least 80% of the largest 4:3 size that fits.
expect_opening_scale() {
  local info sw sh scale
  info=$(xwininfo -root)
  sw=$(sed -n 's/.*Width: *//p' <<<"$info")
  sh=$(sed -n 's/.*Height: *//p' <<<"$info")
  scale=$((sw / 640 < sh / 480 ? sw / 640 : sh / 480))
  [ "${geometry#*,*,}" = "$((640 * scale)),$((480 * scale))" ] ||
    fail "$run_name: on a ${sw}x$sh screen the window should open at $((640 * scale))x$((480 * scale)), not ${geometry#*,*,}"
}

# On a screen smaller than 640x480 the window opens all on it, at 4:3, as large as fits.
expect_on_small_screen() {
  local x y w h sw sh
  IFS=, read -r x y w h <<<"$geometry"
  read -r sw sh < <(xwininfo -root | sed -n 's/.*Width: *//p; s/.*Height: *//p' | paste -sd' ')
  [ "$x" -ge 0 ] && [ "$y" -ge 0 ] && [ $((x + w)) -le "$sw" ] && [ $((y + h)) -le "$sh" ] ||
    fail "$run_name: on a ${sw}x$sh screen the window at $geometry is not all on the screen"
  [ $((w * 3)) -eq $((h * 4)) ] || fail "$run_name: the window's ${w}x$h is not 4:3"
  [ $((w + 4)) -gt "$sw" ] || [ $((h + 3)) -gt "$sh" ] ||
    fail "$run_name: on a ${sw}x$sh screen a ${w}x$h window is smaller than what fits"
  echo "  all on the ${sw}x$sh screen, at ${w}x$h"
}

# expect NAME MODE CHECK...: captures the screen until the window shows what the checks of
# korvel-window-probe want, or fails after the timeout with what differed.
expect() {
  local name=$1
  wait_until $((timeout * 1000)) shows "$@" || failed_to_show "$name" "did not show $name within ${timeout}s"
  echo "  $name: as expected"
}

# expect_stays MILLISECONDS NAME MODE CHECK...: the window shows what the checks want, and
# goes on showing it for that long (what the program must not have been given stays out).
expect_stays() {
  local ms=$1 name=$2
  shift
  expect "$@"
  holds "$ms" shows "$@" || failed_to_show "$name" "showed $name, then no longer within $ms ms"
  echo "  $name: for $ms ms"
}

# shows NAME MODE CHECK...: korvel runs, and a capture of the screen passes korvel-window-probe's
# checks; what differed is kept in report.
report=""
shows() {
  local name=$1 mode=$2
  shift 2
  kill -0 "$korvel_pid" 2>/dev/null || fail "$run_name: korvel ended before showing $name ($(cat "$out/$run_name.log"))"
  import -window root -depth 8 "ppm:$out/capture.ppm"
  report=$("$probe" check "$out/capture.ppm" "$geometry" "$mode" "$@")
}

# failed_to_show NAME WHAT: fails with the last capture kept as failed-NAME.png.
failed_to_show() {
  convert "$out/capture.ppm" "$out/failed-$1.png"
  echo "$report"
  fail "$run_name: the window $2 (capture: $out/failed-$1.png)"
}

# expect_end SECONDS: korvel ends within that many seconds, with exit status 0.
expect_end() {
  local status=0
  wait_interval_ms=50 wait_until $(($1 * 1000)) korvel_ended ||
    fail "$run_name: korvel still runs $1 s after it should have ended"
  wait "$korvel_pid" || status=$?
  korvel_pid=""
  [ "$status" -eq 0 ] || fail "$run_name: korvel ended with status $status ($(cat "$out/$run_name.log"))"
  echo "  ended with status 0"
}

korvel_ended() { ! kill -0 "$korvel_pid" 2>/dev/null; }

# The window's icon is KORVEL's drawn resistor: packaging/korvel.svg drawn at 64x64, which the
# window gives as _NET_WM_ICON, its width and height and then a number 0xAARRGGBB a pixel.
expect_icon() {
  local expected actual
  expected=$(rsvg-convert --width 64 --height 64 "$root/packaging/korvel.svg" | convert png:- -depth 8 rgba:- |
    od -An -v -tu1 | awk '{ for (i = 1; i <= NF; i++) { v[n % 4] = $i; if (++n % 4 == 0)
      printf "%.0f\n", ((v[3] * 256 + v[0]) * 256 + v[1]) * 256 + v[2] } }')
  actual=$(xprop -id "$window" -notype -f _NET_WM_ICON 32c _NET_WM_ICON | sed 's/^[^=]*= *//' | tr -d ' ' | tr ',' '\n')
  [ "$actual" = $'64\n64\n'"$expected" ] ||
    fail "$run_name: the window's icon is not packaging/korvel.svg at 64x64 ($(head -c 60 <<<"${actual//$'\n'/ }")...)"
  echo "  icon: the drawn resistor"
}

# The pointer over the centre of the mode's pixel (x, y), in the 640x480 mode.
pointer_to() {
  local x y
  read -r x y < <("$probe" point "$geometry" 640x480 "$1" "$2")
  xdotool mousemove "$x" "$y"
}

# expect_pointer_on X Y: the X pointer comes over mode pixel X,Y of the window's 640x480
# picture (within a mode pixel of its middle).
expect_pointer_on() {
  wait_until $((timeout * 1000)) pointer_on "$1" "$2" ||
    fail "$run_name: the pointer is at $pointer, not over mode pixel $1,$2 (at $centre)"
  echo "  the pointer is over the cursor"
}
pointer_on() {
  local x y w h cx cy px py size
  IFS=, read -r x y w h <<<"$geometry"
  size=$((w * 3 >= h * 4 ? h / 480 : w / 640))
  read -r cx cy < <("$probe" point "$geometry" 640x480 "$1" "$2")
  read -r px py < <(xdotool getmouselocation | sed -n 's/^x:\([0-9]*\) y:\([0-9]*\) .*/\1 \2/p')
  pointer="$px,$py" centre="$cx,$cy"
  ((px - cx < size && cx - px < size && py - cy < size && cy - py < size))
}

# Keys go to the window under the pointer: there is no window manager to give focus.
focus() {
  pointer_to 320 240
  xdotool windowfocus "$window" 2>/dev/null || true
}

key() { xdotool key --delay 30 "$@"; }

# S twenty times, a frame of the line show to each at its slowest: none is lost in a full key
# buffer.
slow_down_fully() {
  local keys=()
  for _ in $(seq 20); do keys+=(S); done
  xdotool key --delay 120 "${keys[@]}"
}

# --- the shots to compare with -------------------------------------------------------------------

# The colour list: the cursor row that picks the middle of each swatch (the pick point is
# two rows above the cursor), at x 85 where the cursor is held.
declare -A row_of=([Black]=77 [Brown]=93 [Red]=109 [Orange]=125 [Yellow]=141 [Green]=157 [Blue]=173
                   [Violet]=189 [Gray]=205 [White]=221 [Gold]=237 [Silver]=253 [None]=267)

shots="$out/shots"
mkdir -p "$shots"
script="$out/run.replay"
{
  echo "wait 1s"
  echo "shot $shots/title.png"
  echo "key x"
  echo "wait 1s"
  echo "shot $shots/detected.png"
  echo "wait 1.5s"
  echo "shot $shots/workbench.png"
} >"$script"

readings=(Yellow Violet Red Gold Gray Red Gold Red)  # 4700 ohm 5%, then 8.2 ohm 2% with the Gold multiplier
for i in "${!readings[@]}"; do
  [ "$i" -eq 4 ] && printf 'click right\nwait 300ms\nshot %s\n' "$shots/restart.png" >>"$script"
  printf 'mouse 85 %s\nclick left\nwait 300ms\nshot %s\n' "${row_of[${readings[$i]}]}" "$shots/click$i.png" >>"$script"
done
printf 'key F\nwait 100ms\nkey Q\nwait 1s\nshot %s\n' "$shots/farewell.png" >>"$script"
"$replay" "$script" >"$out/replay.log" || fail "korvel-replay did not run $script ($(tail -n 1 "$out/replay.log"))"

without_mouse="$out/no-mouse.replay"
printf 'wait 1s\nkey x\nwait 1s\nshot %s\n' "$shots/no-mouse.png" >"$without_mouse"
"$replay" --no-mouse "$without_mouse" >"$out/replay-no-mouse.log" || fail "korvel-replay --no-mouse did not run"

# Two clicks at the cursor's limits: the top one picks Black, the bottom one None.
at_limits="$out/limits.replay"
printf 'wait 1s\nkey x\nwait 2.5s\nmouse 85 75\nclick left\nwait 300ms\nshot %s\nmouse 85 267\nclick left\nwait 300ms\nshot %s\n' \
  "$shots/top-limit.png" "$shots/bottom-limit.png" >"$at_limits"
"$replay" "$at_limits" >"$out/replay-limits.log" || fail "korvel-replay did not run $at_limits"

# --- a. the title, then the mouse detection ------------------------------------------------------

# The title's first and last text rows pulse in brightness: they are read, not compared.
title_checks=(like "$shots/title.png" skip 0 7 skip 192 199
              text 1 3 - "A resistor colour code reader for VGA" text 25 8 - "Press any key to continue")
# The title standing, for checks that it stays: its two lines pulse down to black and back,
# so over half a second only the rest of the picture stays as it is.
title_standing=(like "$shots/title.png" skip 0 7 skip 192 199)
message_line=(skip 464 471)  # the scrolling message line, at its own place in every run

# The window as the scaling rule draws it, every pixel, at 4:3 in the whole window.
title_scaled=(scaled "$shots/title.png" skip 0 7 skip 192 199)

# press_shot_key: Alt+P; sets shot_file to the new PNG file it wrote into the pictures folder.
# The folder's files are counted as ls lists them: a file being written under a hidden name
# does not count.
# shellcheck disable=SC2012
press_shot_key() {
  local before title
  before=$(ls "$XDG_PICTURES_DIR" | wc -l)
  title=$(xdotool getwindowname "$window")
  key alt+p
  wait_until $((timeout * 1000)) pictures_more_than "$before" || true
  shot_file=$(ls -t "$XDG_PICTURES_DIR"/korvel-*.png 2>/dev/null | head -n 1)
  [ "$(ls "$XDG_PICTURES_DIR" | wc -l)" -gt "$before" ] && [ -n "$shot_file" ] ||
    fail "$run_name: Alt+P wrote no screen shot into $XDG_PICTURES_DIR ($(cat "$out/$run_name.log"))"
  [ -z "$(find "$XDG_PICTURES_DIR" -mindepth 1 ! -name 'korvel-*.png')" ] ||
    fail "$run_name: Alt+P left more than shots in $XDG_PICTURES_DIR: $(find "$XDG_PICTURES_DIR" -mindepth 1 | paste -sd' ')"
  expect_title "${title%%: screen shot *}: screen shot $shot_file"
}

# shellcheck disable=SC2012
pictures_more_than() { [ "$(ls "$XDG_PICTURES_DIR" | wc -l)" -gt "$1" ]; }

# expect_title TEXT: the window's title becomes TEXT.
expect_title() {
  wait_interval_ms=50 wait_until $((timeout * 1000)) title_is "$1" ||
    fail "$run_name: the title is \"$(xdotool getwindowname "$window")\", not \"$1\""
  echo "  title: $1"
}
# title_is TEXT, title_matches PATTERN: the window's title is TEXT, or matches the glob PATTERN.
title_is() { [ "$(xdotool getwindowname "$window")" = "$1" ]; }
# shellcheck disable=SC2053 # the pattern is a glob on purpose
title_matches() { [[ "$(xdotool getwindowname "$window")" == $1 ]]; }

# shot_key NAME SHOT SKIP...: Alt+P writes a new indexed PNG file of the screen into the
# pictures folder, the same as korvel-replay's SHOT but for the rows skipped.
shot_key() {
  local name=$1 shot=$2
  shift 2
  press_shot_key
  "$probe" same-png "$shot_file" "$shot" "$@" || fail "$run_name: the screen shot $shot_file is not korvel-replay's $shot"
  echo "  $name: $(basename "$shot_file") as korvel-replay's shot"
}

show=(lit 1 1 638 204)  # the inside of the show's frame

# expect_program_thread_only: no thread beside the program's (one that is ending is given a moment).
expect_program_thread_only() {
  wait_until 2000 program_thread_only || fail "$run_name: threads beside the program's: $threads"
}
threads=""
program_thread_only() {
  threads=$(cat /proc/"$korvel_pid"/task/*/comm | grep -v '^korvel$' | paste -sd' ' || true)
  [ -z "$threads" ]
}

recorded="$out/recorded.replay"
# to_workbench NAME ARGS...: starts korvel and goes on to the workbench, the pointer at the first pick.
to_workbench() {
  start "$@"
  expect title 320x200 "${title_checks[@]}"
  focus
  key x
  expect detected 640x480 like "$shots/detected.png" text 28 18 2 "A mouse with 2 buttons was detected."
  pointer_to 85 "${row_of[${readings[0]}]}"
  expect "$run_name-workbench" 640x480 like "$shots/workbench.png" cursor 85 "${row_of[${readings[0]}]}" "${message_line[@]}"
}
# recorded_keys N SCAN: the recording holds N key events of that scan code (two hex digits).
recorded_keys() { [ "$(grep -ci "^keyevent .. $2\$" "$recorded")" -ge "$1" ]; }

scenario_whole_run() {
  start whole-run
  expect_opening_scale
  expect_icon
  expect title 320x200 "${title_checks[@]}"
  expect title-scaled 320x200 "${title_scaled[@]}"
  focus
  # Alt+P is the host's: the title, which any key ends, stays. The window's title names the
  # shot for a moment.
  shot_key title-shot "$shots/title.png" skip 0 7 skip 192 199
  expect_title "KORVEL v1.5"
  expect_stays 500 title-after-shot 320x200 "${title_standing[@]}"
  key x
  expect detected 640x480 like "$shots/detected.png" text 28 18 2 "A mouse with 2 buttons was detected."

  # --- b. the whole run as a new user ----------------------------------------------------------------

  # The same program runs on.
  pointer_to 85 "${row_of[${readings[0]}]}"
  expect workbench 640x480 like "$shots/workbench.png" cursor 85 "${row_of[${readings[0]}]}" "${message_line[@]}" \
    text 40 22 14 "Click left button on color of first band"
  expect workbench-scaled 640x480 scaled "$shots/workbench.png" cursor 85 "${row_of[${readings[0]}]}" "${message_line[@]}"

  # The bands and result lines of each reading, after its fourth click.
  results=(
    "pixel 256 127 14 pixel 287 127 5 pixel 315 127 4 pixel 437 127 14 text 27 44 4 Red text 28 44 14 Gold text 29 44 3 4700\\xea text 30 44 14 \\xf1\\x205%"
    "pixel 256 127 8 pixel 287 127 4 pixel 315 127 14 pixel 437 127 4 text 27 44 14 Gold text 29 44 3 8.199999999999999\\xea text 30 44 14 \\xf1\\x202%"
  )
  for i in "${!readings[@]}"; do
    y=${row_of[${readings[$i]}]}
    if [ "$i" -eq 4 ]; then
      xdotool click 3
      expect restart 640x480 like "$shots/restart.png" cursor 85 "${row_of[${readings[3]}]}" "${message_line[@]}" \
        text 40 22 14 "Click left button on color of first band"
    fi
    pointer_to 85 "$y"
    xdotool click 1
    extra=()
    if [ $((i % 4)) -eq 3 ]; then read -r -a extra <<<"${results[$((i / 4))]}"; fi
    expect "click$i-${readings[$i]}" 640x480 like "$shots/click$i.png" cursor 85 "$y" "${message_line[@]}" "${extra[@]}"
  done

  key F Q
  expect farewell 640x480 like "$shots/farewell.png" skip 0 205 "${message_line[@]}" \
    text 30 20 15 "Thanks for using KORVEL, hope you enjoyed it"
  expect show-running 640x480 "${show[@]}" 50000 130152
  # Slower (a frame a tenth of a second), so that the cleared show stays nearly empty long
  # enough to be seen.
  slow_down_fully
  key C
  expect show-cleared 640x480 "${show[@]}" 0 20000
  key Q
  expect_end 3
}

# --- a. without a mouse ------------------------------------------------------------------------------

scenario_no_mouse() {
  start no-mouse --no-mouse
  expect title 320x200 "${title_checks[@]}"
  focus
  key x
  expect no-mouse-message 640x480 like "$shots/no-mouse.png" \
    text 29 1 15 "Sorry, could not find a mouse on this system. Returning to DOS..."
  expect farewell 640x480 text 30 20 15 "Thanks for using KORVEL, hope you enjoyed it"
  key q
  expect_end 3
}

# --- c. ended from outside -----------------------------------------------------------------------------

scenario_ended_outside() {
  start closed
  expect title 320x200 "${title_checks[@]}"
  "$probe" close "$window"
  expect_end 1

  start terminated
  expect title 320x200 "${title_checks[@]}"
  kill -TERM "$korvel_pid"
  expect_end 1

  # Every signal that ends a program ends korvel as a closed window does, the settings
  # written and the recording ended. A program started in the background of a script ignores
  # SIGINT and SIGQUIT, as a terminal's does not.
  launch=(env "--default-signal=HUP,INT,QUIT,TERM")
  for signal in HUP QUIT INT TERM; do
    start "signal-$signal" --record "$out/signal-$signal.replay"
    expect title 320x200 "${title_checks[@]}"
    kill -"$signal" "$korvel_pid"
    expect_end 1
    grep -qx "full-screen = no" "$settings" || fail "signal-$signal: no settings written"
    assert_recording_ended "signal-$signal" "$out/signal-$signal.replay"
    echo "  the settings written, the recording ended"
  done
  launch=()
}

# assert_recording_ended NAME FILE: FILE ends as a closed window's recording does, and plays.
assert_recording_ended() {
  [ "$(tail -n 1 "$2")" = "# The window was closed here." ] || fail "$1: the recording $2 ends with: $(tail -n 1 "$2")"
  "$replay" "$2" >"$out/$1-replay.log" 2>&1 || fail "$1: the recording $2 does not play back ($(tail -n 1 "$out/$1-replay.log"))"
}

# The X server killed under korvel: one line saying so, the settings written, the recording
# ended, exit status 2.
# On a server of its own, started and killed here.
scenario_lost_display() {
  local status=0 lost
  : >"$out/lost.display"
  Xvfb -displayfd 3 -noreset -screen 0 1024x768x24 -nolisten tcp 3>"$out/lost.display" 2>"$out/lost-xvfb.log" &
  wm_pid=$!  # ended with the scenario, as a window manager is
  wait_until 10000 test -s "$out/lost.display" || fail "lost-display: Xvfb did not start"
  lost=":$(cat "$out/lost.display")"
  rm -rf "$XDG_CONFIG_HOME"
  DISPLAY=$lost "$korvel" --record "$out/lost-display.replay" >"$out/lost-display.log" 2>&1 &
  korvel_pid=$!
  wait_until $((timeout * 1000)) window_on "$lost" || fail "lost-display: no window appeared on $lost"
  kill "$wm_pid"
  wait "$wm_pid" 2>/dev/null || true
  wm_pid=""
  wait_interval_ms=50 wait_until 5000 korvel_ended || fail "lost-display: korvel still runs 5 s after its display was killed"
  wait "$korvel_pid" || status=$?
  korvel_pid=""
  [ "$status" = 2 ] && [ "$(cat "$out/lost-display.log")" = "korvel: lost the display $lost; the window's settings are kept" ] ||
    fail "lost-display: korvel ended with status $status and said: $(cat "$out/lost-display.log")"
  grep -qx "full-screen = no" "$settings" || fail "lost-display: no settings written"
  assert_recording_ended lost-display "$out/lost-display.replay"
  echo "lost-display: one line, the settings written, the recording ended, exit status 2"
}
window_on() { DISPLAY=$1 xdotool search --onlyvisible --name '^KORVEL v1\.5$' >/dev/null 2>&1; }

# --- e. a quiet start ---------------------------------------------------------------------------

# Without a display: one line that says so, and exit status 2.
scenario_no_display() {
  status=0
  env -u DISPLAY -u WAYLAND_DISPLAY -u WAYLAND_SOCKET -u XDG_RUNTIME_DIR "$korvel" >"$out/no-display.log" 2>&1 || status=$?
  [ "$status" = 2 ] && [ "$(wc -l <"$out/no-display.log")" = 1 ] && grep -q '^korvel: no display to open a window on' "$out/no-display.log" ||
    fail "no-display: korvel ended with status $status and said: $(cat "$out/no-display.log")"
  echo "no-display: one line, exit status 2"
  # A display named but not there: the same, naming it.
  status=0
  env -u WAYLAND_DISPLAY -u WAYLAND_SOCKET -u XDG_RUNTIME_DIR DISPLAY=:9999 "$korvel" >"$out/unreached-display.log" 2>&1 || status=$?
  [ "$status" = 2 ] && [ "$(cat "$out/unreached-display.log")" = \
    "korvel: no display to open a window on: DISPLAY=:9999 cannot be reached; use korvel-replay to run KORVEL without a display" ] ||
    fail "unreached-display: korvel ended with status $status and said: $(cat "$out/unreached-display.log")"
  echo "unreached-display: named, exit status 2"
  # A renderer that SDL does not have: refused, naming those it has, as on every video driver.
  status=0
  SDL_RENDER_DRIVER=frob "$korvel" >"$out/unknown-renderer.log" 2>&1 || status=$?
  [ "$status" = 2 ] && [ "$(wc -l <"$out/unknown-renderer.log")" = 1 ] &&
    grep -qE "^korvel: cannot open a window: SDL_RENDER_DRIVER=frob is not one of SDL's renderers \(([a-z0-9]+, )*software(, [a-z0-9]+)*\)$" "$out/unknown-renderer.log" ||
    fail "unknown-renderer: korvel ended with status $status and said: $(cat "$out/unknown-renderer.log")"
  echo "unknown-renderer: refused, naming SDL's renderers, exit status 2"
}

# A run that never beeps, SDL free to choose its audio driver, without XDG_RUNTIME_DIR (where a
# sound server probed at start leaves a folder in $TMPDIR): nothing of the sound system
# starts, so no thread of SDL's runs beside the program's and $TMPDIR stays empty.
scenario_silent() {
  unset SDL_AUDIODRIVER
  runtime_dir=${XDG_RUNTIME_DIR-}
  unset XDG_RUNTIME_DIR
  mkdir -p "$out/tmp"
  export TMPDIR="$out/tmp"
  start silent
  expect title 320x200 "${title_checks[@]}"
  focus
  key x
  expect detected 640x480 like "$shots/detected.png" text 28 18 2 "A mouse with 2 buttons was detected."
  expect_program_thread_only
  "$probe" close "$window"
  expect_end 1
  left=$(find "$out/tmp" -mindepth 1 -maxdepth 1 -printf '%f ')
  [ -z "$left" ] || fail "silent: korvel left $left in \$TMPDIR"
  echo "  no other thread, nothing left in \$TMPDIR"
  unset TMPDIR
  if [ -n "$runtime_dir" ]; then export XDG_RUNTIME_DIR="$runtime_dir"; fi
}

# A machine without sound, SDL choosing its audio driver itself: ALSA has no card (an empty
# configuration) and no sound server answers. A click on the workbench beeps; the window
# starts, beeps and ends without a line on standard error, and once the beep has found no
# sound output, no thread of the sound system runs on (ALSA's looks for new devices ten times
# a second).
scenario_no_sound() {
  : >"$out/no-sound-card.conf"
  export ALSA_CONFIG_PATH="$out/no-sound-card.conf" PULSE_SERVER="unix:$out/no-sound-server" PIPEWIRE_REMOTE="$out/no-sound-server"
  start no-sound
  expect title 320x200 "${title_checks[@]}"
  focus
  key x
  expect detected 640x480 like "$shots/detected.png" text 28 18 2 "A mouse with 2 buttons was detected."
  pointer_to 85 "${row_of[${readings[0]}]}"
  expect no-sound-workbench 640x480 like "$shots/workbench.png" cursor 85 "${row_of[${readings[0]}]}" "${message_line[@]}"
  xdotool click 1
  expect no-sound-click 640x480 like "$shots/click0.png" cursor 85 "${row_of[${readings[0]}]}" "${message_line[@]}"
  expect_program_thread_only
  echo "  no thread beside the program's after the beep"
  "$probe" close "$window"
  expect_end 1
  [ ! -s "$out/no-sound.log" ] || fail "no-sound: korvel wrote to standard error: $(head -n 3 "$out/no-sound.log")"
  echo "  nothing on standard error"
  unset ALSA_CONFIG_PATH PULSE_SERVER PIPEWIRE_REMOTE
  export SDL_AUDIODRIVER=dummy
}

# --- f. a run recorded, and played back headless -------------------------------------------------

# A key on the title, four picks, a restart, F and S, Q, the show slowed down, Q: the recording
# played back must give the same events, the same end, and, among its frames, the very picture
# the window showed last.
scenario_record() {
  to_workbench recorded --record "$recorded"
  for i in 0 1 2 3; do
    y=${row_of[${readings[$i]}]}
    pointer_to 85 "$y"
    xdotool click 1
    expect "recorded-click$i" 640x480 like "$shots/click$i.png" cursor 85 "$y" "${message_line[@]}"
  done
  xdotool click 3
  expect recorded-restart 640x480 like "$shots/restart.png" cursor 85 "${row_of[${readings[3]}]}" "${message_line[@]}"
  key F S Q
  expect recorded-farewell 640x480 like "$shots/farewell.png" skip 0 205 "${message_line[@]}"
  expect recorded-show 640x480 "${show[@]}" 50000 130152
  slow_down_fully
  # Every S has reached the program once the recording holds its key event (with F S Q's, 21).
  wait_until $((timeout * 1000)) recorded_keys 21 1f || fail "recorded: not every S reached the program ($recorded)"
  import -window root -depth 8 "ppm:$out/recorded-last.ppm"
  press_shot_key  # marked in the recording at the machine time it shows
  window_shot=$shot_file
  echo "$window_shot" >"$out/recorded-window-shot"  # for the play scenario
  key Q
  expect_end 3

  # The same actions as a script, for the events they give.
  scripted="$out/scripted.replay"
  {
    printf 'wait 1s\nkey x\nwait 2.5s\n'
    for i in 0 1 2 3; do printf 'mouse 85 %s\nclick left\nwait 300ms\n' "${row_of[${readings[$i]}]}"; done
    printf 'click right\nwait 300ms\nkey F\nwait 100ms\nkey S\nwait 100ms\nkey Q\nwait 2s\n'
    for _ in $(seq 20); do printf 'key S\nwait 120ms\n'; done
    printf 'wait 1s\nkey Q\nwait 3s\n'
  } >"$scripted"
  "$replay" "$scripted" >"$out/scripted.log" || fail "korvel-replay did not run $scripted"
  status=0
  "$replay" --gif "$out/recorded.gif" "$recorded" >"$out/recorded-replay.log" 2>"$out/recorded-replay.err" || status=$?
  [ "$status" = 0 ] || fail "recorded: the playback ended with status $status ($(cat "$out/recorded-replay.err"))"
  [ "$(tail -n 1 "$out/recorded-replay.log")" = "ended 0" ] || fail "recorded: the playback ended with $(tail -n 1 "$out/recorded-replay.log")"
  events() { sed 's/^[0-9.]* //' "$1"; }
  diff <(events "$out/scripted.log") <(events "$out/recorded-replay.log") >"$out/recorded-events.diff" ||
    fail "recorded: the playback's events differ from the scripted run's ($out/recorded-events.diff)"
  echo "  played back: ended 0, status 0, $(grep -c . "$out/recorded-replay.log") log lines, the scripted run's events"
  frames="$out/recorded-frames"
  mkdir -p "$frames"
  convert "$out/recorded.gif" -coalesce "$frames/%05d.png"
  # The frames of the last 3 seconds of machine time: the capture came about a second before Q.
  read -r -a delays <<<"$(identify -format '%T ' "$out/recorded.gif")"
  total=0
  for d in "${delays[@]}"; do total=$((total + d)); done
  matched="" start=0 candidates=0
  for i in "${!delays[@]}"; do
    if [ $start -ge $((total - 300)) ]; then
      candidates=$((candidates + 1))
      frame=$(printf '%s/%05d.png' "$frames" "$i")
      "$probe" check "$out/recorded-last.ppm" "$geometry" 640x480 like "$frame" >/dev/null && matched=$frame
    fi
    start=$((start + delays[i]))
  done
  [ -n "$matched" ] || fail "recorded: the window's last capture is none of the playback's $candidates frames of its last 3 seconds"
  echo "  the window's last capture is, pixel for pixel, the playback's frame $(basename "$matched" .png), one of the $candidates of its last 3 seconds"
  # The screen shot marked in the recording, taken again by the playback at the same machine time.
  [ "$(grep -c '^# shot ' "$recorded")" = 1 ] || fail "recorded: the window's screen shot is not marked once in $recorded"
  sed "s|^# shot .*|shot $out/replayed-shot.png|" "$recorded" >"$out/recorded-shot.replay"
  "$replay" "$out/recorded-shot.replay" >/dev/null || fail "recorded: the recording with its shot does not play back"
  cmp -s "$window_shot" "$out/replayed-shot.png" ||
    fail "recorded: the window's screen shot $window_shot and the playback's shot of that moment differ"
  echo "  the window's screen shot late in the show is, byte for byte, the playback's shot at its mark"

  # Killed: the recording plays back up to its last input.
  killed="$out/killed.replay"
  to_workbench killed --record "$killed"
  xdotool click 1
  expect killed-click0 640x480 like "$shots/click0.png" cursor 85 "${row_of[${readings[0]}]}" "${message_line[@]}"
  kill -KILL "$korvel_pid"
  wait "$korvel_pid" 2>/dev/null || true
  korvel_pid=""
  [ "$(tail -c 1 "$killed" | od -An -c | tr -d ' ')" = '\n' ] || fail "killed: the recording ends in the middle of a line"
  cp "$killed" "$out/killed-then.replay"
  printf 'wait 300ms\nshot %s\n' "$shots/killed-end.png" >>"$out/killed-then.replay"
  "$replay" "$out/killed-then.replay" >"$out/killed-replay.log" || fail "killed: the cut recording does not play back"
  [ "$(tail -n 1 "$out/killed-replay.log")" = running ] || fail "killed: the playback ended with $(tail -n 1 "$out/killed-replay.log")"
  cmp -s <(convert "$shots/killed-end.png" -crop 640x460+0+0 rgb:-) <(convert "$shots/click0.png" -crop 640x460+0+0 rgb:-) ||
    fail "killed: the playback's screen after the last input is not the first pick's"
  echo "  killed: the recording plays back to its last input, the first pick"
}

# --- f2. a reading by the keyboard alone ------------------------------------------------------------

# Enter on the title, Enter to end the detection's pause, then a colour key a band: the screen
# of the four clicks, cursor and all. The recording holds each key's move and click, and plays
# back headless to the same end; --readout's lines on standard output are those korvel-replay
# --readout writes for that recording.
scenario_keyboard() {
  local keys_recorded="$out/keys.replay"
  start keyboard --record "$keys_recorded" --readout
  expect title 320x200 "${title_checks[@]}"
  focus
  key Return
  expect detected 640x480 like "$shots/detected.png" text 28 18 2 "A mouse with 2 buttons was detected."
  key Return
  expect keys-workbench 640x480 text 40 22 14 "Click left button on color of first band"
  key 4 7 2 G
  expect keys-reading 640x480 like "$shots/click3.png" cursor 85 "${row_of[Gold]}" "${message_line[@]}"
  key q
  # Long enough for the farewell's words to hold still and be told.
  expect_stays 500 keys-farewell 640x480 like "$shots/farewell.png" skip 0 205 "${message_line[@]}"
  key q
  expect_end 3
  grep -qx "mouse 88 ${row_of[Violet]}" "$keys_recorded" ||
    fail "$run_name: the recording holds no move to Violet's swatch ($keys_recorded)"
  "$replay" --readout "$out/keys-readout.txt" "$keys_recorded" >"$out/keys-replay.log" ||
    fail "$run_name: the recording does not play back ($out/keys-replay.log)"
  [ "$(tail -n 1 "$out/keys-replay.log")" = "ended 0" ] || fail "$run_name: the playback ended with $(tail -n 1 "$out/keys-replay.log")"
  diff <(sed 's/^[0-9.]* //' "$out/keys-readout.txt") "$out/keyboard.log" >"$out/keys-readout.diff" ||
    fail "$run_name: the window's readout differs from the playback's ($out/keys-readout.diff)"
  grep -qx "Resistor Value = 4700Ω" "$out/keyboard.log" && grep -qx "Thanks for using KORVEL, hope you enjoyed it." "$out/keyboard.log" &&
    [ "$(tail -n 1 "$out/keyboard.log")" = "KORVEL has ended." ] ||
    fail "$run_name: the readout lacks the value, the farewell or the end ($out/keyboard.log)"
  echo "  the recording plays back to the end; --readout's $(grep -c . "$out/keyboard.log") lines are the playback's"
}

# --- g. a script played in the window -----------------------------------------------------------

# start_play NAME ARGS...: starts korvel --play ARGS and waits for its window, whose title
# names the script and how it plays; sets play_started to the time it appeared.
scenario_play() {
  window_shot=$(cat "$out/recorded-window-shot")  # the record scenario's screen shot
  start_play() {
    run_name=$1
    shift
    rm -rf "$XDG_CONFIG_HOME"
    "$korvel" "$@" >"$out/$run_name.log" 2>&1 &
    korvel_pid=$!
    window=""
    wait_interval_ms=10 wait_until $((timeout * 1000)) window_titled '^KORVEL v1\.5 - ' ||
      fail "$run_name: no window titled \"KORVEL v1.5 - ...\" appeared"
    play_started=$(date +%s%N)
    measure
  }
  # expect_play_end NAME MIN MAX: korvel ends with status 0 between MIN and MAX milliseconds
  # after its window appeared (the machine starts a little before the window shows).
  expect_play_end() {
    local status=0 took
    wait "$korvel_pid" || status=$?
    took=$((($(date +%s%N) - play_started) / 1000000))
    korvel_pid=""
    [ "$status" -eq 0 ] || fail "$run_name: korvel ended with status $status ($(cat "$out/$run_name.log"))"
    [ "$took" -ge "$2" ] && [ "$took" -le "$3" ] || fail "$run_name: the play took $took ms, not $2 to $3"
    echo "  ended with status 0 after $took ms"
  }
  # same_shots DIR-A DIR-B: the same PNG files, byte for byte.
  same_shots() {
    local n=0 f
    for f in "$1"/*.png; do
      cmp -s "$f" "$2/$(basename "$f")" || fail "$run_name: the shot $(basename "$f") differs from korvel-replay's"
      n=$((n + 1))
    done
    [ "$n" -gt 0 ] || fail "$run_name: no shots in $1"
    echo "  $n shots, byte for byte korvel-replay's"
  }

  # The README's reading, with a shot after every wait: korvel-replay's shots and the window's,
  # written into folders of their own.
  played="$out/played"
  mkdir -p "$played/replay"
  awk -v dir="$played/replay" '{ print } /^wait/ { printf "shot %s/%02d.png\n", dir, ++n }' "$root/docs/reading.replay" \
    >"$played/reading.replay"
  "$replay" "$played/reading.replay" >"$played/replay.log" || fail "korvel-replay did not run $played/reading.replay"
  reading_ms=8600  # the script's waits
  # play_reading NAME SPEED-NOTE ARGS...: the window plays the reading into $played/NAME.
  play_reading() {
    local name=$1
    shift
    mkdir -p "$played/$name"
    sed "s|$played/replay/|$played/$name/|" "$played/reading.replay" >"$played/$name.replay"
    start_play "$name" "$@" "$played/$name.replay"
  }

  # At real speed: the shots of korvel-replay, and the script's length in wall time.
  play_reading real-speed --play-and-exit --play
  expect_title "KORVEL v1.5 - real-speed.replay, playing at 1x"
  expect_play_end real-speed $((reading_ms - 300)) $((reading_ms + 1500))
  same_shots "$played/replay" "$played/real-speed"

  # At 4x (+ twice): a quarter of the wall time, the same shots.
  play_reading four-times --play-and-exit --play
  focus
  key plus plus
  expect_title "KORVEL v1.5 - four-times.replay, playing at 4x"
  expect_play_end four-times $((reading_ms / 4 - 300)) $((reading_ms / 4 + 1200))
  same_shots "$played/replay" "$played/four-times"

  # Paused on the title, whose first and last lines pulse: two screen shots a second apart are
  # the same, byte for byte. Played on, the script's shots are still korvel-replay's, the run
  # a second longer; at the end the window stays, says so, and closes with status 0.
  play_reading paused --play
  focus
  expect paused-title 320x200 "${title_checks[@]}"
  key space
  expect_title "KORVEL v1.5 - paused.replay, paused"
  press_shot_key
  paused_shot=$shot_file
  sleep 1  # the time the screen must stand still over, not a wait for a state
  press_shot_key
  cmp -s "$paused_shot" "$shot_file" || fail "paused: the screen changed while paused ($paused_shot, $shot_file)"
  echo "  two screen shots a second apart while paused: the same"
  key space
  expect_title "KORVEL v1.5 - paused.replay, playing at 1x"
  expect_title "KORVEL v1.5 - paused.replay, the script has ended"
  took=$((($(date +%s%N) - play_started) / 1000000))
  [ "$took" -ge $((reading_ms + 700)) ] || fail "paused: the script ended after $took ms, before its length and the pause"
  echo "  ended after $took ms: the script's $reading_ms ms and the pause"
  same_shots "$played/replay" "$played/paused"
  "$probe" close "$window"
  expect_end 2

  # The user's keys and clicks do not reach the program: run to its end (End), the same shots.
  play_reading untouched --play-and-exit --play
  focus
  key x q Return
  pointer_to 85 "${row_of[Red]}"
  xdotool click 1 click 3
  key End
  expect_play_end untouched 0 $((reading_ms / 2))
  same_shots "$played/replay" "$played/untouched"

  # The recording of f., run to its end: the shot at its mark is, byte for byte, the window's
  # screen shot then, and the program ends as it did. Cut at its mark, the window held at its
  # end shows that screen shot's picture.
  sed "s|^# shot .*|shot $played/recorded-shot.png|" "$recorded" >"$played/recorded.replay"
  start_play recorded-played --play "$played/recorded.replay"
  focus
  key End
  expect_title "KORVEL v1.5 - recorded.replay, the program has ended"
  cmp -s "$window_shot" "$played/recorded-shot.png" ||
    fail "recorded-played: the shot at the mark differs from the window's screen shot $window_shot"
  echo "  the shot at the recording's mark is the window's screen shot"
  "$probe" close "$window"
  expect_end 2
  sed "/^# shot /q" "$recorded" >"$played/recorded-cut.replay"
  start_play recorded-cut --play "$played/recorded-cut.replay"
  focus
  key End
  expect_title "KORVEL v1.5 - recorded-cut.replay, the script has ended"
  expect recorded-cut-last 640x480 like "$window_shot"
  "$probe" close "$window"
  expect_end 2

  # Closed while it plays, the run ends as any closed window does: status 0, and the lines left
  # are not reported as never reached. Paused, a screen shot's note leaves the title on time all the same.
  printf 'wait 1s\nwait 60s\nshot %s\n' "$played/late.png" >"$played/closed.replay"
  start_play closed-mid-play --play "$played/closed.replay"
  focus
  key space
  expect_title "KORVEL v1.5 - closed.replay, paused"
  key alt+p
  wait_interval_ms=50 wait_until $((timeout * 1000)) title_matches "*: screen shot *" ||
    fail "closed-mid-play: no screen shot note in the title \"$(xdotool getwindowname "$window")\""
  expect_title "KORVEL v1.5 - closed.replay, paused"
  "$probe" close "$window"
  expect_end 2
  grep -q "before this line" "$out/closed-mid-play.log" &&
    fail "closed-mid-play: korvel said \"$(cat "$out/closed-mid-play.log")\""
  echo "  closed while playing: status 0, no lines called unreached"

  # A bad script, or one whose shot would be written over it: korvel-replay's message, status 2,
  # no window, and the script as it was. --record with --play: refused.
  printf 'wait 1s\nkey NoSuchKey\n' >"$played/bad.replay"
  printf 'wait 1s\nshot %s\n' "$played/own-shot.replay" >"$played/own-shot.replay"
  for bad in bad own-shot; do
    status=0
    before=$(cat "$played/$bad.replay")
    "$korvel" --play "$played/$bad.replay" >"$out/$bad-play.log" 2>&1 || status=$?
    replay_message=$("$replay" "$played/$bad.replay" 2>&1 >/dev/null || true)
    [ "$status" = 2 ] && [ "$(cat "$out/$bad-play.log")" = "${replay_message/korvel-replay:/korvel:}" ] &&
      [ "$(cat "$played/$bad.replay")" = "$before" ] ||
      fail "$bad-play: status $status, \"$(cat "$out/$bad-play.log")\" (korvel-replay: \"$replay_message\")"
    echo "  $bad script: status 2, \"$(cat "$out/$bad-play.log")\""
  done
  status=0
  "$korvel" --record "$played/never.replay" --play "$played/reading.replay" >"$out/record-play.log" 2>&1 || status=$?
  [ "$status" = 2 ] && [ ! -e "$played/never.replay" ] ||
    fail "record-play: --record with --play gave status $status ($(cat "$out/record-play.log"))"
  echo "  --record with --play: refused, status 2"
}

# Started with standard output closed: the recording, opened first, must not take its place,
# or the screen shot's message would go into it and it would no longer play back.
scenario_closed_output() {
  printf '#!/bin/sh\nexec "%s" "$@" >&-\n' "$korvel" >"$out/closed-output.sh"
  chmod +x "$out/closed-output.sh"
  korvel_itself=$korvel
  korvel=$out/closed-output.sh
  start closed-output --record "$out/closed-output.replay"
  korvel=$korvel_itself
  expect title 320x200 "${title_checks[@]}"
  focus
  press_shot_key
  kill -TERM "$korvel_pid"
  expect_end 1
  "$replay" "$out/closed-output.replay" >"$out/closed-output-replay.log" 2>&1 ||
    fail "closed-output: the recording does not play back: $(cat "$out/closed-output-replay.log")"
  echo "  standard output closed: the recording plays back"
}

# --- the bell's sound output ----------------------------------------------------------------------

# The sound output is open only while the bell sounds: an open one wakes the program for every
# buffer, silent or not. SDL's disk driver stands in for a sound card: its thread too waits for
# each buffer, and it writes what it plays to a file, afresh each time it opens. No output is
# open on the workbench before the first beep; a click there beeps; and once the output has
# closed again, the file holds the whole tone (850 Hz, a square wave of level 6000, a quarter
# of a second at 48000 samples a second), after any silence the output played while it opened,
# and nothing but silence after it.
scenario_bell() {
  output_open() { cat /proc/"$korvel_pid"/task/*/comm 2>/dev/null | grep -q '^SDLAudio'; }
  expect_output_closed() {
    wait_until $((timeout * 1000)) output_closed || fail "$run_name: the sound output is still open ${timeout}s after $1"
    echo "  $1: the sound output closed"
  }
  # shellcheck disable=SC2317 # called through wait_until
  output_closed() { ! output_open; }
  export SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$out/bell.raw"
  to_workbench bell
  ! output_open || fail "bell: a sound output is open before the first beep"
  xdotool click 1
  expect bell-click 640x480 like "$shots/click0.png" cursor 85 "${row_of[${readings[0]}]}" "${message_line[@]}"
  expect_output_closed beep
  [ -s "$out/bell.raw" ] || fail "bell: the output played nothing"
  awk 'BEGIN { phase = 0; for (i = 0; i < 12000; i++) { print (phase < 0.5 ? 6000 : -6000); phase += 850 / 48000; if (phase >= 1) phase -= 1 } }' >"$out/bell-expected.txt"
  od -An -v -td2 -w2 "$out/bell.raw" | awk '{ $1 = $1 } $1 != 0 { sounded = 1 } sounded' >"$out/bell-played.txt"
  head -n 12000 "$out/bell-played.txt" | cmp -s - "$out/bell-expected.txt" && ! tail -n +12001 "$out/bell-played.txt" | grep -qv '^0$' ||
    fail "bell: the output did not play the tone once, whole, and then silence ($out/bell-played.txt, a sample a line; $out/bell-expected.txt the tone)"
  echo "  the tone, whole, then silence"
  "$probe" close "$window"
  expect_end 1
  unset SDL_DISKAUDIOFILE
  export SDL_AUDIODRIVER=dummy
}

# --- d. full screen, and a window of another shape ------------------------------------------------

# On X a window is made full screen by the window manager, at the window's request; Xvfb has
# none, so the probe stands in for one.
# Every frame's pixels go to the server in korvel's requests: what the window shows is still
# korvel-replay's picture, also where a frame (2560x1920 at 4 bytes a pixel) is more than one
# request takes (16 MiB on Xvfb).
scenario_no_shm() {
  xdpyinfo | grep -q MIT-SHM && fail "no-shm: the display has MIT-SHM"
  to_workbench no-shm
  expect no-shm-workbench-scaled 640x480 scaled "$shots/workbench.png" cursor 85 "${row_of[${readings[0]}]}" "${message_line[@]}"
  windowed=$geometry
  root_size=$(xwininfo -root | sed -n 's/.*Width: *//p; s/.*Height: *//p' | paste -sd,)
  key alt+Return
  measure_until "0,0,$root_size"
  expect_pointer_on 85 "${row_of[${readings[0]}]}"
  expect no-shm-full-screen-scaled 640x480 scaled "$shots/workbench.png" cursor 85 "${row_of[${readings[0]}]}" "${message_line[@]}"
  expect_bars no-shm-full-screen
  key alt+Return
  measure_until "$windowed"
  # The window moved under the pointer, which the program follows once it moves.
  pointer_to 85 "${row_of[Black]}"
  pointer_to 85 "${row_of[${readings[0]}]}"
  expect no-shm-windowed-again 640x480 scaled "$shots/workbench.png" cursor 85 "${row_of[${readings[0]}]}" "${message_line[@]}"
  kill -TERM "$korvel_pid"
  expect_end 3
}

scenario_full_screen() {
  "$probe" window-manager >"$out/window-manager.log" 2>&1 &
  wm_pid=$!
  start full-screen
  expect title 320x200 "${title_checks[@]}"
  windowed=$geometry
  root_size=$(xwininfo -root | sed -n 's/.*Width: *//p; s/.*Height: *//p' | paste -sd,)
  focus
  # Alt+Enter is the host's: the title, which any key ends, stays.
  key alt+Return
  measure_until "0,0,$root_size"
  expect title-full-screen 320x200 "${title_checks[@]}"
  expect_bars title-full-screen
  expect title-full-screen-scaled 320x200 "${title_scaled[@]}"
  key alt+Return
  measure_until "$windowed"
  # Long enough for a key that reached the program to end the title.
  expect_stays 500 title-windowed-again 320x200 "${title_standing[@]}"
  focus
  key alt+Return
  measure_until "0,0,$root_size"
  key x
  expect detected-full-screen 640x480 like "$shots/detected.png" text 28 18 2 "A mouse with 2 buttons was detected."
  expect detected-full-screen-scaled 640x480 scaled "$shots/detected.png"
  key alt+Return
  measure_until "$windowed"

  # Taller than 4:3 (at scale 1, so that the pointer lands on whole pixels): bars above and
  # below the picture. A click in a bar is at the picture's edge, which the cursor's limits
  # then hold: Black over the top bar, None (which a digit band does not take) over the bottom.
  xdotool windowsize "$window" 640 1000
  measure_until "${windowed%,*,*},640,1000"
  pointer_to 85 "${row_of[Red]}"
  expect letterbox 640x480 like "$shots/workbench.png" cursor 85 "${row_of[Red]}" "${message_line[@]}" \
    text 40 22 14 "Click left button on color of first band"
  expect_bars letterbox
  pointer_to 85 -60
  xdotool click 1
  expect top-bar 640x480 like "$shots/top-limit.png" cursor 85 75 "${message_line[@]}" text 25 44 15 Black
  pointer_to 85 540
  xdotool click 1
  expect bottom-bar 640x480 like "$shots/bottom-limit.png" cursor 85 267 "${message_line[@]}"
  key q
  expect farewell 640x480 text 30 20 15 "Thanks for using KORVEL, hope you enjoyed it"
  key q
  expect_end 3
  kill "$wm_pid"
  wm_pid=""
}

# Alt+Enters quicker than the window manager answers them: the window comes back at the size
# it had before, and that size is the one remembered, never the full screen's. A real window
# manager (openbox), whose answers come late, as the probe's do not.
scenario_quick_toggles() {
  command -v openbox >/dev/null || fail "quick-toggles: openbox is missing (package openbox)"
  openbox >"$out/openbox.log" 2>&1 &
  wm_pid=$!
  wait_until 5000 window_manager_runs || fail "quick-toggles: openbox did not start ($(cat "$out/openbox.log"))"
  start quick-toggles
  expect title 320x200 "${title_checks[@]}"
  xdotool windowsize "$window" 1000 750
  wait_until $((timeout * 1000)) sized_at 1000,750 || fail "$run_name: the window is at $geometry, not 1000x750"
  focus
  for round in 1 2 3; do
    xdotool key --delay 5 alt+Return alt+Return alt+Return alt+Return
    wait_until $((timeout * 1000)) sized_at 1000,750 || fail "$run_name: after four quick Alt+Enters ($round) the window is at $geometry, not 1000x750"
    holds 500 sized_at 1000,750 || fail "$run_name: after four quick Alt+Enters ($round) the window went on to $geometry"
  done
  echo "  back at 1000x750 after each of three rounds of four quick Alt+Enters"
  kill -TERM "$korvel_pid"
  expect_end 1
  kill "$wm_pid"
  wm_pid=""
  grep -qx "window-size = 1000x750" "$settings" && grep -qx "full-screen = no" "$settings" ||
    fail "$run_name: the settings kept are not the 1000x750 window: $(cat "$settings")"
  echo "  the settings keep the 1000x750 window"
}
sized_at() { measure && [ "${geometry#*,*,}" = "$1" ]; }
window_manager_runs() { xprop -root _NET_SUPPORTING_WM_CHECK | grep -q 'window id'; }

# --- e. a screen smaller than the picture --------------------------------------------------------

scenario_small_screen() {
  start small-screen
  expect_on_small_screen
  kill -TERM "$korvel_pid"
  expect_end 1
}

# A 1366x768 screen holds 640x480 once, at 62% of the 1024x768 that fits: the window takes
# the larger size, all of the screen's height.
scenario_laptop() {
  start laptop
  [ "$geometry" = "171,0,1024,768" ] || fail "laptop: on a 1366x768 screen the window opened at $geometry, not 171,0,1024,768"
  expect laptop-title-scaled 320x200 "${title_scaled[@]}"
  kill -TERM "$korvel_pid"
  expect_end 1
}

# --- f. full screen at 1920x1080, with a window manager and without ----------------------------

scenario_full_hd() {
  "$probe" window-manager >"$out/window-manager.log" 2>&1 &
  wm_pid=$!
  start full-hd --fullscreen
  measure_until "0,0,1920,1080"
  expect title-1920x1080 320x200 "${title_checks[@]}"
  expect title-1920x1080-scaled 320x200 "${title_scaled[@]}"
  focus
  key x
  pointer_to 85 "${row_of[Red]}"
  expect workbench-1920x1080-scaled 640x480 scaled "$shots/workbench.png" cursor 85 "${row_of[Red]}" "${message_line[@]}"
  key alt+Return  # the size it leaves full screen at is the one remembered
  kill -TERM "$korvel_pid"
  expect_end 1
  kill "$wm_pid"
  wm_pid=""
  grep -qx "full-screen = no" "$settings" || fail "full-hd: the settings kept are not windowed: $(cat "$settings")"
  # Never the full screen's size, though the window had no other yet.
  grep -qx "window-size = 1280x960" "$settings" ||
    fail "full-hd: the size kept is not the window's opening size: $(cat "$settings")"

  # Without a window manager (a kiosk, xinit) nothing answers the request to fill the screen:
  # the window fills it by itself, and Alt+Enter takes it back to where it was.
  start bare-full-screen --fullscreen
  measure_until "0,0,1920,1080"
  expect bare-title-scaled 320x200 "${title_scaled[@]}"
  focus
  key x
  pointer_to 85 "${row_of[Red]}"
  expect bare-workbench-scaled 640x480 scaled "$shots/workbench.png" cursor 85 "${row_of[Red]}" "${message_line[@]}"
  key alt+Return
  measure_until "320,60,1280,960"
  key alt+Return
  measure_until "0,0,1920,1080"
  kill -TERM "$korvel_pid"
  expect_end 1
}

# --- g. the settings file -----------------------------------------------------------------------------

# A corrupt file: one line naming it and the line, and the defaults; the file is left for the
# user to mend, not written over at the end.
scenario_settings() {
  mkdir -p "$(dirname "$settings")"
  printf 'full-screen = yes\nwindow-size\n' >"$settings"
  cp "$settings" "$out/corrupt-settings"
  keep_settings=1
  start corrupt-settings
  expect_opening_scale
  grep -qx "korvel: $settings: line 2: a setting is NAME = VALUE; starting with the default settings, and leaving the file as it is" \
    "$out/corrupt-settings.log" && [ "$(wc -l <"$out/corrupt-settings.log")" -eq 1 ] ||
    fail "corrupt-settings: not the one line about the file: $(cat "$out/corrupt-settings.log")"
  echo "  one line about the corrupt file"
  kill -TERM "$korvel_pid"
  expect_end 1
  cmp -s "$settings" "$out/corrupt-settings" || fail "corrupt-settings: the file was written over: $(cat "$settings")"
  echo "  the corrupt file left as it was"
  # A size the window is left at is remembered: the next run opens at that size. Beside the
  # settings, a file of the user's named much as korvel's temporary files are stays.
  rm "$settings"
  echo "the user's" >"$(dirname "$settings")/.korvel-backup"
  touch -d '-5 minutes' "$(dirname "$settings")/.korvel-backup"
  start resized
  xdotool windowsize "$window" 800 600
  measure_until "${geometry%,*,*},800,600"
  kill -TERM "$korvel_pid"
  expect_end 1
  start remembered
  [ "${geometry#*,*,}" = "800,600" ] || fail "remembered: the window opened at ${geometry#*,*,}, not at the 800x600 it was left at"
  echo "  opened at the size it was left at"
  [ "$(cat "$(dirname "$settings")/.korvel-backup")" = "the user's" ] || fail "remembered: the user's .korvel-backup was removed"
  echo "  the user's .korvel-backup left beside the settings"
  kill -TERM "$korvel_pid"
  expect_end 1
  # Another version's file: its own settings named once and written back as they were, the
  # known ones taken, a value that cannot be read left at its default.
  printf 'window-size = 1000x750\nfrob = 1\nscaling = sharp\nfrob = 2\n' >"$settings"
  start other-version
  [ "${geometry#*,*,}" = "1000,750" ] || fail "other-version: the window opened at ${geometry#*,*,}, not at the 1000x750 of the file"
  [ "$(cat "$out/other-version.log")" = "korvel: $settings: line 2: unknown setting \"frob\", kept as it is
korvel: $settings: line 3: scaling is even or whole-multiples; scaling takes its default" ] ||
    fail "other-version: not the two lines about the file: $(cat "$out/other-version.log")"
  kill -TERM "$korvel_pid"
  expect_end 1
  [ "$(grep -v '^#' "$settings")" = $'window-size = 1000x750\nfull-screen = no\nscaling = even\nfrob = 1\nfrob = 2' ] ||
    fail "other-version: the settings written are not the known ones and the other version's: $(cat "$settings")"
  echo "  another version's settings kept and written back"
  keep_settings=""
}

# --- h. under Wayland ---------------------------------------------------------------------------

# start_weston ARGS...: weston on a socket of its own, in a runtime folder of the test's.
start_weston() {
  command -v weston >/dev/null || fail "$1: weston is missing (package weston)"
  shift
  rm -rf "$out/runtime"
  mkdir -m 700 "$out/runtime"
  XDG_RUNTIME_DIR="$out/runtime" weston --socket=korvel-test --idle-time=0 "$@" >"$out/weston.log" 2>&1 &
  wm_pid=$!  # ended with the scenario, as a window manager is
  wait_until 10000 test -S "$out/runtime/korvel-test" || fail "weston did not start ($(cat "$out/weston.log"))"
}

# What starts korvel on weston's display alone, never the X display.
on_wayland=(env -u DISPLAY XDG_RUNTIME_DIR="$out/runtime" WAYLAND_DISPLAY=korvel-test)

# Without an input seat SDL's Wayland driver crashes in its start: korvel asks first, and says so.
scenario_wayland_no_seat() {
  local status=0
  start_weston wayland-no-seat --backend=headless-backend.so
  rm -rf "$XDG_CONFIG_HOME"  # without what an earlier run left
  "${on_wayland[@]}" "$korvel" >"$out/wayland-no-seat.log" 2>&1 || status=$?
  [ "$status" = 2 ] && [ "$(cat "$out/wayland-no-seat.log")" = "korvel: no display to open a window on: the Wayland display korvel-test has no input seat (a compositor without keyboard or mouse); use korvel-replay to run KORVEL without a display" ] ||
    fail "wayland-no-seat: korvel ended with status $status and said: $(cat "$out/wayland-no-seat.log")"
  echo "wayland-no-seat: one line, exit status 2"
}

# Weston's X11 back end shows its output as a window of the X display, and takes the X input
# given to that window as its seat's. Weston tells a window nothing of its panel and places it
# anywhere in the room the panel leaves, so the window is found on the capture: at 7/8 of the
# 1024x768 output, all of it on the output and below the panel. The pointer picks the first
# band where it stands, the colour keys the rest; Alt+P's shots are korvel-replay's; Alt+Enter
# fills the output and leaves it for the place from before; Q and Q end the run.
scenario_wayland() {
  local windowed x y w h
  use_display 1400x1100
  start_weston wayland --backend=x11-backend.so --width=1024 --height=768
  wait_until 10000 weston_panel_shown || fail "wayland: weston's panel did not appear"
  run_name=wayland
  rm -rf "$XDG_CONFIG_HOME"
  "${on_wayland[@]}" "$korvel" >"$out/wayland.log" 2>&1 &
  korvel_pid=$!
  locate_window title 320x200 "${title_standing[@]}"
  windowed=$geometry
  IFS=, read -r x y w h <<<"$geometry"
  [ "$y" -ge "$weston_panel_height" ] && [ $((x + w)) -le 1024 ] && [ $((y + h)) -le 768 ] ||
    fail "wayland: the window at $geometry is not all on the 1024x768 output below the panel"
  echo "  the window at $geometry: on the output, below the panel"
  # Weston gives the keyboard to the window clicked; its pointer follows the X pointer from
  # when that enters weston's window.
  xdotool mousemove 1300 1000 sleep 0.2 mousemove $((x + w / 2)) $((y + h / 2)) sleep 0.2 click 1
  wayland_shot title "$shots/title.png" skip 0 7 skip 192 199
  key Return
  expect wayland-detected 640x480 like "$shots/detected.png" text 28 18 2 "A mouse with 2 buttons was detected."
  key Return
  expect wayland-workbench 640x480 text 40 22 14 "Click left button on color of first band"
  pointer_on_row Yellow
  expect wayland-pointer 640x480 like "$shots/workbench.png" cursor 85 "${row_of[Yellow]}" "${message_line[@]}"
  xdotool click 1
  expect wayland-pick 640x480 like "$shots/click0.png" cursor 85 "${row_of[Yellow]}" "${message_line[@]}"
  key 7 2 G
  expect wayland-keys 640x480 like "$shots/click3.png" cursor 85 "${row_of[Gold]}" "${message_line[@]}"
  wayland_shot reading "$shots/click3.png" "${message_line[@]}"
  # No thread beside the program's: no OpenGL of SDL's (Mesa's llvmpipe) behind the window.
  expect_program_thread_only
  echo "  no thread beside the program's"
  # Korvel cannot move the pointer on Wayland: the window moves under it, and the cursor goes
  # where it then is. Each place is awaited without the cursor's rows, then the pointer moved.
  xdotool key alt+Return
  geometry=0,0,1024,768
  expect wayland-full-screen 640x480 like "$shots/click3.png" "${cursor_rows[@]}" "${message_line[@]}"
  pointer_on_row Red
  expect wayland-full-screen-pointer 640x480 like "$shots/click3.png" cursor 85 "${row_of[Red]}" "${message_line[@]}"
  xdotool key alt+Return
  geometry=$windowed
  expect wayland-windowed-again 640x480 like "$shots/click3.png" "${cursor_rows[@]}" "${message_line[@]}"
  pointer_on_row Violet
  expect wayland-windowed-pointer 640x480 like "$shots/click3.png" cursor 85 "${row_of[Violet]}" "${message_line[@]}"
  wayland_shot reading-after-full-screen "$shots/click3.png" "${message_line[@]}"
  key q
  expect wayland-farewell 640x480 like "$shots/farewell.png" skip 0 205 "${message_line[@]}"
  key q
  expect_end 3
  grep -qx "window-size = ${w}x$h" "$settings" && grep -qx "full-screen = no" "$settings" ||
    fail "wayland: the settings written are not the window's: $(cat "$settings" 2>&1)"
  echo "  the settings written: ${w}x$h, not full screen"
}

# pointer_on_row COLOUR: the pointer over the middle of the swatch's cursor row in the window
# at geometry, at x 85 where the workbench holds the cursor.
pointer_on_row() {
  # shellcheck disable=SC2046  # the probe's two numbers are xdotool's two arguments
  xdotool mousemove $("$probe" point "$geometry" 640x480 85 "${row_of[$1]}")
}
cursor_rows=(skip 75 283)  # wherever the cursor stands on the workbench, arrow and all

# Weston's panel: the top rows of its output, drawn once its shell has started. Until then
# weston places a window as if there were none.
weston_panel_height=32
weston_panel_shown() {
  [ "$(import -window root -depth 8 ppm:- | convert - -crop "1024x$weston_panel_height+0+0" -format '%[max]' info:)" != 0 ]
}

# locate_window NAME MODE CHECK...: korvel's window, at 7/8 of weston's output, shows what the
# checks want somewhere on the capture; its place into geometry.
locate_window() {
  local name=$1 mode=$2
  shift 2
  wait_until $((timeout * 1000)) located "$mode" "$@" ||
    { convert "$out/capture.ppm" "$out/failed-$name.png"; fail "$run_name: no 896x672 window showed $name (capture: $out/failed-$name.png; $(cat "$out/$run_name.log"))"; }
}
located() {
  local mode=$1
  shift
  kill -0 "$korvel_pid" 2>/dev/null || fail "$run_name: korvel ended ($(cat "$out/$run_name.log"))"
  import -window root -depth 8 "ppm:$out/capture.ppm"
  geometry=$("$probe" locate "$out/capture.ppm" 896x672 "$mode" "$@")
}

# wayland_shot NAME SHOT CHECK...: Alt+P writes a shot that is, with the probe's checks, the same as
# korvel-replay's SHOT.
# shellcheck disable=SC2012  # the shots' names are korvel's, and the newest is wanted
wayland_shot() {
  local name=$1 shot=$2 before
  shift 2
  before=$(ls "$XDG_PICTURES_DIR" | wc -l)
  xdotool key alt+p
  wait_until $((timeout * 1000)) pictures_more_than "$before" ||
    { import -window root "$out/failed-wayland-$name.png"; fail "wayland: Alt+P wrote no shot (capture: $out/failed-wayland-$name.png; $(cat "$out/wayland.log"))"; }
  shot_file=$(ls -t "$XDG_PICTURES_DIR"/korvel-*.png | head -n 1)
  "$probe" same-png "$shot_file" "$shot" "$@" || fail "wayland: the screen shot $shot_file is not korvel-replay's $shot"
  echo "  $name: $(basename "$shot_file") as korvel-replay's shot"
}

# --- the run -------------------------------------------------------------------------------------

# run_scenario NAME SIZE: the scenario on a screen of that size, in a shell of its own: a failure
# ends that scenario alone, and the programs it started end with it.
run_scenario() {
  local status
  use_display "$2"
  echo "--- $1"
  set +e
  (
    set -e
    trap '[ -n "$korvel_pid" ] && kill "$korvel_pid" 2>/dev/null; [ -n "$wm_pid" ] && kill "$wm_pid" 2>/dev/null' EXIT
    "scenario_${1//-/_}"
  )
  status=$?
  set -e
  return "$status"
}

# is_one_of NAME LIST...: NAME is among the LIST.
is_one_of() {
  local name=$1
  shift
  printf '%s\n' "$@" | grep -qxF -- "$name"
}

# The scenarios asked for, and those whose runs they take up, in the table's order.
chosen=()
for ((i = 0; i < ${#scenarios[@]}; i += 4)); do
  name=${scenarios[i]}
  needed=no
  for ((j = 0; j < ${#scenarios[@]}; j += 4)); do
    [ "${scenarios[j + 2]}" = "$name" ] && is_one_of "${scenarios[j]}" "${wanted[@]}" && needed=yes
  done
  [ ${#wanted[@]} -eq 0 ] || is_one_of "$name" "${wanted[@]}" || [ $needed = yes ] && chosen+=("$i")
done

failed=()
for i in "${chosen[@]}"; do
  name=${scenarios[i]} need=${scenarios[i + 2]}
  if [ "$need" != - ] && is_one_of "$need" "${failed[@]}"; then
    echo "--- $name: not run, since $need failed"
    failed+=("$name")
    continue
  fi
  run_scenario "$name" "${scenarios[i + 1]}" && continue
  failed+=("$name")
  [ -n "$keep_going" ] || exit 1
done
if [ ${#failed[@]} -gt 0 ]; then
  echo "window test FAILED: ${#failed[@]} of ${#chosen[@]} scenarios: ${failed[*]}"
  exit 1
fi
echo "window test passed (${#chosen[@]} scenarios)"
