#!/usr/bin/env bash
# zalvoria-server beside Redis in one run on this machine. Starts, on loopback and pinned to the
# same two cores: a redis-server that syncs every write (appendfsync always) and one that keeps
# nothing, each holding the players as a plain board and a hash of names; a zalvoria-server over
# SQLite; and one over a third, syncing redis-server of its own. Seeds each with the same players
# through its bulk path, then drives them all with store_load from the other cores, in
# interleaved rounds. Then it restarts the SQLite server and times how long it takes to answer,
# and opens and closes a flood of connections on each zalvoria-server, with its memory before
# and after. Everything it started is stopped when it ends.
#
#   bench/server/compare-stores.sh [--players N] [--rounds N] [--seconds S] [--call CALL]...
#   ZALVORIA_BENCH_CORES=0,1 ZALVORIA_BENCH_LOAD_CORES=2-7 bench/server/compare-stores.sh
#
# --players (default 100000), --rounds (5) and --seconds per run (4); --call update, around or
# top100, more than once (default all three). Other flags go to store_load (--connections,
# --threads, --window).
set -euo pipefail
cd "$(dirname "$0")/../.."
build=build/release
load=$build/bench/server/store_load
seed=$build/bench/server/store_seed
server=$build/src/app/zalvoria-server
cores=${ZALVORIA_BENCH_CORES:-0,1}
last=$(($(nproc) - 1))
if [[ $last -ge 3 ]]; then
  load_cores=${ZALVORIA_BENCH_LOAD_CORES:-2-$last}
else
  load_cores=${ZALVORIA_BENCH_LOAD_CORES:-0-$last}
fi
players=100000
rounds=5
seconds=4
flood=4000
load_flags=()
while [[ $# -gt 0 ]]; do
  case $1 in
    --players) players=$2; shift 2 ;;
    --rounds) rounds=$2; shift 2 ;;
    --seconds) seconds=$2; shift 2 ;;
    --flood) flood=$2; shift 2 ;;
    *) load_flags+=("$1" "$2"); shift 2 ;;
  esac
done
command -v redis-server >/dev/null || { echo "redis-server is not installed (scripts/setup-deps.sh)"; exit 1; }

work=$(mktemp -d)
started=()
cleanup() {
  for pid in "${started[@]}"; do kill "$pid" 2>/dev/null || true; done
  for pid in "${started[@]}"; do wait "$pid" 2>/dev/null || true; done
  rm -rf "$work"
}
trap cleanup EXIT

rss_mib() { awk '/^VmRSS:/ { printf "%.1f", $2 / 1024 }' "/proc/$1/status"; }

# Starts a redis-server on a free port, pinned; sets $port and $pid.
start_redis() {
  local dir=$work/$1
  shift
  mkdir -p "$dir"
  port=$("$seed" --free-port)
  # No rewrite of the append-only file of its own accord: one that starts during a run forks
  # the whole store and slows it for seconds. The script rewrites it once, after the seeding.
  taskset -c "$cores" redis-server --port "$port" --bind 127.0.0.1 --dir "$dir" --save "" \
    --auto-aof-rewrite-percentage 0 --loglevel warning "$@" >/dev/null &
  pid=$!
  started+=("$pid")
  for _ in $(seq 100); do
    [[ "$(redis-cli -p "$port" ping 2>/dev/null)" == PONG ]] && return 0
    sleep 0.05
  done
  echo "redis-server did not start" >&2
  exit 1
}

# Starts a zalvoria-server, pinned, with the given store flags; sets $port, $pid and
# $start_seconds (from its start to its "listening" line, when it answers).
start_server() {
  local out=$work/server-$RANDOM.out
  mkfifo "$out"
  local began
  began=$(date +%s.%N)
  taskset -c "$cores" "$server" --port 0 --player-limit 0 --address-limit 0 --account-limit 0 \
    --max-connections-per-address 0 --max-connections $((flood + 1000)) "$@" >"$out" &
  pid=$!
  started+=("$pid")
  local line
  read -r line <"$out"
  start_seconds=$(awk -v a="$began" -v b="$(date +%s.%N)" 'BEGIN { printf "%.2f", b - a }')
  port=${line##*:}
}

start_redis always --appendonly yes --appendfsync always
always_port=$port always_pid=$pid
start_redis memory --appendonly no
memory_port=$port memory_pid=$pid
start_redis store --appendonly yes --appendfsync always
store_port=$port store_pid=$pid

echo "seeding $players players into each store"
"$seed" --sqlite "$work/board.sqlite" "$players"
"$seed" --zalvoria-redis "redis://127.0.0.1:$store_port" "$players"
"$seed" --redis "redis://127.0.0.1:$always_port" "$players"
"$seed" --redis "redis://127.0.0.1:$memory_port" "$players"
# The syncing Redis instances start the runs from a rewritten log, as after a restart.
for port in "$always_port" "$store_port"; do
  redis-cli -p "$port" bgrewriteaof >/dev/null
  while redis-cli -p "$port" info persistence | grep -Eq '^aof_rewrite_(in_progress|scheduled):1'; do
    sleep 0.2
  done
done

start_server --db "$work/board.sqlite"
sqlite_port=$port sqlite_pid=$pid
start_server --store "redis://127.0.0.1:$store_port"
redis_server_port=$port redis_server_pid=$pid

echo "servers on cores $cores, load on cores $load_cores, $(nproc) cores, load average $(cut -d' ' -f1-3 /proc/loadavg)"
taskset -c "$load_cores" "$load" --players "$players" --rounds "$rounds" --seconds "$seconds" \
  --target "sqlite-server=http:$sqlite_port:$sqlite_pid" \
  --target "redis-server=http:$redis_server_port:$redis_server_pid:$store_pid" \
  --target "redis-always=redis:$always_port:$always_pid" \
  --target "redis-memory=redis:$memory_port:$memory_pid" "${load_flags[@]}"

echo
echo "memory with $players players (MiB resident): sqlite-server $(rss_mib "$sqlite_pid")," \
  "redis-server $(rss_mib "$redis_server_pid") + its Redis $(rss_mib "$store_pid")," \
  "redis-memory (board and names alone) $(rss_mib "$memory_pid")"

# A restart of the SQLite server: from its start to its first answer.
kill "$sqlite_pid"
wait "$sqlite_pid" 2>/dev/null || true
start_server --db "$work/board.sqlite"
sqlite_pid=$pid sqlite_port=$port
echo "sqlite-server restarted with $players players: answering after ${start_seconds} s"

for target in "sqlite-server:$sqlite_port:$sqlite_pid" "redis-server:$redis_server_port:$redis_server_pid"; do
  IFS=: read -r name port pid <<<"$target"
  before=$(rss_mib "$pid")
  taskset -c "$load_cores" "$load" --flood "$port" "$flood"
  during=$(rss_mib "$pid")
  sleep 2
  echo "$name, $flood connections opened and closed: $before MiB before, $during MiB" \
    "as they closed, $(rss_mib "$pid") MiB 2 s later"
done
