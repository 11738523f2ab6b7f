#!/bin/sh
# The game runs from a copy of its build folder moved elsewhere: it finds the assets the build
# placed beside it, and no path of the source tree is written into the program.
#   app_moved_build.sh BUILD_APP_FOLDER SOURCE_FOLDER WORK_FOLDER
set -eu
app=$1 source=$2 work=$3
rm -rf "$work"
mkdir -p "$work"
cp -R "$app" "$work/moved"
if grep -q "$source/assets" "$work/moved/zalvoria"; then
    echo "the program holds the source tree's asset path $source/assets" >&2
    exit 1
fi
cd "$work"
./moved/zalvoria --shot shot.png --scene practice-divide --after 3 --data-dir data --seed 1
test -s shot.png || { echo "no shot was written" >&2; exit 1; }
# Without assets beside it (nor installed), it says what is missing and where it looked.
rm -rf moved/assets
if ./moved/zalvoria --shot none.png --scene practice-add --data-dir data 2>err.txt; then
    echo "the game started without its assets" >&2
    exit 1
fi
grep -q "moved/assets" err.txt || { echo "the error does not say where it looked:" >&2; cat err.txt >&2; exit 1; }
