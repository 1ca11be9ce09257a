#!/usr/bin/env bash
# check_run.sh SCRIPT LOG: checks the log of a random run made by korvel-random-script.
# The run must reach the workbench, hear clicks, end with code 0 and end no earlier than the
# planned end that the script names (a stray key that ended it early fails), with no error.
set -euo pipefail
script=$1 log=$2

fail() { echo "check_run: $*" >&2; exit 1; }

planned=$(sed -n 's/^# planned end at \([0-9.]*\) s$/\1/p' "$script")
[ -n "$planned" ] || fail "$script names no planned end"
[ "$(tail -n 1 "$log")" = "ended 0" ] || fail "the run did not end with 'ended 0': $(tail -n 1 "$log")"
! grep -q '^error\| error ' "$log" || fail "error in the log: $(grep -m1 '^error\| error ' "$log")"
grep -q '^[0-9.]* mode 12h 640x480' "$log" || fail "the workbench's mode was never set"
grep -q '^[0-9.]* beep$' "$log" || fail "no click was ever heard"
ended=$(tail -n 2 "$log" | head -n 1)
[[ "$ended" =~ ^([0-9.]+)\ mode\ 03h ]] || fail "the run did not end by restoring the start mode: $ended"
awk -v at="${BASH_REMATCH[1]}" -v planned="$planned" 'BEGIN { exit !(at + 0.000001 >= planned) }' ||
  fail "the program ended at ${BASH_REMATCH[1]} s, before the planned end at $planned s"
echo "check_run: ended 0 at ${BASH_REMATCH[1]} s of machine time (planned end $planned s)"
