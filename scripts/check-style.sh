#!/usr/bin/env bash
# The house style, as `make test` checks it: every C++ file formatted by the repository's
# .clang-format, and the agreed clang-tidy checks (.clang-tidy) clean over the whole tree.
# clang-tidy reads the release build's compile commands; it runs on every file each time (the
# same answer on every machine), several files at once.
#   check-style.sh [BUILD_DIR]   (default build/release)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build/release}
jobs=${JOBS:-4}

mapfile -t files < <(git ls-files '*.h' '*.cpp' | grep -E '^(src|tests|bench|samples)/')

echo "style: clang-format over ${#files[@]} files"
if ! clang-format --dry-run --Werror "${files[@]}"; then
  echo "style: run 'make format' and look at the change" >&2
  exit 1
fi

if [[ ! -f "$build/compile_commands.json" ]]; then
  echo "style: no $build/compile_commands.json; configure the build first" >&2
  exit 1
fi
echo "style: clang-tidy over the build's sources ($jobs at once)"
root=$(pwd)
if ! run-clang-tidy -p "$build" -j "$jobs" -quiet "$root/(src|tests|bench|samples)/" \
    >"$build/clang-tidy.log" 2>&1; then
  grep -E "(warning|error):" "$build/clang-tidy.log" | sort -u >&2 || true
  echo "style: clang-tidy found the above (full output in $build/clang-tidy.log)" >&2
  exit 1
fi
echo "style: clean"
