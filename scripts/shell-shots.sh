#!/usr/bin/env bash
# Remakes the screenshots of the settings screen and the two toys under docs/shots/, headless:
# the settings on a first start, the lato-lato just after its handle was shaken, and the memory
# match showing a pair that does not match. Needs the release build.
set -euo pipefail
cd "$(dirname "$0")/.."
bin=build/release/src/app
out=docs/shots
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

game() { "$bin/zalvoria" --data-dir "$work/data" --seed 1 "$@"; }

game --shot "$out/settings.png" --scene settings --after 1

game --headless --script - >/dev/null <<SCRIPT
scene toy-lato
wait 1
drag Canvas/Handle 0 -160
wait 0.3
shot $out/toy-lato.png
SCRIPT

# With seed 1 the first two cards of the shuffled table are no pair.
game --headless --script - <<SCRIPT | grep -q 'Match Text = No Match!'
scene toy-memory
wait 0.5
tap Canvas/Cards/Card 1
tap Canvas/Cards/Card 2
wait 0.2
print Canvas/Match Text
shot $out/toy-memory.png
SCRIPT
echo "shots: $out/settings.png $out/toy-lato.png $out/toy-memory.png"
