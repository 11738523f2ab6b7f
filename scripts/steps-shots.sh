#!/usr/bin/env bash
# Remakes the screenshots of the worked steps under docs/shots/: for one question of each
# operation, a wrong try, "Show me how" and the worked example a few steps in; and the child's
# own long division step by step, a digit typed wrong. Needs the release build.
set -euo pipefail
cd "$(dirname "$0")/.."
game=$PWD/build/release/src/app/zalvoria
out=$PWD/docs/shots
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# shot NAME LINE NEXTS [KEYS]: the practice on LINE, a wrong answer, "Show me how" and NEXTS
# taps of Next step; with KEYS, "Step by step" instead and KEYS typed.
shot() {
  local name=$1 line=$2 nexts=$3 keys=${4:-}
  mkdir -p "$work/$name"
  printf '%s\n' "$line" >"$work/$name/my-sums.txt"
  {
    printf 'wait 3\ntype 1\nkey Return\nwait 0.5\ntap Canvas/Show Me How\nwait 0.6\n'
    for ((i = 0; i < nexts; i++)); do printf 'tap Canvas/Steps/Next\n'; done
    if [[ -n "$keys" ]]; then
      printf 'tap Canvas/Steps/Step By Step\nwait 0.6\ntype %s\n' "$keys"
    fi
    printf 'wait 0.5\nshot %s\n' "$out/$name.png"
  } >"$work/$name.script"
  "$game" --headless --data-dir "$work/data-$name" --seed 1 --set "$work/$name/my-sums.txt" \
    --script "$work/$name.script" >/dev/null
}

shot steps-add "345 + 278 = 623" 3
shot steps-minus "802 - 457 = 345" 0 5
shot steps-multiply "12.5 x 34 = 425" 15
shot steps-divide "2573 ÷ 83 = 31" 5
shot steps-divide-step-by-step "2573 ÷ 83 = 31" 0 32494
