#!/bin/bash
# Idle CPU of the real menu left alone, and of the same menu made still (its clouds stopped, by a
# content variant), next to a bare 60-frames-a-second SDL2 window, in the same run: each runs
# under its own virtual display (xvfb-run), settles, then its CPU time is read from /proc over a
# fixed window — all threads together and the main thread alone.
#   bench/idle_cpu.sh [BUILD_DIR] [SETTLE_S] [WINDOW_S] [RUNS]     (defaults: build 10 20 1)
# With BEFORE=path/to/an/earlier/plumwick both menus are measured with that build too, in turn
# with this one. With LEVELS="1 5 10" the living picture of each of those levels is measured too,
# left alone (the puzzle switched off in the save, so the picture lives from the start). With more than one run, each line is printed as it comes and the medians
# follow.
set -euo pipefail
build=${1:-build}
settle=${2:-10}
window=${3:-20}
runs=${4:-1}
before=${BEFORE:-}
game="$build/plumwick"
bare="$build/bench/plumwick_bare_window"
for exe in "$game" "$bare" $before; do [ -x "$exe" ] || { echo "missing $exe (build it first)"; exit 1; }; done
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# The CPU time of every thread of pid $1 together, and of its main thread alone, in nanoseconds:
# the scheduler's own count (the first field of schedstat), which the clock-tick counts of `stat`
# would round to a hundredth of a second (half the main thread's time in a 20 s window).
cputime() {
  local all=0 t
  for t in /proc/"$1"/task/*/schedstat; do
    all=$((all + $(cut -d' ' -f1 "$t")))
  done
  echo "$all $(cut -d' ' -f1 /proc/"$1"/task/"$1"/schedstat)"
}

# Runs "$@" under xvfb, waits, measures; prints "name all% main% threads".
measure() {
  local name=$1; shift
  SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy} xvfb-run -a -s "-screen 0 1280x720x24" "$@" >"$work/$name.log" 2>&1 &
  local runner=$!
  local pid=""
  # The program is a child of xvfb-run; another copy running elsewhere must not be measured.
  for _ in $(seq 100); do
    pid=$(pgrep -n -P $runner -f "$(basename "$1")" || true)
    [ -n "$pid" ] && break
    sleep 0.1
  done
  [ -n "$pid" ] || { echo "$name did not start"; cat "$work/$name.log"; kill $runner; return 1; }
  sleep "$settle"
  read -r a0 m0 < <(cputime "$pid")
  local t0; t0=$(date +%s.%N)
  sleep "$window"
  read -r a1 m1 < <(cputime "$pid")
  local t1; t1=$(date +%s.%N)
  local threads; threads=$(ls /proc/"$pid"/task | wc -l)
  kill "$pid"; wait $runner 2>/dev/null || true
  awk -v n="$name" -v a=$((a1 - a0)) -v m=$((m1 - m0)) -v s="$(echo "$t1 - $t0" | bc)" -v th="$threads" \
    'BEGIN { printf "%-28s all threads %6.1f %%   main thread %6.2f %%   (%d threads, %.1f s)\n", n, 100*a/1e9/s, 100*m/1e9/s, th, s }' |
    tee -a "$work/results"
}

# Prints the median of each measurement's two figures over the runs.
medians() {
  python3 - "$work/results" <<'PY'
import re, statistics, sys
rows = {}
for line in open(sys.argv[1]):
    m = re.match(r"(.*?)\s+all threads\s+([\d.]+) %\s+main thread\s+([\d.]+) %", line)
    if m: rows.setdefault(m.group(1), []).append((float(m.group(2)), float(m.group(3))))
for name, values in rows.items():
    print("median %-21s all threads %6.1f %%   main thread %6.2f %%   (%d runs)" % (
        name, statistics.median(v[0] for v in values), statistics.median(v[1] for v in values), len(values)))
PY
}

echo "load average before: $(cut -d' ' -f1-3 /proc/loadavg)   (settle ${settle} s, window ${window} s, ${runs} runs)"
# The still menu: the same scene with the clouds' speed set to 0 and the icons' loops held on
# their first key.
content="$(dirname "$0")/../content"
mkdir -p "$work/still/scenes" "$work/still/resources/Menu"
sed -E 's/"_speed": -?[0-9.]+/"_speed": 0/' "$content/scenes/Menu.json" >"$work/still/scenes/Menu.json"
python3 - "$content/resources/Menu/LevelIconAnim.json" "$work/still/resources/Menu/LevelIconAnim.json" <<'PY'
import json, sys
anim = json.load(open(sys.argv[1]))
for clip in anim["clips"]:
    if clip.get("loop"):
        for curve in clip["curves"]:
            curve["keys"] = curve["keys"][:1]
json.dump(anim, open(sys.argv[2], "w"))
PY
# A save with the puzzle switched off: a level opened with --level shows its living picture at once.
level_save() {
  mkdir -p "$1"
  printf '%s' '{"useMagnet":true,"liteDrag":true,"skipPuzzle":true,"smallPuzzle":false,"rateUsShow":false,"rateUsClicked":false,"playCount":3,"giftProgress":0,"puzzleIndex":0,"smallPuzzleIndex":-1,"curLang":0,"levelRectPosition":0.0,"levelData":{"keys":[],"values":[]}}' >"$1/gameData.json"
}
for run in $(seq "$runs"); do
  for level in ${LEVELS:-}; do
    [ -n "$before" ] && level_save "$work/level$level-0" &&
      measure "level $level left alone (before)" "$before" --no-ads --data-dir "$work/level$level-0" --level "$level"
    level_save "$work/level$level"
    measure "level $level left alone" "$game" --no-ads --data-dir "$work/level$level" --level "$level"
  done
  measure "bare 60 fps window" "$bare"
  [ -n "$before" ] && measure "menu left alone (before)" "$before" --no-ads --data-dir "$work/data0"
  measure "menu left alone" "$game" --no-ads --data-dir "$work/data"
  [ -n "$before" ] && measure "still menu (before)" "$before" --no-ads --data-dir "$work/data3" --content "$work/still"
  measure "still menu" "$game" --no-ads --data-dir "$work/data2" --content "$work/still"
  echo "load average after run $run: $(cut -d' ' -f1-3 /proc/loadavg)"
done
[ "$runs" -gt 1 ] && medians
true
