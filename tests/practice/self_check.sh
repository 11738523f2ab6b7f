#!/bin/sh
# The checking tool over a set with one wrong line and one that cannot be played: a line for
# each and a summary, exit status 1, and nothing left in the player's folders or the
# temporary folder. With --data-dir the run keeps its place there.
#   self_check.sh ZALVORIA WORK SET
set -eu
game=$1 work=$2 set=$3
rm -rf "$work"
mkdir -p "$work/home" "$work/tmp"
fail() { printf '%s\n' "$*" >&2; exit 1; }

status=0
out=$(HOME="$work/home" XDG_DATA_HOME='' XDG_CACHE_HOME='' TMPDIR="$work/tmp" \
    "$game" --headless --autoplay-testing --seed 1 --set "$set") || status=$?
printf '%s\n' "$out"
expected="$set: Question 4 (slot 3): 4 + 4 = 9 but the numbers give 8
$set: Question 6 (slot 5): cannot be played: its answer -5 is below zero, and the keypad has no minus sign
$set: 6 questions, 2 wrong or unplayable"
[ "$out" = "$expected" ] || fail "expected:
$expected"
[ "$status" -eq 1 ] || fail "expected exit status 1, got $status"
left=$(find "$work/home" "$work/tmp" -mindepth 1)
[ -z "$left" ] || fail "the check left files behind: $left"

"$game" --headless --autoplay-testing --data-dir "$work/data" --set "$set" >/dev/null || true
[ -f "$work/data/prefs.sqlite" ] || fail "--data-dir was not used"
