#!/usr/bin/env bash
# Measures the KORVEL window as its user starts it (no environment variables set for it) on a
# virtual X display without a graphics driver (Xvfb 1920x1080): the time from start to the
# first frame, and on the title, the workbench and the line show korvel's CPU, its X server's
# CPU, wake-ups and X writes a second, then its peak memory; windowed (the window opens at
# 1280x960), full screen through a window manager, and full screen on the bare display (no
# window manager); then full screen through a window manager on a 3840x2160 display. Debian's
# dosbox running a two-instruction busy loop in the 320x200 mode is measured in the same run,
# on the same display, as a reference, windowed and full screen, and its start to its first
# picture too; "x dosbox" is the program and its X server together as a multiple of dosbox
# and its X server on the same screen. It prints figures and judges nothing: a measurement,
# not a test.
#
#   tools/measure-window.sh [KORVEL [KORVEL-WINDOW-PROBE [OTHER-KORVEL]]]
#
# Defaults: the programs of build/default. OTHER-KORVEL (an earlier build, say) is measured
# beside KORVEL in the same run, each sample of it right after KORVEL's. CPU is the time the
# threads of the program and of its X server ran (/proc/PID/task/*/schedstat), in nanoseconds.
# Wake-ups are the voluntary context switches of all of the program's threads
# (/proc/PID/task/*/status), also by thread name: each is one sleep that ended, whether in the
# event wait or waiting for the X server's answer. A thread that ends within a sample, such
# as a sound output's, is not counted in either. Event waits are counted
# apart, in a few seconds after each sample under strace (which slows the program, so not
# while its CPU is measured): the poll calls with a timeout, which is how SDL waits for an
# event; the X server's answers are waited for without one. X writes are the write calls the program made
# (/proc/PID/io syscw); on the window's own surface every shown frame is one flush to the X
# server, so they count frames shown. Needs xvfb, xdotool, x11-utils, dosbox and strace.
#
# MEASURE_WITHOUT_SHM=1 takes the MIT-SHM extension from the X server, as on a remote display,
# so that no image is shared with it.
#
# MEASURE_AUDIO=DRIVER starts both programs with SDL_AUDIODRIVER=DRIVER: with dummy, whose
# thread wakes for each buffer as a sound card's does, for a machine with sound.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
korvel=$(realpath "${1:-$root/build/default/host/korvel}")
probe=$(realpath "${2:-$root/build/default/tests/window/korvel-window-probe}")
other=${3:+$(realpath "$3")}
for b in "$korvel" "$probe" ${other:+"$other"}; do [ -x "$b" ] || { echo "measure-window: $b is missing; build first" >&2; exit 2; }; done
for tool in Xvfb xdotool xwininfo dosbox strace; do
  command -v "$tool" >/dev/null || { echo "measure-window: $tool is missing (packages xvfb xdotool x11-utils dosbox strace)" >&2; exit 2; }
done
seconds=${MEASURE_SECONDS:-12}  # of each sample
traced=4                        # of each count of event waits
starts=5                        # timed starts

