#!/usr/bin/env bash
# Builds the C libraries the browser build links, for wasm, from Debian's own source packages:
# SDL2, freetype, SDL2_ttf, SDL2_image (its own SVG reader), SDL2_mixer (no codecs: the game
# makes its sounds), Box2D, SQLite and FriBidi, into build/web-libs/prefix.
#
# The sources come through a private source list made from this machine's apt sources (the
# same archives, deb-src for deb), in private apt folders: no system file is written, and apt
# checks every file against the archive's signed index. The prefix is kept between runs and
# made again only when the list below or this script changes (the stamp file holds both, and
# the versions that were built).
set -euo pipefail

root=$(cd "$(dirname "$0")/../.." && pwd)
out="${ZALVORIA_WEB_LIBS:-$root/build/web-libs}"
prefix="$out/prefix"
jobs="${JOBS:-4}"

# Source package names, in build order.
packages=(libsdl2 freetype libsdl2-ttf libsdl2-image libsdl2-mixer box2d sqlite3 fribidi)

# shellcheck source=scripts/web/emscripten-env.sh
source "$root/scripts/web/emscripten-env.sh"

key="$(printf '%s\n' "${packages[@]}" | cat - "$0" | sha256sum | cut -d' ' -f1)"
stamp="$out/stamp"
if [[ -f "$stamp" && "$(head -n1 "$stamp")" == "$key" && -d "$prefix/lib" ]]; then
  exit 0
fi

echo "building the wasm libraries into $prefix (once per clone)"
rm -rf "$out"
mkdir -p "$out/apt/lists/partial" "$out/apt/cache/archives/partial" "$out/src" "$prefix"
"$root/scripts/web/deb-src-list.sh" >"$out/apt/sources.list"
if [[ ! -s "$out/apt/sources.list" ]]; then
  echo "no deb archive found in /etc/apt to take the sources from" >&2
  exit 1
fi
apt_options=(
  -q
  -o "Dir::Etc::SourceList=$out/apt/sources.list"
  -o Dir::Etc::SourceParts=/dev/null
  -o "Dir::State::Lists=$out/apt/lists"
  -o "Dir::Cache=$out/apt/cache"
  -o Dir::Cache::pkgcache=
  -o Dir::Cache::srcpkgcache=
  -o APT::Sandbox::User=root
)
apt-get "${apt_options[@]}" update >"$out/apt/update.log"
(cd "$out/src" && apt-get "${apt_options[@]}" source --download-only "${packages[@]}" \
  >"$out/apt/source.log")

versions=()
for p in "${packages[@]}"; do
  dsc=$(ls "$out/src/${p}_"*.dsc)
  version=$(sed -n 's/^Version: //p' "$dsc")
  versions+=("$p $version")
  # apt has checked every file against the archive's signed index; the maintainers' own
  # signatures on the .dsc cannot be checked without their keys, which dpkg-source says.
  (cd "$out/src" && dpkg-source -x "$dsc" "$p" >/dev/null 2>>"$out/apt/unpack.log")
done

common=(
  -DCMAKE_BUILD_TYPE=Release
  "-DCMAKE_INSTALL_PREFIX=$prefix"
  "-DCMAKE_PREFIX_PATH=$prefix"
  "-DCMAKE_FIND_ROOT_PATH=$prefix"
  -DBUILD_SHARED_LIBS=OFF
  -DCMAKE_POSITION_INDEPENDENT_CODE=OFF
  "-DCMAKE_C_FLAGS=-O2"
  "-DCMAKE_CXX_FLAGS=-O2"
)
cmake_build() {
  local name="$1"
  shift
  emcmake cmake -S "$out/src/$name" -B "$out/build/$name" "${common[@]}" "$@" \
    >"$out/build-$name.log" 2>&1 || { tail -30 "$out/build-$name.log" >&2; exit 1; }
  cmake --build "$out/build/$name" -j "$jobs" >>"$out/build-$name.log" 2>&1 &&
    cmake --install "$out/build/$name" >>"$out/build-$name.log" 2>&1 ||
    { tail -30 "$out/build-$name.log" >&2; exit 1; }
}

# One thread: a threaded wasm needs cross-origin isolation, and the game has none to spare.
cmake_build libsdl2 -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL_THREADS=OFF \
  -DSDL2_DISABLE_SDL2MAIN=ON
cmake_build freetype -DFT_DISABLE_ZLIB=ON -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON \
  -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON
cmake_build libsdl2-ttf -DSDL2TTF_VENDORED=OFF -DSDL2TTF_HARFBUZZ=OFF -DSDL2TTF_SAMPLES=OFF
image_off=()
for format in AVIF BMP GIF JPG JXL LBM PCX PNM QOI TGA TIF WEBP XCF XPM XV; do
  image_off+=("-DSDL2IMAGE_$format=OFF")
