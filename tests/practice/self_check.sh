#!/bin/sh
# Runs the game headless in its self-checking mode over a set with one wrong line and checks
# that it solved every line before that one, stopped there and kept the place.
#   self_check.sh ZALVORIA DATA_DIR SET SCRIPT
set -eu
game=$1 data=$2 set=$3 script=$4
rm -rf "$data"
out=$("$game" --headless --autoplay-testing --data-dir "$data" --seed 1 --scene practice-add \
    --set "$set" --script "$script")
printf '%s\n' "$out"
solved=$(printf '%s\n' "$out" | grep -c '^log: correct answer$' || true)
if [ "$solved" -ne 4 ]; then
    echo "expected 4 correct verdicts (three good lines and the wrong one), got $solved" >&2
    exit 1
fi
printf '%s\n' "$out" | grep -qx 'Canvas/Header/Question Label = Question 4' ||
    { echo "the run did not stay on question 4" >&2; exit 1; }
# The set keeps its place under keys of its own: started again, it opens on question 4.
again=$(printf 'print Canvas/Header/Question Label\n' | "$game" --headless --data-dir "$data" \
    --seed 1 --scene practice-add --set "$set" --script -)
printf '%s\n' "$again" | grep -qx 'Canvas/Header/Question Label = Question 4' ||
    { echo "the place was not kept" >&2; exit 1; }
