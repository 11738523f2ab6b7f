#!/usr/bin/env bash
# Regenerates every shipped question set, assets/sets/<operation>/<difficulty>-set<N>.txt, from
# the config beside it. The configs carry fixed seeds, so the same sources give the same sets
# byte for byte; commit the .txt files with the configs.
#   scripts/make-sets.sh                 builds zalvoria-gen (release preset), then generates
#   ZALVORIA_GEN=path scripts/make-sets.sh   uses that zalvoria-gen as it is
set -euo pipefail
cd "$(dirname "$0")/.."

gen="${ZALVORIA_GEN:-}"
if [[ -z "$gen" ]]; then
  cmake --preset release >/dev/null
  cmake --build build/release --target zalvoria-gen -j2 >/dev/null
  gen=build/release/src/app/zalvoria-gen
fi

shopt -s nullglob
count=0
for config in assets/sets/*/*.json; do
  "$gen" --config "$config" --out "${config%.json}.txt"
  count=$((count + 1))
done
echo "made $count question sets under assets/sets/"
