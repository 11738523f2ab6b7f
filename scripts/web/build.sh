#!/usr/bin/env bash
# `make web`: the game for a browser, in build/web/ (an HTML page of our own, the game's .js,
# .wasm and .data with the assets and the fonts, the manifest, the service worker, the
# licences of what the build carries, and a .gz beside every file for servers that send them).
#
# Installs what it needs (scripts/setup-deps.sh --web), builds the wasm libraries once per clone
# (scripts/web/build-libs.sh), then the game with em++ in build/web-cmake/.
set -euo pipefail

root=$(cd "$(dirname "$0")/../.." && pwd)
out="${ZALVORIA_WEB_OUT:-$root/build/web}"
jobs="${JOBS:-4}"
page="$root/src/platform/web/page"

"$root/scripts/setup-deps.sh" --web
JOBS="$jobs" "$root/scripts/web/build-libs.sh"
# shellcheck source=scripts/web/emscripten-env.sh
source "$root/scripts/web/emscripten-env.sh"

cmake_dir="$root/build/web-cmake"
emcmake cmake -S "$root" -B "$cmake_dir" -DCMAKE_BUILD_TYPE=MinSizeRel \
  "-DZALVORIA_WEB_PREFIX=$root/build/web-libs/prefix" >"$root/build/web-cmake.log" 2>&1 ||
  { tail -20 "$root/build/web-cmake.log" >&2; exit 1; }
cmake --build "$cmake_dir" -j "$jobs" --target zalvoria-web >"$root/build/web-build.log" 2>&1 ||
  { grep -E "error" "$root/build/web-build.log" | head -30 >&2; tail -5 "$root/build/web-build.log" >&2; exit 1; }

# The page: every file but index.html, sw.js and the manifest carries the hash of its bytes
# in its name, so a server may keep it cached for good.
staging="$out.new"
rm -rf "$staging"
mkdir -p "$staging/licences"
declare -A named=()
hashed() {  # FILE NAME-IN-BUILD: copies FILE in as NAME with its hash before the extension
  local file="$1" name="$2" hash stem ext
  hash=$(sha256sum "$file" | cut -c1-12)
  stem="${name%.*}"
  ext="${name##*.}"
  cp "$file" "$staging/$stem.$hash.$ext"
  named["$name"]="$stem.$hash.$ext"
}
for part in js wasm data; do
  hashed "$cmake_dir/src/app/zalvoria-web.$part" "zalvoria-web.$part"
done
hashed "$page/page.css" page.css
# The game's own icon (data/icons), as it is and drawn at the two sizes installing asks for.
icon="$root/data/icons/io.github.zalvoria.Zalvoria.svg"
hashed "$icon" icon.svg
for size in 192 512; do
  rsvg-convert -w "$size" -h "$size" "$icon" -o "$staging/icon-$size.png"
  hashed "$staging/icon-$size.png" "icon-$size.png"
  rm "$staging/icon-$size.png"
done
hashed "$page/fullscreen.svg" fullscreen.svg
# The Chinese face, fetched by the page only when Chinese is chosen (platform/web/page_face.h):
# no part of a first visit, nor of what the service worker keeps at install.
later=()
for weight in Regular Bold; do
  face="$cmake_dir/locale/zh-Hans/NotoSansCJKsc-$weight-subset.otf"
  if [[ -f $face ]]; then
    key="zh-Hans-${weight,,}.otf"
    hashed "$face" "$key"
    later+=("$key")
  fi
done

json_map() {
  local first=1 key
  printf '{'
  for key in "zalvoria-web.js" "zalvoria-web.wasm" "zalvoria-web.data" "${later[@]}"; do
    ((first)) || printf ', '
    first=0
    printf '"%s": "%s"' "$key" "${named[$key]}"
  done
  printf '}'
}
sed "s|@FILES@|$(json_map)|" "$page/boot.js" >"$staging/boot.js.tmp"
hashed "$staging/boot.js.tmp" boot.js
rm "$staging/boot.js.tmp"
sed -e "s|@ICON@|${named[icon.svg]}|" -e "s|@CSS@|${named[page.css]}|" \
  -e "s|@FULLSCREEN@|${named[fullscreen.svg]}|" -e "s|@BOOT@|${named[boot.js]}|" \
  "$page/index.html" >"$staging/index.html"
sed -e "s|@ICON@|${named[icon.svg]}|" -e "s|@ICON192@|${named[icon-192.png]}|" \
  -e "s|@ICON512@|${named[icon-512.png]}|" "$page/manifest.webmanifest" >"$staging/manifest.webmanifest"

# The game's own licence, and what the build carries from others, under which terms.
cp "$root/COPYING" "$staging/licences/COPYING"
cp "$root/build/web-libs/prefix/share/licences/"* "$staging/licences/"
cp /usr/share/doc/fonts-dejavu-core/copyright "$staging/licences/fonts-dejavu-core.copyright"
if ((${#later[@]})); then
  cp /usr/share/doc/fonts-noto-cjk/copyright "$staging/licences/fonts-noto-cjk.copyright"
fi
cp /usr/share/doc/emscripten/copyright "$staging/licences/emscripten.copyright"
cp /usr/share/doc/nlohmann-json3-dev/copyright "$staging/licences/nlohmann-json3-dev.copyright"
{
  echo "Zalvoria for the browser: GPL-3.0-or-later (COPYING)."
  echo "It carries, built from Debian's source packages:"
  sed -n '2,$p' "$root/build/web-libs/stamp" | sed 's/^/  /'
  echo "  fonts-dejavu-core $(dpkg-query -W -f='${Version}' fonts-dejavu-core) (DejaVu Sans and DejaVu Sans Bold, without their hinting instructions and the layout tables the page does not read, when fonttools was there to leave them out)"
  if ((${#later[@]})); then
    echo "  fonts-noto-cjk $(dpkg-query -W -f='${Version}' fonts-noto-cjk) (Noto Sans CJK SC, cut down to the Chinese catalogue's characters)"
  fi
  echo "  emscripten $(dpkg-query -W -f='${Version}' emscripten) (its C and C++ libraries and JavaScript runtime)"
  echo "  nlohmann-json3-dev $(dpkg-query -W -f='${Version}' nlohmann-json3-dev)"
  echo "Each one's terms are in the .copyright file of its name beside this one."
} >"$staging/licences/README.txt"

# The service worker keeps every file of this build under a cache named by the build's hash:
# the faces once they were fetched, the rest at install.
files=(index.html manifest.webmanifest)
kept_later=()
for key in "${!named[@]}"; do
  if [[ " ${later[*]} " == *" $key "* ]]; then
    kept_later+=("${named[$key]}")
  else
    files+=("${named[$key]}")
  fi
done
version=$(cd "$staging" && cat "${files[@]}" "${kept_later[@]}" | sha256sum | cut -c1-16)
list=$(printf '"%s", ' "${files[@]}" | sed 's/, $//')
later_list=""
if ((${#kept_later[@]})); then
  later_list=$(printf '"%s", ' "${kept_later[@]}" | sed 's/, $//')
fi
sed -e "s|@VERSION@|$version|" -e "s|@FILES@|[$list]|" -e "s|@LATER@|[$later_list]|" \
  "$page/sw.js" >"$staging/sw.js"

# Precompressed copies for the server to send to browsers that take gzip. Zopfli writes the
# same format some 5 % smaller than gzip -9 (130 kB less on a first visit), in seconds.
find "$staging" -type f ! -name '*.gz' -print0 | xargs -0 -n1 -P "$jobs" zopfli --i5

rm -rf "$out"
mv "$staging" "$out"
echo "the browser build is in $out (version $version)"
