#!/usr/bin/env bash
# Makes every shipped question set, assets/sets/<operation>/<difficulty>-set<N>.txt, from the
# config beside it. The configs carry fixed seeds, so the same sources give the same sets byte
# for byte; commit the .txt files with the configs. The sets of one operation are one climb,
# easy 1 to hard 4: each is made after the one before it, which it starts from (--after).
#   scripts/make-sets.sh               rewrites the sets in place
#   scripts/make-sets.sh --into DIR    writes DIR/<operation>/<difficulty>-set<N>.txt instead
#   scripts/make-sets.sh --check       makes every set in a temporary folder and compares it
#                                      byte for byte with the committed one; exit 1 on a change
# zalvoria-gen: $ZALVORIA_GEN when set (the build's make-sets target and test set it), otherwise
# the release build's, built first.
set -euo pipefail
cd "$(dirname "$0")/.."

mode=in-place
into=""
case "${1:-}" in
  "") ;;
  --into)
    [[ $# -eq 2 ]] || { echo "make-sets: --into needs a folder" >&2; exit 2; }
    mode=into
    into="$2"
    ;;
  --check)
    [[ $# -eq 1 ]] || { echo "make-sets: --check takes no value" >&2; exit 2; }
    mode=check
    into="$(mktemp -d "${TMPDIR:-/tmp}/zalvoria-sets.XXXXXX")"
    trap 'rm -rf "$into"' EXIT
    ;;
  *)
    echo "usage: scripts/make-sets.sh [--into DIR | --check]" >&2
    exit 2
    ;;
esac

gen="${ZALVORIA_GEN:-}"
if [[ -z "$gen" ]]; then
  cmake --preset release >/dev/null
  cmake --build build/release --target zalvoria-gen -j2 >/dev/null
  gen=build/release/src/app/zalvoria-gen
fi

climb=(easy-set1 easy-set2 easy-set3 intermediate-set1 intermediate-set2 intermediate-set3
       hard-set1 hard-set2 hard-set3 hard-set4)
shopt -s nullglob
configs=(assets/sets/*/*.json)
if [[ ${#configs[@]} -eq 0 ]]; then
  echo "make-sets: no configs under assets/sets/" >&2
  exit 1
fi
if [[ ${#configs[@]} -ne $((4 * ${#climb[@]})) ]]; then
  echo "make-sets: expected ${#climb[@]} configs for each of add, minus, multiply and divide," \
       "found ${#configs[@]}" >&2
  exit 1
fi

changed=0
for operation in add minus multiply divide; do
  before=()
  for name in "${climb[@]}"; do
    config="assets/sets/$operation/$name.json"
    committed="${config%.json}.txt"
    target="$committed"
    if [[ "$mode" != in-place ]]; then
      target="$into/${committed#assets/sets/}"
      mkdir -p "$(dirname "$target")"
    fi
    "$gen" --config "$config" "${before[@]}" --out "$target"
    before=(--after "$target")
    if [[ "$mode" == check ]] && ! cmp -s "$target" "$committed"; then
      echo "make-sets: $committed differs from what $config makes" >&2
      changed=$((changed + 1))
    fi
  done
done

if [[ "$mode" == check ]]; then
  if [[ $changed -ne 0 ]]; then
    echo "make-sets: $changed of ${#configs[@]} sets differ; run scripts/make-sets.sh and review" >&2
    exit 1
  fi
  echo "all ${#configs[@]} question sets match their configs"
else
  echo "made ${#configs[@]} question sets under ${into:-assets/sets}/"
fi
