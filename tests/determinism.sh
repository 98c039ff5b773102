#!/usr/bin/env bash
# Determinism check: one autoplayed level runs twice with the same seed, then once more from the
# replay file the first run left; the screenshots of three frames, the final save and the sound
# the mixer played must be byte-identical in all three. Usage: tests/determinism.sh [BUILD_DIR]
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
game="${1:-$root/build}/plumwick"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
export LANG=C SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy
frames=(300 700 1100)  # the boot, the puzzle half laid, the living picture

run() {  # run NAME FLAGS...: one run into $work/NAME
  local dir="$work/$1" shots=()
  shift
  mkdir -p "$dir"
  for f in "${frames[@]}"; do shots+=(--screenshot "$dir/frame-$f.png@$f"); done
  PLUMWICK_AUDIO_CAPTURE="$dir/sound.raw" "$game" --headless --data-dir "$dir" "${shots[@]}" "$@" >"$dir/log" 2>&1 ||
    { echo "determinism: the $(basename "$dir") run failed:" >&2; tail -20 "$dir/log" >&2; exit 1; }
}

level=(--fixed-dt 0.02 --frames 8000 --no-ads --level 1 --autoplay --seed 5)
run first "${level[@]}"
run second "${level[@]}"
run replayed --replay "$work/first/replays/replay-1.json"

failed=0
for run in second replayed; do
  for f in "${frames[@]/#/frame-}" ; do
    cmp -s "$work/first/$f.png" "$work/$run/$f.png" || { echo "determinism: $f.png of the $run run differs" >&2; failed=1; }
  done
  for f in gameData.json sound.raw; do
    cmp -s "$work/first/$f" "$work/$run/$f" || { echo "determinism: $f of the $run run differs" >&2; failed=1; }
  done
done
[ "$failed" = 0 ] && echo "determinism: the same frames, save and sound in two runs and the replay"
exit "$failed"
