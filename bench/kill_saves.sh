#!/bin/bash
# Kills games at random moments while they play levels and save, one or two games on one data
# folder, and checks that no level a game finished (and so saved) is ever missing from the save.
#   bench/kill_saves.sh [RUNS] [GAME]      (defaults: 500, build/plumwick)
set -u
set +m
runs=${1:-500}
game=${2:-build/plumwick}
folder=$(mktemp -d)
trap 'rm -rf "$folder"' EXIT
export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy
declare -A finished=()
killed=0 pairs=0 lost=0 unreadable=0 finishes=0 restarts=0
play() { exec "$game" --headless --no-ads --data-dir "$folder" --level "$1" --autoplay --fixed-dt 0.05 >/dev/null 2>&1; }
for ((run = 1; run <= runs; run++)); do
  first=$((RANDOM % 12 + 1))
  play "$first" & a=$!
  b=""
  if ((run % 2 == 0)); then
    second=$((RANDOM % 12 + 1))
    play "$second" & b=$!
    pairs=$((pairs + 1))
  fi
  sleep "0.$(printf '%03d' $((RANDOM % 700)))"
  victim=$a
  [[ -n "$b" && $((RANDOM % 2)) -eq 0 ]] && victim=$b
  kill -9 "$victim" 2>/dev/null && killed=$((killed + 1))
  wait "$a"; status_a=$?
  [[ $status_a -eq 0 ]] && finished[$first]=1 && finishes=$((finishes + 1))
  if [[ -n "$b" ]]; then
    wait "$b"; status_b=$?
    [[ $status_b -eq 0 ]] && finished[$second]=1 && finishes=$((finishes + 1))
  fi
  if ! python3 -c 'import json,sys; json.load(open(sys.argv[1]))' "$folder/gameData.json" 2>/dev/null; then
    unreadable=$((unreadable + 1))
    echo "run $run: the save does not read as JSON"
    continue
  fi
  saved=$(python3 -c 'import json,sys; print(" ".join(map(str, json.load(open(sys.argv[1]))["levelData"]["keys"])))' "$folder/gameData.json")
  for level in "${!finished[@]}"; do
    if [[ " $saved " != *" $level "* ]]; then
      lost=$((lost + 1))
      echo "run $run: level $level was finished but is not in the save ($saved)"
    fi
  done
  # Once every level is saved nothing new could be lost: start over with an empty folder.
  if ((${#finished[@]} == 12)); then
    leftovers=$(find "$folder" -name '.*tmp*' | wc -l)
    ((leftovers == 0)) || echo "run $run: $leftovers temporary files left"
    rm -rf "${folder:?}"/* "$folder"/.[!.]* 2>/dev/null
    finished=()
    restarts=$((restarts + 1))
  fi
done
leftovers=$(find "$folder" -name '.*tmp*' | wc -l)
echo "runs: $runs, with two games on the folder: $pairs, kills: $killed, levels finished and checked: $finishes," \
     "fresh folders: $((restarts + 1)), finished levels lost: $lost, unreadable saves: $unreadable," \
     "temporary files left: $leftovers"
[[ $lost -eq 0 && $unreadable -eq 0 ]]
