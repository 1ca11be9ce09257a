#!/usr/bin/env bash
# tools/measure-speed.sh OTHER-KORVEL-REPLAY [ROUNDS]: korvel-replay's speed beside another
# build's (the previous release's), in one table: an hour on the workbench waiting (key x,
# wait 3600s), an hour of the line show, a minute of the line show filmed (--gif), and
# docs/reading.replay filmed. Each run goes ROUNDS times (default 5), the two programs
# alternated, first one then the other first, so that both meet the same load; the table
# gives the medians of the wall times, their ratio (now / before: under 1 is faster), and
# machine time over wall time.
# Fails when the two write different logs or GIFs, or when a target is missed: the waiting
# hour at least 25,000 times real time and the line show at least 3,000 times, each at least
# 1.25 times as fast as OTHER-KORVEL-REPLAY; the minute of the show filmed in at most 1 s.
# Uses $KORVEL_BUILD_DIR/host/korvel-replay (default build/default); the scripts and outputs
# go to $KORVEL_MEASURE_DIR (default build/measure) and are removed at the end.
set -euo pipefail
cd "$(dirname "$0")/.."
fail() { echo "measure-speed: $*" >&2; exit 2; }
[ $# -ge 1 ] || fail "usage: tools/measure-speed.sh OTHER-KORVEL-REPLAY [ROUNDS]"
other=$(realpath "$1") rounds=${2:-5}
replay=$(realpath "${KORVEL_BUILD_DIR:-build/default}/host/korvel-replay")
work=${KORVEL_MEASURE_DIR:-build/measure}
[ -x "$replay" ] || fail "$replay is missing; build first"
[ -x "$other" ] || fail "no program $other to compare with"
[[ $rounds =~ ^[1-9][0-9]*$ ]] || fail "ROUNDS must be a whole number above 0, not $rounds"
mkdir -p "$work"
work=$(realpath "$work")
trap 'rm -rf "$work"/speed.*' EXIT

# The rows: name, what the table calls it, korvel-replay's arguments before the script, the script.
printf 'key x\nwait 3600s\n' > "$work/speed.hour.replay"
printf 'key x\nwait 3s\nkey q\nwait 3600s\n' > "$work/speed.show.replay"
printf 'key x\nwait 3s\nkey q\nwait 60s\n' > "$work/speed.film.replay"
cp docs/reading.replay "$work/speed.reading.replay"
rows=(hour show film reading)
# shellcheck disable=SC2016 # the backquotes are the table's Markdown, not commands
declare -A what=([hour]='`key x`, `wait 3600s`' [show]='`key x`, `wait 3s`, `key q`, `wait 3600s`'
  [film]='`--gif`, a minute of the line show' [reading]='`--gif docs/reading.replay`')
declare -A filmed=([hour]=no [show]=no [film]=yes [reading]=yes)

# The machine time of a script: its waits added up, in seconds.
machine_seconds() {
  awk '$1 == "wait" { v = $2
         if (v ~ /cycles$/) s += substr(v, 1, length(v) - 6) / 1193182
         else if (v ~ /ms$/) s += substr(v, 1, length(v) - 2) / 1000
         else s += substr(v, 1, length(v) - 1) }
       END { printf "%g", s }' "$1"
}

# run SIDE ROW: runs SIDE's program (now or before) on ROW once, from ROW's folder, and adds
# its wall time in microseconds to speed.ROW.SIDE.times; its log (and GIF) stay for comparing.
run() {
  local side=$1 row=$2 program=$replay started ended
  [ "$side" = now ] || program=$other
  local dir="$work/speed.$row.$side.out"
  mkdir -p "$dir"
  local args=()
  [ "${filmed[$row]}" = no ] || args=(--gif "$dir/film.gif")
  started=${EPOCHREALTIME/./}
  "$program" "${args[@]}" "$work/speed.$row.replay" > "$dir/log" || fail "$program failed on the $row run"
  ended=${EPOCHREALTIME/./}
  echo $((ended - started)) >> "$work/speed.$row.$side.times"
}

median() { sort -n "$1" | awk '{ t[NR] = $1 } END { print (NR % 2) ? t[(NR + 1) / 2] : (t[NR / 2] + t[NR / 2 + 1]) / 2 }'; }

# A wall time in microseconds, as ms below a second and s above.
wall() { awk -v us="$1" 'BEGIN { if (us < 1e6) printf "%.0f ms", us / 1000; else printf "%.2f s", us / 1e6 }'; }
times_real_time() { awk -v m="$1" -v us="$2" 'BEGIN { printf "%.0f", m * 1e6 / us }'; }
grouped() { echo "$1" | sed -e ':a' -e 's/\([0-9]\)\([0-9]\{3\}\)\($\|,\)/\1,\2\3/' -e 'ta'; }

echo "measure-speed: $replay beside $other, $rounds rounds"
for round in $(seq "$rounds"); do
  for row in "${rows[@]}"; do
    if [ $((round % 2)) -eq 1 ]; then run now "$row" && run before "$row"; else run before "$row" && run now "$row"; fi
  done
done

status=0
for row in "${rows[@]}"; do
  for output in log film.gif; do
    [ -f "$work/speed.$row.now.out/$output" ] || continue
    cmp -s "$work/speed.$row.now.out/$output" "$work/speed.$row.before.out/$output" ||
      { echo "measure-speed: the $row run's $output differs from the other program's" >&2; status=1; }
  done
done

echo
echo "| korvel-replay | machine time | now | before | now / before | machine / wall now |"
echo "|---|---|---|---|---|---|"
declare -A speed ratio wall_us
for row in "${rows[@]}"; do
  machine=$(machine_seconds "$work/speed.$row.replay")
  now=$(median "$work/speed.$row.now.times") before=$(median "$work/speed.$row.before.times")
  speed[$row]=$(times_real_time "$machine" "$now")
  ratio[$row]=$(awk -v a="$now" -v b="$before" 'BEGIN { printf "%.2f", a / b }')
  wall_us[$row]=$now
  printf '| %s | %s s | %s | %s | %s | %sx (was %sx) |\n' "${what[$row]}" "$machine" "$(wall "$now")" \
    "$(wall "$before")" "${ratio[$row]}" "$(grouped "${speed[$row]}")" "$(grouped "$(times_real_time "$machine" "$before")")"
done
echo

# target ROW-DESCRIPTION HOLDS: says whether a target is met, and counts a miss.
target() {
  if [ "$2" = 1 ]; then echo "measure-speed: met: $1"; else echo "measure-speed: MISSED: $1" >&2; status=1; fi
}
at_least() { awk -v a="$1" -v b="$2" 'BEGIN { print (a >= b) ? 1 : 0 }'; }
at_most() { awk -v a="$1" -v b="$2" 'BEGIN { print (a <= b) ? 1 : 0 }'; }
target "the waiting hour at least 25,000x real time" "$(at_least "${speed[hour]}" 25000)"
target "the waiting hour at least 1.25x as fast as before" "$(at_most "${ratio[hour]}" 0.8)"
target "the line show at least 3,000x real time" "$(at_least "${speed[show]}" 3000)"
target "the line show at least 1.25x as fast as before" "$(at_most "${ratio[show]}" 0.8)"
target "a minute of the line show filmed in at most 1 s" "$(at_most "${wall_us[film]}" 1000000)"
[ "$status" -ne 0 ] || echo "measure-speed: passed (the logs and GIFs of both the same)"
exit "$status"
