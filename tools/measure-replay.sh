#!/usr/bin/env bash
# tools/measure-replay.sh [OTHER-KORVEL-REPLAY]: the peak memory of korvel-replay (its
# maximum resident set, from GNU time) on the inputs that used to make it grow: a
# 10-million-event random script, read from a file and through a pipe, and a 3 GB line
# without a newline through a pipe. Also the line number named after 2^31 + 2 blank lines.
# With OTHER-KORVEL-REPLAY, another build of korvel-replay runs the same inputs side by side
# (its figures are shown, not judged).
# Fails when korvel-replay needs 40 MB or more for any of them, or when the logs of the two
# differ. Uses the binaries of $KORVEL_BUILD_DIR (default build/default); the script goes to
# $KORVEL_MEASURE_DIR (default build/measure) and is removed at the end. Needs about 2.5 GB of
# free disk: the script there (about 200 MB), and korvel-replay keeps what it reads through a
# pipe in a temporary file in $TMPDIR (or /tmp), about 2 GB for the blank lines.
set -euo pipefail
cd "$(dirname "$0")/.."
reference=${1:-}
bin=${KORVEL_BUILD_DIR:-build/default}
work=${KORVEL_MEASURE_DIR:-build/measure}
limit_kb=$((40 * 1024))
replay=$bin/host/korvel-replay generator=$bin/tests/korvel-random-script
fail() { echo "measure-replay: $*" >&2; exit 1; }
for b in "$replay" "$generator"; do [ -x "$b" ] || fail "$b is missing; build first"; done
[ -z "$reference" ] || [ -x "$reference" ] || fail "no program $reference to compare with"
[ -x /usr/bin/time ] || fail "GNU time is missing (the Debian package time)"
mkdir -p "$work"
trap 'rm -f "$work"/measure.*' EXIT

echo "measure-replay: writing a random script of 10,000,000 events (about 8 minutes in all)"
"$generator" 1 10000000 > "$work/measure.replay"
echo "measure-replay: 10,000,000 events, a script of $(stat -c %s "$work/measure.replay") bytes"

# run NAME PROGRAM SHELL-INPUT: runs PROGRAM on the input (a shell fragment that ends in the
# program's arguments), and keeps its peak memory and exit status in a line of measure.NAME.line
# for measure to print; its log goes to measure.NAME.log.
run() {
  local name=$1 program=$2 input=$3
  /usr/bin/time -f "%M %e %x" -o "$work/measure.$name.time" \
    bash -c "$input" _ "$program" > "$work/measure.$name.log" 2> "$work/measure.$name.err" || true
  read -r kb seconds status < <(tail -n 1 "$work/measure.$name.time")
  printf 'measure-replay: %-22s %8d kB peak, %7.1f s, exit %s: %s\n' "$name" "$kb" "$seconds" "$status" \
    "$(grep -v '^Command exited' "$work/measure.$name.err" | head -c 120 | tr '\n' ' ')" > "$work/measure.$name.line"
  echo "$kb" > "$work/measure.$name.kb"
}

# Each input, by korvel-replay and the reference at the same time. Each says first what it
# runs; on a terminal, a line redrawn in place counts the seconds until it ends.
inputs=4 done_inputs=0
measure() {  # NAME SHELL-INPUT WHAT
  done_inputs=$((done_inputs + 1))
  echo "measure-replay: $done_inputs of $inputs, $3"
  local started=$SECONDS
  run "$1" "$replay" "$2" &
  [ -z "$reference" ] || run "$1-reference" "$reference" "$2" &
  while [ -n "$(jobs -pr)" ]; do
    if [ -t 1 ]; then printf '\rmeasure-replay: %s running, %d s\033[K' "$1" $((SECONDS - started)); fi
    sleep 1
  done
  if [ -t 1 ]; then printf '\r\033[K'; fi
  wait
  cat "$work/measure.$1.line"
  [ -z "$reference" ] || cat "$work/measure.$1-reference.line"
}

file="$work/measure.replay"
measure file "exec \"\$1\" '$file'" "the script from its file"
measure pipe "cat '$file' | \"\$1\" -" "the script through a pipe"
measure long-line "head -c 3G /dev/zero | tr '\0' x | \"\$1\" -" "a 3 GB line through a pipe"
measure line-number "{ head -c 2147483650 /dev/zero | tr '\0' '\n'; echo jump; } | \"\$1\" -" \
  "2^31 + 2 blank lines and a bad one through a pipe"

status=0
for name in file pipe long-line line-number; do
  kb=$(cat "$work/measure.$name.kb")
  [ "$kb" -lt "$limit_kb" ] || { echo "measure-replay: $name needed $kb kB, over $limit_kb kB" >&2; status=1; }
done
cmp -s "$work/measure.file.log" "$work/measure.pipe.log" || { echo "measure-replay: the logs from a file and a pipe differ" >&2; status=1; }
if [ -n "$reference" ] && ! cmp -s "$work/measure.file.log" "$work/measure.file-reference.log"; then
  echo "measure-replay: the log differs from the reference's" >&2; status=1
fi
grep -q ':2147483651: unknown command' "$work/measure.line-number.err" ||
  { echo "measure-replay: the bad line after 2^31 + 2 blank ones was not named as line 2147483651" >&2; status=1; }
[ "$status" -ne 0 ] || echo "measure-replay: passed (every peak under $limit_kb kB)"
exit "$status"
