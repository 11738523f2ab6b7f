# Sourced by the browser build's scripts: sets up Debian's emscripten to run from a fresh clone.
#
# - Its optimizer loads acorn as a Node module; Debian installs that outside Node's own path.
# - Its cache under /usr/share/emscripten is frozen and holds every system library we link
#   (we use no "ports", which would download), so it is used in place and nothing is copied.
#   EM_CACHE may still name a writable copy, where a later emscripten needs one; then
#   EM_FROZEN_CACHE must be empty, since any text (even "0") counts as true.
acorn_js=$(dpkg -L node-acorn 2>/dev/null | grep -m1 '/acorn/package.json$' || true)
if [[ -z "$acorn_js" ]]; then
  echo "node-acorn is not installed (scripts/setup-deps.sh --web installs it)" >&2
  return 1
fi
export NODE_PATH="$(dirname "$(dirname "$acorn_js")")${NODE_PATH:+:$NODE_PATH}"
if [[ -n "${EM_CACHE:-}" ]]; then
  export EM_FROZEN_CACHE=
fi
if ! command -v emcc >/dev/null 2>&1; then
  echo "emcc is not installed (scripts/setup-deps.sh --web installs it)" >&2
  return 1
fi
