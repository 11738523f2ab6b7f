#!/usr/bin/env bash
# zalvoria-server beside Redis in one run on this machine: starts a redis-server that syncs
# every write (appendfsync always) and one that keeps nothing, a zalvoria-server over SQLite and
# one over the syncing Redis, all on loopback and pinned to the same two cores, seeds each with
# the same 100,000 players, and drives them all with store_comparison_bench from the other
# cores. Everything it started is stopped when it ends. Arguments go to the benchmark program.
#
#   bench/server/compare-stores.sh [--benchmark_filter=around]
#   ZALVORIA_BENCH_CORES=0,1 ZALVORIA_BENCH_LOAD_CORES=2-7 bench/server/compare-stores.sh
set -euo pipefail
cd "$(dirname "$0")/../.."
build=build/release
bench=$build/bench/server/store_comparison_bench
server=$build/src/app/zalvoria-server
cores=${ZALVORIA_BENCH_CORES:-0,1}
last=$(($(nproc) - 1))
if [[ $last -ge 3 ]]; then
  load_cores=${ZALVORIA_BENCH_LOAD_CORES:-2-$last}
else
  load_cores=${ZALVORIA_BENCH_LOAD_CORES:-0-$last}
fi
command -v redis-server >/dev/null || { echo "redis-server is not installed (scripts/setup-deps.sh)"; exit 1; }

work=$(mktemp -d)
started=()
cleanup() {
  for pid in "${started[@]}"; do kill "$pid" 2>/dev/null || true; done
  for pid in "${started[@]}"; do wait "$pid" 2>/dev/null || true; done
  rm -rf "$work"
}
trap cleanup EXIT

# Starts a redis-server on a free port, pinned; sets $port and $pid.
start_redis() {
  local dir=$work/$1
  shift
  mkdir -p "$dir"
  port=$("$bench" --free-port)
  taskset -c "$cores" redis-server --port "$port" --bind 127.0.0.1 --dir "$dir" --save "" \
    --loglevel warning "$@" >/dev/null &
  pid=$!
  started+=("$pid")
  for _ in $(seq 100); do
    [[ "$(redis-cli -p "$port" ping 2>/dev/null)" == PONG ]] && return 0
    sleep 0.05
  done
  echo "redis-server did not start" >&2
  exit 1
}

# Starts a zalvoria-server, pinned, with the given store flags; sets $port and $pid.
start_server() {
  local out=$work/server-$RANDOM.out
  mkfifo "$out"
  taskset -c "$cores" "$server" --port 0 --player-limit 0 --address-limit 0 --account-limit 0 \
    --max-connections-per-address 0 "$@" >"$out" &
  pid=$!
  started+=("$pid")
  local line
  read -r line <"$out"
  port=${line##*:}
}

start_redis always --appendonly yes --appendfsync always
always_port=$port always_pid=$pid
start_redis memory --appendonly no
memory_port=$port memory_pid=$pid

echo "seeding 100,000 players into each store"
"$bench" --seed-sqlite "$work/board.sqlite"
"$bench" --seed-zalvoria-redis "redis://127.0.0.1:$always_port/1"
"$bench" --seed-redis "redis://127.0.0.1:$always_port/0"
"$bench" --seed-redis "redis://127.0.0.1:$memory_port/0"

start_server --db "$work/board.sqlite"
sqlite_port=$port sqlite_pid=$pid
start_server --store "redis://127.0.0.1:$always_port/1"
redis_server_port=$port redis_server_pid=$pid

export ZALVORIA_BENCH_TARGETS="sqlite-server=$sqlite_port:$sqlite_pid
  redis-server=$redis_server_port:$redis_server_pid:$always_pid
  redis-always=$always_port:$always_pid redis-memory=$memory_port:$memory_pid"
echo "servers on cores $cores, load on cores $load_cores"
taskset -c "$load_cores" "$bench" "$@"
