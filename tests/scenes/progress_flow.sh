#!/bin/sh
# Plays the practice loop through the real game, headless, and compares what the screens show
# with the expected lines; then starts the game again on the same data and looks once more.
#   progress_flow.sh ZALVORIA ASSETS DATA_DIR SCRIPT_DIR
set -eu
game=$1 assets=$2 data=$3 here=$4
rm -rf "$data"
mkdir -p "$data"
answer() { head -n 1 "$assets/sets/$1/easy-set1.txt" | awk '{ print $NF }'; }
sed -e "s/@ADD@/$(answer add)/" -e "s/@DIVIDE@/$(answer divide)/" \
    "$here/progress_flow.script" >"$data/flow.script"
run() {
    "$game" --headless --assets "$assets" --data-dir "$data/game" --seed 1 --scene home \
        --script "$1" | grep -v '^log: '
}
run "$data/flow.script" >"$data/flow.out"
run "$here/progress_again.script" >>"$data/flow.out"
if ! diff -u "$here/progress_flow.expected" "$data/flow.out"; then
    echo "the screens did not show what was expected" >&2
    exit 1
fi
