#!/usr/bin/env bash
# Starts the game in a window. Without a display it says, in one line, how to run it headless,
# and ends well: nothing went wrong, there is only no screen to play on.
set -euo pipefail
cd "$(dirname "$0")/.."
bin=build/release/src/app
if [[ -z "${DISPLAY:-}" && -z "${WAYLAND_DISPLAY:-}" ]]; then
  echo "no display found: play headless with '$bin/zalvoria --headless --script FILE' (one command per line, see README)"
  exit 0
fi
server_pid=""
if [[ -x $bin/zalvoria-server ]]; then
  # The game's default leaderboard (http://127.0.0.1:8787), its database in the data folder.
  data="${XDG_DATA_HOME:-$HOME/.local/share}/zalvoria"
  mkdir -p "$data"
  said="$(mktemp)"
  "$bin/zalvoria-server" --port 8787 --db "$data/leaderboard.sqlite" >"$said" 2>&1 &
  server_pid=$!
  trap '[[ -n "$server_pid" ]] && kill "$server_pid" 2>/dev/null || true; rm -f "$said"' EXIT
  # Up to two seconds for it to take calls, so the game's first login finds it. If the port is
  # taken (a server already runs there) the game uses that one.
  for _ in $(seq 20); do
    grep -q '^listening on ' "$said" && break
    kill -0 "$server_pid" 2>/dev/null || break
    sleep 0.1
  done
fi
"$bin/zalvoria" "$@"
