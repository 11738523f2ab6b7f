#!/usr/bin/env bash
# Remakes the screenshots of a child's progress under docs/shots/, headless, by playing: the name
# given on the first start, 141 questions of the first easy addition set, 12 of multiplication
# and 25 of division answered in a row; then the level selection part-way, the completion panel
# of the next question, home and the addition menu. And a competition run: wave 1 with a star on
# its way and the next answer typed, then the new-high-score panel with the name typed. Needs
# the release build.
set -euo pipefail
cd "$(dirname "$0")/.."
game=$PWD/build/release/src/app/zalvoria
sets=$PWD/assets/sets
out=$PWD/docs/shots
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

play() { "$game" --headless --data-dir "$work/$1" --seed 1 --script - >/dev/null; }

# solve SCENE SET FIRST COUNT: from SCENE's level selection, question FIRST and the COUNT - 1
# after it, each answered on the keypad, checked, and left with Next.
solve() {
  local scene=$1 set=$2 first=$3 count=$4
  printf 'scene %s\nwait 1\ntap Canvas/Levels/Buttons/Level %s\nwait 5\n' "$scene" "$first"
  tail -n +"$first" "$set" | head -n "$count" | while IFS= read -r line; do
    printf 'type %s\nkey Return\nwait 1\ntap Canvas/Panel Complete/Next\nwait 5\n' "${line##*= }"
  done
}

next=$(sed -n 142p "$sets/add/easy-set1.txt")
{
  printf 'wait 1\ntap Canvas/Name Panel/Field\ntext Sam\ntap Canvas/Name Panel/OK\nwait 1\n'
  solve levels-multiply-easy-1 "$sets/multiply/easy-set1.txt" 1 12
  solve levels-divide-easy-1 "$sets/divide/easy-set1.txt" 1 25
  solve levels-add-easy-1 "$sets/add/easy-set1.txt" 1 141
  printf 'scene levels-add-easy-1\nwait 1\nshot %s\n' "$out/level-selection.png"
  printf 'tap Canvas/Levels/Buttons/Level 142\nwait 5\ntype %s\nkey Return\nwait 2\nshot %s\n' \
    "${next##*= }" "$out/completion-panel.png"
  printf 'scene home\nwait 1\nshot %s\n' "$out/home.png"
  printf 'scene menu-add\nwait 1\nshot %s\n' "$out/operation-menu.png"
} | play progress

# With seed 1 wave 1 brings 9 + 2, 1 + 4, 1 + 3 and 9 + 6, in that order.
play run <<SCRIPT
scene competition
wait 9
type 5
key Return
wait 0.15
type 15
shot $out/competition-wave.png
wait 120
text Sam
wait 0.5
shot $out/competition-high-score.png
SCRIPT
echo "shots: level-selection, completion-panel, home, operation-menu, competition-wave," \
  "competition-high-score under $out"
