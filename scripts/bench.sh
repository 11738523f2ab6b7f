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
