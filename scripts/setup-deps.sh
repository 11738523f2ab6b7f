#!/usr/bin/env bash
# Installs the Debian packages the build needs, only those missing; with --tests also what the
# checks of the Debian packages use (lintian, the validators of the menu entry, the metainfo
# and the service).
# Runs apt-get as root, or through sudo; prints one line and stops if neither works.
set -euo pipefail

packages=(
  cmake make g++ pkg-config
  libsdl2-dev libsdl2-ttf-dev libsdl2-mixer-dev libsdl2-image-dev
  libbox2d-dev libsqlite3-dev libcurl4-openssl-dev libfribidi-dev
  nlohmann-json3-dev libssl-dev
  libboost1.81-dev libicu-dev libhiredis-dev redis-server
  libgtest-dev libgmock-dev libbenchmark-dev
  fonts-dejavu-core ca-certificates curl
  xvfb libx11-dev libxext-dev libxtst-dev
  clang-format clang-tidy
  clang libclang-rt-dev
  librsvg2-bin dpkg-dev file gettext fonts-noto-cjk fonttools
  libespeak-ng-dev espeak-ng-data fonts-sil-andika fonts-opendyslexic sox
)
if [[ ${1:-} == --tests ]]; then
  packages+=(lintian desktop-file-utils appstream systemd)
fi
# `setup-deps.sh --web` adds what the browser build and its test need: the wasm compiler, the
# parser its optimizer loads, Tcl to make SQLite's single source, zopfli to compress the
# page's files, and the browser (dpkg-source, which unpacks the source packages, is above).
if [[ ${1:-} == --web ]]; then
  packages+=(emscripten node-acorn tcl zopfli chromium)
fi

missing=()
for p in "${packages[@]}"; do
  status=$(dpkg-query -W -f='${Status}' "$p" 2>/dev/null || true)
  [[ "$status" == "install ok installed" ]] || missing+=("$p")
done
[[ ${#missing[@]} -eq 0 ]] && exit 0

echo "installing: ${missing[*]}"
if [[ $(id -u) -eq 0 ]]; then
  as_root=()
elif command -v sudo >/dev/null 2>&1; then
  as_root=(sudo)
else
  echo "missing packages (${missing[*]}); run this as root or install sudo" >&2
  exit 1
fi
export DEBIAN_FRONTEND=noninteractive
if ! "${as_root[@]}" apt-get install -y -q "${missing[@]}"; then
  "${as_root[@]}" apt-get update -q
  "${as_root[@]}" apt-get install -y -q "${missing[@]}"
fi
