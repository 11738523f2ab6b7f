#!/bin/sh
# The checking tool over every shipped set: one summary line each, every line right.
#   shipped_sets_check.sh ZALVORIA SETS_FOLDER WORK
set -eu
game=$1 sets=$2 work=$3
rm -rf "$work"
mkdir -p "$work"
count=0
for set in "$sets"/*/*.txt; do
    status=0
    out=$(TMPDIR="$work" "$game" --headless --autoplay-testing --set "$set") || status=$?
    printf '%s\n' "$out"
    case "$out" in
        "$set: "*" questions, all right") ;;
        *) echo "$set: expected one summary line, all right" >&2; exit 1 ;;
    esac
    [ "$status" -eq 0 ] || { echo "$set: exit status $status" >&2; exit 1; }
    count=$((count + 1))
done
[ "$count" -eq 40 ] || { echo "expected 40 shipped sets, found $count" >&2; exit 1; }
