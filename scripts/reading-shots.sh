#!/usr/bin/env bash
# Remakes the reading screenshots under docs/shots/: the reading settings, and the practice with
# a question just answered and its completion panel, in each face of letters at the largest
# text size, all chosen on the reading screen as a child would (after giving a name on the
# first start). Needs the release build.
set -euo pipefail
cd "$(dirname "$0")/.."
game=$PWD/build/release/src/app/zalvoria
out=$PWD/docs/shots
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

printf '97823.656 \xc3\xb7 16 = 6113.978\n' >"$work/my-sums.txt"
for face in Plain Andika OpenDyslexic; do
  lower=$(echo "$face" | tr '[:upper:]' '[:lower:]')
  cat >"$work/$lower.script" <<SCRIPT
scene home
wait 1
tap Canvas/Name Panel/Field
text Sam
tap Canvas/Name Panel/OK
wait 1
scene reading
wait 1
tap Canvas/Text Size/Larger
wait 1
tap Canvas/Letters/$face
wait 1
shot $out/reading-settings-$lower.png
scene practice-divide
wait 12
type 6113.978
key Return
wait 0.4
shot $out/reading-practice-$lower-larger.png
wait 1.5
shot $out/reading-complete-$lower-larger.png
SCRIPT
  "$game" --headless --data-dir "$work/data-$lower" --seed 1 --set "$work/my-sums.txt" \
    --script "$work/$lower.script" >"$work/$lower.out" || { cat "$work/$lower.out"; exit 1; }
done
