#!/bin/sh
# The game keeps its data, cache, settings and state in four folders: under --data-dir DIR when
# given (so runs with folders of their own share nothing), else where the XDG variables say.
# The window's size an earlier release kept in the data folder moves to the settings, once.
#   settings_folders.sh GAME WORK
set -eu
game=$1 work=$2
rm -rf "$work"
mkdir -p "$work/mine" "$work/home"
failures=0
fail() { echo "FAIL $*" >&2; failures=$((failures + 1)); }

printf '480 852\n' > "$work/mine/window-size.txt"
printf 'expect moved %s/mine/window-size.txt to %s/mine/config/window-size.txt\n' "$work" "$work" |
    env HOME="$work/home" XDG_CONFIG_HOME="$work/xdg-config" XDG_STATE_HOME="$work/xdg-state" \
        "$game" --headless --data-dir "$work/mine" --script - >"$work/out" 2>&1 ||
    fail "the move was not said: $(cat "$work/out")"
[ "$(cat "$work/mine/config/window-size.txt" 2>/dev/null)" = "480 852" ] ||
    fail "the window size did not reach the settings folder"
[ ! -e "$work/mine/window-size.txt" ] || fail "the window size stayed in the data folder"
for folder in cache config state; do
    [ -d "$work/mine/$folder" ] || fail "no $folder folder under --data-dir"
done
if [ -e "$work/xdg-config" ] || [ -e "$work/xdg-state" ] || [ -n "$(ls -A "$work/home")" ]; then
    fail "a run with --data-dir wrote outside it"
fi

# Without --data-dir: the four XDG folders, or their places under HOME.
printf 'wait 0\n' | env HOME="$work/home" XDG_CONFIG_HOME="$work/xdg-config" \
    XDG_STATE_HOME="$work/xdg-state" XDG_DATA_HOME= XDG_CACHE_HOME= \
    "$game" --headless --script - >"$work/out" 2>&1 || fail "a run in HOME: $(cat "$work/out")"
for folder in xdg-config/zalvoria xdg-state/zalvoria home/.local/share/zalvoria \
    home/.cache/zalvoria; do
    [ -d "$work/$folder" ] || fail "no $folder"
done
[ -e "$work/home/.local/share/zalvoria/prefs.sqlite" ] || fail "the store is not in the data folder"

[ "$failures" -eq 0 ] || exit 1
echo "data, cache, settings and state each in their folder"
