#!/usr/bin/env bash
# Runs every benchmark program of the release build, then zalvoria-server beside Redis.
set -euo pipefail
cd "$(dirname "$0")/.."
shopt -s nullglob
for b in build/release/bench/*_bench build/release/bench/*/*_bench; do
  echo "== $(basename "$b")"
  "$b" --benchmark_min_time=0.2 "$@"
done
echo "== zalvoria-server beside Redis"
bench/server/compare-stores.sh
echo "== the browser build in Chromium"
if [[ -f build/web/index.html && -d tests/web/node_modules/playwright-core ]] &&
  build/release/src/app/zalvoria-server --help 2>&1 | grep -q -- '--web'; then
  node bench/web/bench.mjs --server build/release/src/app/zalvoria-server --web build/web
else
  echo "no browser build or server to serve it (make web; zalvoria-server --web): passed over"
fi
