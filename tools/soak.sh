#!/usr/bin/env bash
# tools/soak.sh [EVENTS] [SEED]: a long random run of the whole program on korvel-replay
# (default 1,000,000 events, seed 1), checked like the suite's short random run, with the
# resident memory of korvel-replay sampled from /proc over the run. The memory must stay flat
# from the moment the script is loaded to the end. Uses the binaries of $KORVEL_BUILD_DIR
# (default build/default); work files go to $KORVEL_SOAK_DIR (default build/soak).
set -euo pipefail
cd "$(dirname "$0")/.."
events=${1:-1000000} seed=${2:-1}
bin=${KORVEL_BUILD_DIR:-build/default}
work=${KORVEL_SOAK_DIR:-build/soak}
growth_limit_kb=1024  # allocator noise; a leak of even a few bytes per event is far above it
replay=$bin/host/korvel-replay generator=$bin/tests/korvel-random-script
for b in "$replay" "$generator"; do [ -x "$b" ] || { echo "soak: $b is missing; build first" >&2; exit 2; }; done
mkdir -p "$work"

echo "soak: writing a script of $events random events (seed $seed)"
"$generator" "$seed" "$events" > "$work/soak.replay"
script_bytes=$(stat -c %s "$work/soak.replay")
echo "soak: $events events, seed $seed, script of $script_bytes bytes; running it, memory sampled"

# On a terminal, a line redrawn in place says how far the run has come: korvel-replay reads
# the script twice, to check it and then as it runs, so the bytes it has read tell.
show_progress() {  # READ-BYTES VMRSS-KB
  if [ -t 1 ]; then
    awk -v read="$1" -v whole="$((2 * script_bytes))" -v rss="$2" -v start="$start" -v now="$(date +%s.%N)" 'BEGIN {
      if (read > whole) read = whole
      printf "\rsoak: %s, %d%% of the way, %.0f s, VmRSS %d kB\033[K", read * 2 < whole ? "checking the script" : "running",
             100 * read / whole, now - start, rss }'
  fi
}

start=$(date +%s.%N)
"$replay" "$work/soak.replay" > "$work/soak.log" 2> "$work/soak.err" &
pid=$!
# One sample every 0.2 s: the time, VmRSS in kB, bytes read so far. The script is
# loaded once all its bytes are read; from then on the run itself goes on.
: > "$work/soak.rss"
while rss=$(awk '/^VmRSS:/ { print $2 }' "/proc/$pid/status" 2>/dev/null) && [ -n "$rss" ]; do  # none once it exits
  read_bytes=$(awk '/^rchar:/ { print $2 }' "/proc/$pid/io" 2>/dev/null || echo 0)
  echo "$(date +%s.%N) $rss $read_bytes" >> "$work/soak.rss"
  show_progress "$read_bytes" "$rss"
  sleep 0.2
done
if [ -t 1 ]; then printf '\r\033[K'; fi
status=0
wait "$pid" || status=$?
wall=$(awk -v a="$start" -v b="$(date +%s.%N)" 'BEGIN { printf "%.1f", b - a }')
[ "$status" -eq 0 ] || { echo "soak: korvel-replay exited with $status: $(cat "$work/soak.err")" >&2; exit 1; }

tests/soak/check_run.sh "$work/soak.replay" "$work/soak.log"
machine=$(tail -n 2 "$work/soak.log" | head -n 1 | cut -d' ' -f1)
awk -v wall="$wall" -v machine="$machine" -v beeps="$(grep -c ' beep$' "$work/soak.log")" 'BEGIN {
  printf "soak: wall time %.1f s, machine time %.0f s (%.1f h), %.0f times real time, %d beeps\n",
         wall, machine, machine / 3600, machine / wall, beeps }'

awk -v start="$start" -v loaded="$script_bytes" -v limit="$growth_limit_kb" '
  { if ($2 > loadpeak) loadpeak = $2 }
  $3 >= loaded { if (!started) { started = 1; first = $2; at = $1 - start } last = $2; if ($2 > peak) peak = $2; n++ }
  END {
    if (n < 2) { print "soak: too few memory samples during the run to judge (" n ")"; exit 1 }
    printf "soak: VmRSS during the run (%d samples, from %.1f s): start %d kB, end %d kB, peak %d kB;" \
           " peak while loading the script %d kB\n", n, at, first, last, peak, loadpeak
    if (peak - first > limit) { printf "soak: memory grew by %d kB during the run\n", peak - first; exit 1 }
  }' "$work/soak.rss"
echo "soak: passed"
