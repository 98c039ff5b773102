#!/bin/bash
# Save-to-first-frame of --watch: the game runs headless in real time with a content folder of
# its own holding a copy of a scene; once the scene is up the copy is saved again RUNS times, two
# seconds apart, and the game's own measure of each reload (from the file's save to the first
# frame drawn after it) is collected.
#   bench/watch_reload.sh [BUILD_DIR] [SCENE] [RUNS]     (defaults: build Menu 10)
# With SCENE "Level1" the game goes into level 1 first (--level 1) and the level's scene is the
# one saved.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build=${1:-build}
scene=${2:-Menu}
runs=${3:-10}
game="$build/plumwick"
[ -x "$game" ] || { echo "missing $game (build it first)"; exit 1; }
work=$(mktemp -d)
trap 'kill "$pid" 2>/dev/null || true; rm -rf "$work"' EXIT
mkdir -p "$work/content/scenes" "$work/data"
cp "$root/content/scenes/$scene.json" "$work/content/scenes/"
extra=()
[[ "$scene" == Level* ]] && extra=(--level "${scene#Level}" --no-ads)
SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy LANG=C "$game" --headless --watch --content "$work/content" \
  --data-dir "$work/data" "${extra[@]}" >"$work/log" 2>&1 &
pid=$!
sleep 10  # the boot, the logo and the scene
for ((i = 0; i < runs; i++)); do
  touch "$work/content/scenes/$scene.json"
  sleep 2
done
kill "$pid"
wait "$pid" 2>/dev/null || true
grep -o 'Reloaded .*: [0-9]* ms' "$work/log" | grep -o '[0-9]* ms' | cut -d' ' -f1 | sort -n >"$work/ms"
n=$(wc -l <"$work/ms")
[ "$n" -gt 0 ] || { echo "no reload measured:"; cat "$work/log"; exit 1; }
echo "watch reload of $scene, save to first frame, $n reloads: median $(sed -n "$(((n + 1) / 2))p" "$work/ms") ms, max $(tail -1 "$work/ms") ms (goal: within 1000 ms)"
