#!/usr/bin/env bash
# `make play-web`: serves the browser build and the leaderboard from one zalvoria-server, which
# prints the address to open. On this machine http://127.0.0.1:PORT/ is a secure context (the
# page installs and plays offline); other devices need https (--tls-cert, --tls-key: see the
# classroom guide) for that, and play online over plain http.
#
#   ZALVORIA_WEB_HOST (default 127.0.0.1; 0.0.0.0 for a classroom), ZALVORIA_WEB_PORT (8787)
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
bin="$root/build/release/src/app"
host="${ZALVORIA_WEB_HOST:-127.0.0.1}"
port="${ZALVORIA_WEB_PORT:-8787}"
if ! "$bin/zalvoria-server" --help 2>&1 | grep -q -- '--web'; then
  echo "this zalvoria-server cannot serve the browser build (no --web)" >&2
  exit 1
fi
data="${XDG_DATA_HOME:-$HOME/.local/share}/zalvoria"
mkdir -p "$data"
echo "Ctrl-C stops the server; open the address it gives for the web build:"
exec "$bin/zalvoria-server" --host "$host" --port "$port" --db "$data/leaderboard.sqlite" \
  --web "$root/build/web"
