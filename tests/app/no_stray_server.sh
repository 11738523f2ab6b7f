#!/bin/sh
# Every test that runs the game program, run again in a network namespace of its own where
# 127.0.0.1:8787 (the usual local server's place) is a decoy that notes each connection: no
# test may reach a server it did not start itself. Skipped (status 77) where no namespace can
# be made (unshare -n needs root).
#   no_stray_server.sh DECOY COMMANDS WORK
# COMMANDS holds a line per test: its name, then its command, each word quoted for sh.
set -eu
decoy=$1 commands=$2 work=$3
if [ "${ZALVORIA_IN_OWN_NETWORK:-}" != 1 ]; then
    if ! unshare -n true 2>/dev/null; then
        echo "skipped: no network namespace of its own can be made here (unshare -n)"
        exit 77
    fi
    ZALVORIA_IN_OWN_NETWORK=1 exec unshare -n sh "$0" "$@"
fi
rm -rf "$work"
mkdir -p "$work"
mkfifo "$work/ready"
"$decoy" 8787 "$work/connections" >"$work/ready" &
decoy_pid=$!
trap 'kill "$decoy_pid" 2>/dev/null || true' EXIT
read -r started <"$work/ready"
[ "$started" = ready ] || { echo "the decoy did not start" >&2; exit 1; }

failures=0
while IFS= read -r line; do
    name=${line%% *}
    command=${line#* }
    status=0
    eval "$command" >"$work/$name.out" 2>&1 </dev/null || status=$?
    if [ "$status" -ne 0 ]; then
        echo "FAIL $name ended with status $status without a network:" >&2
        tail -n 20 "$work/$name.out" >&2
        failures=$((failures + 1))
    fi
    if [ -s "$work/connections" ]; then
        echo "FAIL $name reached 127.0.0.1:8787:" >&2
        cat "$work/connections" >&2
        : >"$work/connections"
        failures=$((failures + 1))
    fi
done <"$commands"
[ "$failures" -eq 0 ]