work=$(mktemp -d)
xvfb_pid=""
wm_pid=""
pid=""
cleanup() {
  [ -n "$pid" ] && kill "$pid" 2>/dev/null || true
  [ -n "$wm_pid" ] && kill "$wm_pid" 2>/dev/null || true
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null && wait "$xvfb_pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

# start_display WIDTHxHEIGHT: a virtual screen of that size for the programs started next.
# -noreset: the server stays as it is when its last client leaves, so a run started next finds it.
start_display() {
  : >"$work/display"
  Xvfb -displayfd 3 -noreset -screen 0 "$1x24" -nolisten tcp ${MEASURE_WITHOUT_SHM:+-extension MIT-SHM} 3>"$work/display" 2>/dev/null &
  xvfb_pid=$!
  for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
  [ -s "$work/display" ] || { echo "measure-window: Xvfb did not start" >&2; exit 1; }
  display=":$(cat "$work/display")"
  export DISPLAY=$display
  as_user[2]="DISPLAY=$display"
}
stop_display() {
  kill "$xvfb_pid" && wait "$xvfb_pid" 2>/dev/null || true
  xvfb_pid=""
}

# The programs run with the environment of a new user's desktop session: a display, a home,
# a path, and nothing that steers SDL.
# (Each run starts with a new home: no settings from an earlier run.)
as_user=(env -i DISPLAY= HOME="$work/home" PATH="$PATH" USER="${USER:-$(id -un)}")
[ -n "${MEASURE_AUDIO:-}" ] && as_user+=(SDL_AUDIODRIVER="$MEASURE_AUDIO")
start_display 1920x1080

echo "korvel: $korvel${other:+; other: $other}"
echo "Xvfb 1920x1080x24 and then 3840x2160x24, no graphics driver; $(nproc) cores; ${seconds} s a sample"
[ -n "${MEASURE_WITHOUT_SHM:-}" ] && echo "the X server without MIT-SHM"
[ -n "${MEASURE_AUDIO:-}" ] && echo "SDL's audio driver: $MEASURE_AUDIO"

# --- start to first frame ---------------------------------------------------------------------

# The reference: dosbox running a .COM program in the 320x200 mode; its .conf for that mode,
# windowed or full screen. LOOP.COM is a busy loop (inc ax; jmp back); FILL.COM first fills the
# screen with white, its first picture, then loops.
dos="$work/dos"
mkdir -p "$dos"
printf '\xb8\x13\x00\xcd\x10\x40\xeb\xfd' >"$dos/LOOP.COM"  # mov ax,13h; int 10h; l: inc ax; jmp l
# mov ax,13h; int 10h; mov ax,0a000h; mov es,ax; xor di,di; mov al,0fh; mov cx,0fa00h; rep stosb; l: inc ax; jmp l
printf '\xb8\x13\x00\xcd\x10\xb8\x00\xa0\x8e\xc0\x31\xff\xb0\x0f\xb9\x00\xfa\xf3\xaa\x40\xeb\xfd' >"$dos/FILL.COM"
dosbox_conf() {  # PROGRAM FULL: the .conf's file
  printf '[sdl]\nfullscreen=%s\nfullresolution=desktop\n[autoexec]\nmount c %s\nc:\n%s\n' "$2" "$dos" "$1" >"$dos/$1-$2.conf"
  echo "$dos/$1-$2.conf"
}

echo
echo "Start to first picture, $starts starts each:"
# first_frames NAME PROBE-ARGS...: the starts' times to the window mapped and to the first
# picture, and their medians.
median() { printf '%s\n' "$@" | sort -n | sed -n "$((($# + 1) / 2))p"; }
first_frames() {
  local name=$1 result mapped=() shown=()
  shift
  for _ in $(seq "$starts"); do
    rm -rf "${work:?}/home" && mkdir -p "$work/home"
    result=$("${as_user[@]}" "$probe" first-frame "$@" 2>/dev/null || true)
    mapped+=("$(sed -n 's/window mapped after \(.*\) ms/\1/p' <<<"$result")")
    shown+=("$(sed -n 's/first frame of the program after \(.*\) ms/\1/p' <<<"$result")")
  done
  printf '  %-8s first picture %s ms, median %s ms; window mapped %s ms, median %s ms\n' "$name:" "${shown[*]}" \
    "$(median "${shown[@]}")" "${mapped[*]}" "$(median "${mapped[@]}")"
}
first_frames korvel "$korvel"
[ -n "$other" ] && first_frames other "$other"
first_frames dosbox --white-in DOSBox dosbox -conf "$(dosbox_conf FILL.COM false)"

# --- CPU, wake-ups, memory ---------------------------------------------------------------------

# cpu_of PID: the nanoseconds its threads have run (their schedstat), exact where the
# process's clock ticks would round each figure of a sample to a hundredth of a second.
cpu_of() { cat /proc/"$1"/task/*/schedstat 2>/dev/null | awk '{ ns += $1 } END { printf "%d\n", ns }'; }
# threads_of PID: a line a thread: its id, its wake-ups so far and its name.
threads_of() {
  local task
  for task in /proc/"$1"/task/*; do
    printf '%s %s %s\n' "${task##*/}" "$(awk '/^voluntary_ctxt_switches/ { print $2 }' "$task/status" 2>/dev/null)" "$(cat "$task/comm" 2>/dev/null)"
  done
}
# wakeups_between BEFORE AFTER: from two threads_of, the wake-ups in between of the threads
# alive at the end, all together and then by thread name ("N name:N name:N"). A thread that
# started in between counts from 0; one that ended in between is not seen.
wakeups_between() {
  awk -v n="$seconds" 'FNR == NR { before[$1] = $2; next }
    NF >= 3 { d = $2 - before[$1]; total += d; name = $0; sub(/^[^ ]+ [^ ]+ /, "", name); gsub(/ /, "_", name); by[name] += d }
    END { printf "%d", total; for (k in by) printf " %s:%.0f", k, by[k] / n; print "" }' <(echo "$1") <(echo "$2")
}
writes_of() { awk '/^syscw/ { print $2 }' "/proc/$1/io"; }

printf '\n%-46s %8s %8s %8s %8s %10s %9s %8s  %s\n' "" "program" "X server" "together" "x dosbox" "wake-ups/s" "writes/s" "waits/s" "wake-ups/s by thread"

# event_waits: the program's event waits a second over the next $traced seconds.
event_waits() {
  timeout "$traced" strace -f -qq -e trace=poll,ppoll -p "$pid" -o "$work/strace.txt" 2>/dev/null || true
  awk -v n="$traced" '/poll\(/ && !/, -1\)/ { waits++ } END { printf "%.0f", waits / n }' "$work/strace.txt"
}

