#!/usr/bin/env bash
# Runs the teacher's page test in headless Chromium from a copy in the build folder, where
# playwright-core is installed from package-lock.json (npm ci) the first time and whenever the
# lock file changes.
#   run.sh SOURCE_DIR WORK_DIR SERVER_BINARY GAME_BINARY REPO_DIR
# Exit 77 (skipped) when Chromium is missing or playwright-core cannot be installed.
set -euo pipefail
source_dir="$1" work="$2" server="$3" game="$4" repo="$5"
mkdir -p "$work"
cp "$source_dir/package.json" "$source_dir/package-lock.json" "$source_dir/teacher_page_test.mjs" "$work/"
if [[ ! -x "${ZALVORIA_CHROMIUM:-/usr/bin/chromium}" ]]; then
  echo "skipped: no Chromium (Debian's chromium package)"
  exit 77
fi
if ! cmp -s "$work/package-lock.json" "$work/node_modules/.installed-lock" 2>/dev/null; then
  if ! (cd "$work" && npm ci --no-audit --no-fund --loglevel=error); then
    echo "skipped: playwright-core could not be installed"
    exit 77
  fi
  cp "$work/package-lock.json" "$work/node_modules/.installed-lock"
fi
cd "$work"
exec node teacher_page_test.mjs "$server" "$game" "$repo"
