#!/bin/sh
# Bad input to the game is refused out loud: one "error: ..." line naming what is wrong, exit
# status 2, and no file left half-written. The driver's commands and the set given with --set
# alike; the last cases show a sound set choosing its own scene, and a script with no scene
# starting on the first one.
#   refusals.sh ZALVORIA WORK SETS_FOLDER
set -eu
game=$1 work=$2 sets=$3
rm -rf "$work"
mkdir -p "$work/data" "$work/a folder"
mkfifo "$work/pipe"
head -c 5000000 /dev/zero | tr '\0' '1' > "$work/big.txt"
division="$sets/divide/easy-set1.txt"
failures=0

# refuse EXPECTED-ERROR-TEXT SCRIPT-TEXT ARGS...: runs the game headless on a script and
# expects status 2 and exactly one line on the error stream, starting "error:" and holding
# the text.
refuse() {
    expected=$1 script=$2
    shift 2
    printf '%b' "$script" > "$work/script"
    status=0
    "$game" --headless --data-dir "$work/data" --script "$work/script" "$@" \
        >"$work/out" 2>"$work/err" </dev/null || status=$?
    err=$(cat "$work/err")
    if [ "$status" -ne 2 ] || [ "$(wc -l < "$work/err")" -ne 1 ] ||
        [ "${err#error: }" = "$err" ] || [ "${err#*"$expected"}" = "$err" ]; then
        printf 'FAIL %s\n  status %s, error stream:\n%s\n' "$expected" "$status" "$err" >&2
        failures=$((failures + 1))
    fi
}

refuse "no key is named 'Bogus'" 'scene practice-add\nkey Bogus\n'
refuse "wait needs a number of seconds from 0 to 86400, not 'inf'" 'wait inf\n'
refuse "wait needs a number of seconds from 0 to 86400, not 'nan'" 'wait nan\n'
refuse "wait needs a number of seconds from 0 to 86400, not '1e300'" 'wait 1e300\n'
refuse "the script $work/a folder is a folder" '' --script "$work/a folder"
refuse "shot /dev/full: cannot write /dev/full: No space left on device" \
    'scene practice-add\nshot /dev/full\n'
refuse "cannot write $work/no folder/shot.png" "scene practice-add\nshot $work/no folder/shot.png\n"
refuse "cannot read the question set $work/missing.txt: there is no such file" '' \
    --set "$work/missing.txt"
refuse "cannot read the question set $work/a folder: it is a folder" '' --set "$work/a folder"
refuse "cannot read the question set /dev/zero: it is not a regular file" '' --set /dev/zero
refuse "cannot read the question set $work/pipe: it is not a regular file" '' --set "$work/pipe"
refuse "cannot read the question set $work/big.txt: it is larger than 4 MB" '' \
    --set "$work/big.txt"
refuse "the question set $division is a division set; the addition practice cannot play it" '' \
    --set "$division" --scene practice-add

left=$(find "$work" -name '*.part-*' -o -name 'shot.png')
[ -z "$left" ] || { echo "FAIL half-written files left: $left" >&2; failures=$((failures + 1)); }

# A division set with no --scene opens the division practice: its long-division sign is drawn.
printf 'wait 2\nprint Canvas/Board/Expression Anchor/Expression/Operator/Division Sign\n' \
    > "$work/script"
"$game" --headless --data-dir "$work/data" --set "$division" --script "$work/script" \
    >/dev/null || { echo "FAIL the division set did not open the division practice" >&2;
                    failures=$((failures + 1)); }

# A script with neither --scene nor --set starts where the window does, on the first scene.
printf 'print Canvas/Title\n' > "$work/script"
first=$("$game" --headless --data-dir "$work/data" --script "$work/script" | grep -v '^log: ')
[ "$first" = 'Canvas/Title = Zalvoria' ] ||
    { echo "FAIL a script without --scene did not start on home: $first" >&2;
      failures=$((failures + 1)); }

# A second copy on a data folder in use is refused; the first goes on. The first copy is fed
# its script through a pipe that stays open, and has shown it started (a first line out)
# before the second is tried.
mkdir -p "$work/held"
mkfifo "$work/first-in" "$work/first-out"
"$game" --headless --data-dir "$work/held" --script - <"$work/first-in" >"$work/first-out" &
first_copy=$!
exec 4>"$work/first-in" 3<"$work/first-out"
read -r _ <&3
refuse "Zalvoria is already running on the data folder $work/held" '' --data-dir "$work/held"
printf 'print Canvas/Title\n' >&4
exec 4>&-
grep -q 'Canvas/Title = Zalvoria' <&3 ||
    { echo "FAIL the first copy did not go on" >&2; failures=$((failures + 1)); }
exec 3<&-
wait "$first_copy" || { echo "FAIL the first copy ended badly" >&2; failures=$((failures + 1)); }
# Once it has ended the folder is free again.
printf 'print Canvas/Title\n' > "$work/script"
"$game" --headless --data-dir "$work/held" --script "$work/script" >/dev/null ||
    { echo "FAIL the folder stayed locked" >&2; failures=$((failures + 1)); }

# With no display the window is refused in one line, before anything else is opened.
status=0
env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER "$game" --data-dir "$work/data" \
    >"$work/out" 2>"$work/err" </dev/null || status=$?
err=$(cat "$work/err")
if [ "$status" -ne 2 ] || [ "$(wc -l < "$work/err")" -ne 1 ] || [ "${err#error: }" = "$err" ]; then
    printf 'FAIL no display: status %s, error stream:\n%s\n' "$status" "$err" >&2
    failures=$((failures + 1))
fi

[ "$failures" -eq 0 ]