# sample WHAT: the running program's figures over the next $seconds seconds; its CPU and its X
# server's together in `together`, in nanoseconds.
reference=""  # dosbox's together on this screen
together=0
sample() {
  local c0 x0 w0 s0 c1 x1 w1 s1 w threads
  c0=$(cpu_of "$pid") x0=$(cpu_of "$xvfb_pid") w0=$(threads_of "$pid") s0=$(writes_of "$pid")
  sleep "$seconds"
  c1=$(cpu_of "$pid") x1=$(cpu_of "$xvfb_pid") w1=$(threads_of "$pid") s1=$(writes_of "$pid")
  read -r w threads < <(wakeups_between "$w0" "$w1")
  together=$((c1 - c0 + x1 - x0))
  awk -v c=$((c1 - c0)) -v x=$((x1 - x0)) -v w="$w" -v s=$((s1 - s0)) -v t=1000000000 -v n="$seconds" -v what="$1" -v threads="$threads" \
    -v waits="$(event_waits)" -v ref="$reference" \
    'BEGIN { ratio = ref > 0 ? sprintf("%.2fx", (c + x) / ref) : "-"
             printf "%-46s %7.2f%% %7.2f%% %7.2f%% %8s %10.0f %9.0f %8s  %s\n", what, 100 * c / t / n, 100 * x / t / n, 100 * (c + x) / t / n, ratio, w / n, s / n, waits, threads }'
}

peak_memory() { awk -v what="$1" '/VmHWM/ { printf "%-46s peak RSS %.1f MB\n", what, $2 / 1024 }' "/proc/$pid/status"; }

# await_window TITLE: the id of the program's visible window.
await_window() {
  local window=""
  for _ in $(seq 100); do
    window=$(xdotool search --onlyvisible --name "$1" 2>/dev/null | head -n 1) && [ -n "$window" ] && break
    sleep 0.1
  done
  [ -n "$window" ] || { echo "measure-window: no window titled \"$1\" appeared" >&2; exit 1; }
  echo "$window"
}

# run_korvel PROGRAM NAME [full]: korvel's title, workbench and show, windowed or made full
# screen, as a new user's first run.
run_korvel() {
  local program=$1 name=$2 window
  shift
  rm -rf "${work:?}/home" && mkdir -p "$work/home"
  "${as_user[@]}" "$program" >"$work/korvel.log" 2>&1 &
  pid=$!
  window=$(await_window '^KORVEL v1\.5')
  eval "$(xdotool getwindowgeometry --shell "$window")"
  xdotool mousemove $((X + WIDTH / 2)) $((Y + HEIGHT / 2))  # keys go to the window under the pointer
  sleep 1
  if [ "${2:-}" = full ]; then
    xdotool key alt+Return
    sleep 1
    eval "$(xdotool getdisplaygeometry --shell)"
    xdotool mousemove $((WIDTH / 2)) $((HEIGHT / 2))
  fi
  sleep 1
  sample "$name: title"
  xdotool key x
  sleep 3
  sample "$name: workbench"
  xdotool key q
  sleep 1
  sample "$name: line show"
  peak_memory "$name:"
  kill -TERM "$pid"
  wait "$pid" || true
  pid=""
}

# run_dosbox NAME FULL: the reference, dosbox on the busy loop; its figures are those the
# samples of korvel next are compared with.
run_dosbox() {
  local name=$1 full=$2
  "${as_user[@]}" dosbox -conf "$(dosbox_conf LOOP.COM "$full")" >"$work/dosbox.log" 2>&1 &
  pid=$!
  await_window 'DOSBox' >/dev/null
  sleep 3
  reference=""
  sample "$name"
  reference=$together
  peak_memory "$name:"
  kill -KILL "$pid"  # it leaves SIGTERM to the program it runs, which loops on
  wait "$pid" 2>/dev/null || true  # without the shell's word that it was killed
  pid=""
}

# run_korvels NAME [full]: korvel, then the other.
run_korvels() {
  run_korvel "$korvel" "$@"
  [ -z "$other" ] || run_korvel "$other" "other, $1" "${@:2}"
}

run_dosbox "dosbox busy loop, window" false
run_korvels "window 1280x960"
"$probe" window-manager >"$work/window-manager.log" 2>&1 &
wm_pid=$!
run_dosbox "dosbox busy loop, full screen" true
run_korvels "full screen 1920x1080 (window manager)" full
kill "$wm_pid"
wm_pid=""
run_korvels "full screen 1920x1080 (no window manager)" full

stop_display
start_display 3840x2160
"$probe" window-manager >"$work/window-manager.log" 2>&1 &
wm_pid=$!
run_dosbox "dosbox busy loop, full screen 3840x2160" true
run_korvels "full screen 3840x2160 (window manager)" full
kill "$wm_pid"
wm_pid=""
