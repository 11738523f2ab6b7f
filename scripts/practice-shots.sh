#!/usr/bin/env bash
# Remakes the practice screenshots under docs/shots/: one question of each operation, in columns
# and on one line, just answered correctly; a long hand-made line in both displays with a long
# answer typed; and the window on a 1440 x 900 laptop screen and, full screen, on a 1080 x 1920
# portrait tablet (under Xvfb, grabbed with ImageMagick's import). Needs the release build; the
# window shots need the Debian packages xvfb and imagemagick, the tablet's also openbox (SDL's
# full screen fills an X screen only under a window manager).
set -euo pipefail
cd "$(dirname "$0")/.."
game=$PWD/build/release/src/app/zalvoria
out=$PWD/docs/shots
work=$(mktemp -d)
xvfb_pid="" game_pid="" wm_pid=""
stop_window() {
  [[ -n "$game_pid" ]] && kill "$game_pid" 2>/dev/null
  [[ -n "$wm_pid" ]] && kill "$wm_pid" 2>/dev/null
  [[ -n "$xvfb_pid" ]] && kill "$xvfb_pid" 2>/dev/null
  if [[ -n "$xvfb_pid" ]]; then wait "$xvfb_pid" 2>/dev/null || true; fi
  game_pid="" wm_pid="" xvfb_pid=""
}
trap 'stop_window; rm -rf "$work"' EXIT

# shot NAME LINE TYPED [FLAGS...]: the practice on a one-line set, LINE's question drawn, TYPED
# typed and checked (no check when TYPED is not the answer), shot before the reward rises.
shot() {
  local name=$1 line=$2 typed=$3
  shift 3
  mkdir -p "$work/$name"
  printf '%s\n' "$line" >"$work/$name/my-sums.txt"
  local check=""
  [[ "${line##*= }" == "$typed" ]] && check="key Return"
  printf 'wait 9\ntype %s\n%s\nwait 0.4\nshot %s\n' "$typed" "$check" "$out/$name.png" \
    >"$work/$name.script"
  "$game" --headless --data-dir "$work/data-$name" --seed 1 --set "$work/$name/my-sums.txt" "$@" \
    --script "$work/$name.script" >/dev/null
}

for display in column one-line; do
  flags=()
  [[ $display == one-line ]] && flags=(--one-line)
  shot "practice-add-$display" "345 + 278 = 623" 623 "${flags[@]}"
  shot "practice-minus-$display" "802 - 457 = 345" 345 "${flags[@]}"
  shot "practice-multiply-$display" "12.5 x 34 = 425" 425 "${flags[@]}"
  shot "practice-divide-$display" "2573 ÷ 83 = 31" 31 "${flags[@]}"
  shot "practice-long-$display" "1 + 2 + 3 + 4 + 5 + 6 + 7 + 8 + 9 + 10 + 11 + 12 = 78" \
    12345678901234567890 "${flags[@]}"
done

Xvfb -displayfd 3 -screen 0 1440x900x24 -nolisten tcp 3>"$work/display" >/dev/null 2>&1 &
xvfb_pid=$!
for _ in $(seq 50); do
  [[ -s "$work/display" ]] && break
  sleep 0.1
done
display=:$(cat "$work/display")
mkdir -p "$work/window"
printf '36 x 24 = 864\n' >"$work/window/my-sums.txt"
DISPLAY=$display SDL_AUDIODRIVER=dummy "$game" --data-dir "$work/data-window" \
  --set "$work/window/my-sums.txt" >/dev/null 2>&1 &
game_pid=$!
sleep 4  # the window opens and draws the question
DISPLAY=$display import -window root "$out/window-laptop.png"

# The same question on a portrait tablet: the fitted window would take half the screen's height,
# so the game opens full screen.
stop_window
Xvfb -displayfd 3 -screen 0 1080x1920x24 -nolisten tcp 3>"$work/display-tablet" >/dev/null 2>&1 &
xvfb_pid=$!
for _ in $(seq 50); do
  [[ -s "$work/display-tablet" ]] && break
  sleep 0.1
done
display=:$(cat "$work/display-tablet")
DISPLAY=$display openbox >/dev/null 2>&1 &
wm_pid=$!
sleep 1  # the window manager takes the screen
DISPLAY=$display SDL_AUDIODRIVER=dummy "$game" --data-dir "$work/data-tablet" \
  --set "$work/window/my-sums.txt" >/dev/null 2>&1 &
game_pid=$!
sleep 4
DISPLAY=$display import -window root "$out/window-tablet.png"
