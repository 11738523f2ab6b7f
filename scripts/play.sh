#!/usr/bin/env bash
# Starts the game in a window. Without a display it says, in one line, how to run it headless.
set -euo pipefail
cd "$(dirname "$0")/.."
bin=build/release/src/app
if [[ -z "${DISPLAY:-}" && -z "${WAYLAND_DISPLAY:-}" ]]; then
  echo "no display found: play headless with '$bin/zalvoria --headless --script FILE' (one command per line, see README)" >&2
  exit 1
fi
server_pid=""
if [[ -x $bin/zalvoria-server ]]; then
  data="${XDG_DATA_HOME:-$HOME/.local/share}/zalvoria"
  mkdir -p "$data"
  "$bin/zalvoria-server" --port 8787 --db "$data/leaderboard.sqlite" >/dev/null 2>&1 &
  server_pid=$!
  trap '[[ -n "$server_pid" ]] && kill "$server_pid" 2>/dev/null || true' EXIT
fi
"$bin/zalvoria" "$@"
