#!/bin/bash
# Tap to dealt puzzle: the real game under a virtual display (xvfb-run, 1280x720) goes from the
# menu to level N as its icon does, and the autoplayer says when the puzzle is dealt. Each log
# line is stamped as it arrives, and the script prints, per run, the seconds from the tap to the
# curtain closed (loading begins), to the curtain lifting, and to the puzzle dealt, with the
# longest frame behind the curtain (the game's own log line); then the medians.
#   bench/level_open.sh [BUILD_DIR] [RUNS] [LEVELS...]     (defaults: build 3 1 5 10)
set -euo pipefail
build=${1:-build}
runs=${2:-3}
shift $(( $# > 2 ? 2 : $# ))
levels=${*:-1 5 10}
game="$build/plumwick"
[ -x "$game" ] || { echo "missing $game (build it first)"; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

echo "load average before: $(cut -d' ' -f1-3 /proc/loadavg)   ($runs runs)"
for level in $levels; do
  for run in $(seq "$runs"); do
    mkdir -p "$work/data$level-$run"
    SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy} timeout 60 xvfb-run -a -s "-screen 0 1280x720x24" \
      "$game" --no-ads --verbose --data-dir "$work/data$level-$run" --level "$level" --autoplay --seed "$run" 2>&1 |
      python3 -u -c '
import sys, time
t0 = time.monotonic()
tapped = lifted = dealt = measured = False
for line in sys.stdin:
    print("%.4f %s" % (time.monotonic() - t0, line.rstrip()), flush=True)
    tapped = tapped or "Starting level" in line
    lifted = lifted or (tapped and "Deactivate preloader" in line)
    if "the puzzle is dealt" in line: dealt = True
    if lifted and "Behind the curtain" in line: measured = True
    if dealt and measured: break
' >"$work/log" || true
    awk -v level="$level" '
      /Starting level/ { tap = $1 }
      tap && /BeginLoading preloader/ && !closed { closed = $1 }
      tap && /Deactivate preloader/ && !lifted { lifted = $1 }
      /the puzzle is dealt/ && !dealt { dealt = $1 }
      lifted && /Behind the curtain:/ && longest == "" { longest = $NF == "ms" ? $(NF-1) : "?" }
      END {
        if (!dealt) printf "level %s: no dealt puzzle seen\n", level
        else printf "level %-3s tap to curtain closed %5.0f ms   to curtain lifting %5.0f ms   to dealt %5.0f ms   longest frame behind the curtain %s ms\n", level, 1000*(closed-tap), 1000*(lifted-tap), 1000*(dealt-tap), longest
      }' "$work/log" | tee -a "$work/results"
  done
done
echo "load average after: $(cut -d' ' -f1-3 /proc/loadavg)"
python3 - "$work/results" <<'PY'
import re, statistics, sys
rows = {}
for line in open(sys.argv[1]):
    m = re.match(r"level (\d+)\s+tap to curtain closed\s+(\d+) ms\s+to curtain lifting\s+(\d+) ms\s+to dealt\s+(\d+) ms\s+longest frame behind the curtain (\d+) ms", line)
    if m: rows.setdefault(m.group(1), []).append(tuple(int(v) for v in m.groups()[1:]))
for level, values in rows.items():
    med = [statistics.median(v[i] for v in values) for i in range(4)]
    print("median level %-3s curtain closed %5.0f ms   lifting %5.0f ms   dealt %5.0f ms   (dealt %+.0f ms after the curtain closed; longest frame behind it %.0f ms, worst %d; %d runs)"
          % (level, med[0], med[1], med[2], med[2] - med[0], med[3], max(v[3] for v in values), len(values)))
PY
