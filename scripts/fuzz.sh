#!/usr/bin/env bash
# Lets every fuzz target explore for a bounded time, one after another, from its saved inputs.
# New inputs gather in build/fuzz/explore/<name>/ (the saved corpus under tests/fuzz/corpus/ is
# left as it is; `scripts/fuzz.sh --keep` merges what is new into it, smallest first). An input
# that breaks a target is written to build/fuzz/found/<name>/; keep it under
# tests/fuzz/regressions/<name>/ once the fault is mended, so every `make test` replays it.
#   fuzz.sh [--keep] [NAME...]      FUZZ_SECONDS (default 60) per target
set -euo pipefail
cd "$(dirname "$0")/.."
keep=0
if [[ ${1:-} == --keep ]]; then
  keep=1
  shift
fi
seconds=${FUZZ_SECONDS:-60}
build=build/fuzz
mapfile -t names < <(if [[ $# -gt 0 ]]; then printf '%s\n' "$@"; else
  ls tests/fuzz/*_fuzz.cpp | sed 's|.*/||; s|_fuzz\.cpp$||'; fi)

# The files the targets write: on a memory file system when there is one, where a sync costs
# nothing, so the store's target is not held up by the disk.
scratch=$(mktemp -d "$( [[ -d /dev/shm ]] && echo /dev/shm || echo "${TMPDIR:-/tmp}")/zalvoria-fuzz-XXXXXX")
trap 'rm -rf "$scratch"' EXIT
export ZALVORIA_TEST_TMP=$scratch
export ZALVORIA_ASSETS=${ZALVORIA_ASSETS:-$(pwd)/assets}

failed=0
summary=()
for name in "${names[@]}"; do
  program=$build/tests/fuzz/fuzz_$name
  explore=$build/explore/$name
  found=$build/found/$name
  mkdir -p "$explore" "$found"
  log=$build/explore/$name.log
  echo "fuzz: $name for ${seconds}s"
  status=0
  inputs=("$explore" "tests/fuzz/corpus/$name")
  [[ -d tests/fuzz/regressions/$name ]] && inputs+=("tests/fuzz/regressions/$name")
  "$program" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
    -artifact_prefix="$found/" "${inputs[@]}" >"$log" 2>&1 || status=$?
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)
  if [[ $status -ne 0 ]]; then
    failed=1
    summary+=("$name: ${runs:-?} executions, FOUND A FAULT (see $log and $found/)")
  else
    summary+=("$name: ${runs:-?} executions, no fault")
  fi
  if [[ $keep -eq 1 && $status -eq 0 ]]; then
    mkdir -p "tests/fuzz/corpus/$name"
    # Only inputs that reach code none before reached, so the replay stays quick.
    "$program" -merge=1 -use_counters=0 "tests/fuzz/corpus/$name" "$explore" >>"$log" 2>&1
  fi
done
printf '%s\n' "${summary[@]}"
exit $failed