done
cmake_build libsdl2-image -DSDL2IMAGE_VENDORED=OFF -DSDL2IMAGE_DEPS_SHARED=OFF \
  -DSDL2IMAGE_SAMPLES=OFF -DSDL2IMAGE_BACKEND_STB=ON -DSDL2IMAGE_PNG=ON -DSDL2IMAGE_SVG=ON \
  "${image_off[@]}"
mixer_off=()
for codec in CMD FLAC GME MOD MIDI MP3 OPUS VORBIS WAVPACK; do
  mixer_off+=("-DSDL2MIXER_$codec=OFF")
done
cmake_build libsdl2-mixer -DSDL2MIXER_VENDORED=OFF -DSDL2MIXER_DEPS_SHARED=OFF \
  -DSDL2MIXER_SAMPLES=OFF -DSDL2MIXER_WAVE=ON "${mixer_off[@]}"
cmake_build box2d -DBOX2D_BUILD_UNIT_TESTS=OFF -DBOX2D_BUILD_TESTBED=OFF -DBOX2D_BUILD_DOCS=OFF

# SQLite's single source file is made by its own tools on this machine (Tcl), then compiled
# for wasm with the options a one-thread game wants.
sqlite="$out/src/sqlite3"
mkdir -p "$out/build/sqlite3"
(cd "$out/build/sqlite3" && "$sqlite/configure" --disable-tcl >/dev/null 2>&1 &&
  make -j "$jobs" sqlite3.c >"$out/build-sqlite3.log" 2>&1) ||
  { tail -30 "$out/build-sqlite3.log" >&2; exit 1; }
emcc -O2 -c "$out/build/sqlite3/sqlite3.c" -o "$out/build/sqlite3/sqlite3.o" \
  -DSQLITE_THREADSAFE=0 -DSQLITE_OMIT_LOAD_EXTENSION -DSQLITE_DEFAULT_MEMSTATUS=0 \
  -DSQLITE_DQS=0 -DSQLITE_OMIT_DEPRECATED
emar rcs "$prefix/lib/libsqlite3.a" "$out/build/sqlite3/sqlite3.o"
cp "$out/build/sqlite3/sqlite3.h" "$prefix/include/"

# FriBidi's sources carry their Unicode tables ready made, so its library is compiled here
# directly, with the two configuration headers its own build would write.
fribidi="$out/src/fribidi"
mkdir -p "$out/build/fribidi" "$prefix/include/fribidi"
fribidi_version=$(sed -n "s/^project('fribidi', 'c', version: '\([0-9.]*\)'.*/\1/p" "$fribidi/meson.build")
IFS=. read -r fribidi_major fribidi_minor fribidi_micro <<<"$fribidi_version"
sed -e "s/@PACKAGE@/fribidi/" -e "s/@PACKAGE_NAME@/GNU FriBidi/" -e "s/@PACKAGE_BUGREPORT@//" \
  -e "s/@FRIBIDI_VERSION@/$fribidi_version/" -e "s/@FRIBIDI_MAJOR_VERSION@/$fribidi_major/" \
  -e "s/@FRIBIDI_MINOR_VERSION@/$fribidi_minor/" -e "s/@FRIBIDI_MICRO_VERSION@/$fribidi_micro/" \
  -e "s/@FRIBIDI_INTERFACE_VERSION@/0/" -e "s/@SIZEOF_INT@/4/" \
  -e "s/@FRIBIDI_MSVC_BUILD_PLACEHOLDER@//" \
  "$fribidi/lib/fribidi-config.h.in" >"$prefix/include/fribidi/fribidi-config.h"
printf '#define %s 1\n' HAVE_STDLIB_H HAVE_STRING_H HAVE_MEMSET HAVE_MEMMOVE HAVE_STRINGIZE \
  STDC_HEADERS >"$out/build/fribidi/config.h"
fribidi_objects=()
for source in "$fribidi"/lib/fribidi*.c; do
  object="$out/build/fribidi/$(basename "$source" .c).o"
  emcc -O2 -w -DHAVE_CONFIG_H -DFRIBIDI_LIB_STATIC -I"$out/build/fribidi" \
    -I"$prefix/include/fribidi" -I"$fribidi/lib" -c "$source" -o "$object" \
    2>>"$out/build-fribidi.log" || { tail -30 "$out/build-fribidi.log" >&2; exit 1; }
  fribidi_objects+=("$object")
done
emar rcs "$prefix/lib/libfribidi.a" "${fribidi_objects[@]}"
for header in $(grep -o 'fribidi[a-z-]*\.h' "$fribidi/lib/Headers.mk" | sort -u); do
  cp "$fribidi/lib/$header" "$prefix/include/fribidi/"
done

# What was built from what, for the licence list the web build carries.
mkdir -p "$prefix/share/licences"
for p in "${packages[@]}"; do
  cp "$out/src/$p/debian/copyright" "$prefix/share/licences/$p.copyright"
done
{
  echo "$key"
  printf '%s\n' "${versions[@]}"
} >"$stamp"
rm -rf "$out/build" "$out/src"
echo "wasm libraries ready: ${versions[*]}"
