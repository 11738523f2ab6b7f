#!/usr/bin/env bash
# The packages as a distribution checks them, in a build tree of their own (build/package, the
# `package` preset: what the packages install and nothing else). Builds the three Debian
# packages with CPack, holds them to lintian, desktop-file-validate, appstreamcli and
# systemd-analyze, then unpacks them into a scratch root and runs the programs from there: the
# game says its release and takes a headless shot of home, and the server answers a login on
# loopback. Prints how long each step took.
#   check-package.sh        (make test-package; `make deps-test` installs the tools)
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=${JOBS:-4}
build=build/package
check=$build/check
started=$SECONDS
step_started=$SECONDS

fail() {
  echo "package: FAILED: $*" >&2
  exit 1
}
step() {  # step NAME: closes the step before with its time
  echo "package: $1 ($((SECONDS - step_started)) s)"
  step_started=$SECONDS
}

version=$(sed -n 's/^project(zalvoria VERSION \([0-9.]*\) .*/\1/p' CMakeLists.txt)
[[ -n $version ]] || fail "no project(zalvoria VERSION ...) in CMakeLists.txt"

cmake --preset package >/dev/null
cmake --build --preset package -j "$jobs" >/dev/null
# Packaging builds only what it installs: no test, sample or benchmark program in its tree.
built_tests=$(find "$build" -type f -executable \( -name 'test_*' -o -name 'sample_*' \
  -o -name '*_bench' \) -print -quit)
[[ -z $built_tests ]] || fail "the packaging build made $built_tests"
step "built"

rm -f "$build"/*.deb "$build"/*.ddeb
(cd "$build" && cpack -G DEB >cpack.log 2>&1) || fail "cpack: $(cat "$build/cpack.log")"
debs=("$build/zalvoria_${version}"-*_amd64.deb "$build/zalvoria-data_${version}"-*_all.deb
      "$build/zalvoria-server_${version}"-*_amd64.deb)
for deb in "${debs[@]}" "$build/zalvoria-dbgsym_${version}"-*.ddeb \
  "$build/zalvoria-server-dbgsym_${version}"-*.ddeb; do
  [[ -f $deb ]] || fail "no $deb"
done
step "packed: ${debs[*]##*/}"

# lintian: no error and no warning but the ones explained here.
#  - initial-upload-closes-no-bugs: the changelog's first entry closes no ITP bug, since these
#    packages are made by the project itself, not uploaded to Debian.
#  - package-section-games-but-has-usr-bin: zalvoria carries the authoring tool zalvoria-gen in
#    /usr/bin beside the game in /usr/games, as a tool for grown-ups and not a game.
# Root is how CI runs; lintian's note about it is no finding about the packages.
lintian --fail-on error,warning \
  --suppress-tags initial-upload-closes-no-bugs,package-section-games-but-has-usr-bin \
  "${debs[@]}" 2> >(grep -v 'running with root privileges' >&2) ||
  fail "lintian found errors or warnings (above)"
step "lintian"

root=$check/root
rm -rf "$check"
mkdir -p "$root" "$check/data"
for deb in "${debs[@]}"; do
  dpkg-deb -x "$deb" "$root"
done
desktop=$root/usr/share/applications/io.github.zalvoria.Zalvoria.desktop
metainfo=$root/usr/share/metainfo/io.github.zalvoria.Zalvoria.metainfo.xml
if ! said=$(desktop-file-validate "$desktop" 2>&1) || [[ -n $said ]]; then
  fail "desktop-file-validate: $said"
fi
appstreamcli validate --no-net --no-color "$metainfo" >"$check/appstream.txt" 2>&1 ||
  fail "appstreamcli validate: $(cat "$check/appstream.txt")"
grep -q "<release version=\"$version\"" "$metainfo" || fail "the metainfo has no release $version"
[[ $(zcat "$root/usr/share/doc/zalvoria/changelog.Debian.gz" | head -1) == "zalvoria ($version-"* ]] ||
  fail "the changelog does not begin with release $version"
# The unit as installed, but with its program and defaults file in the scratch root (no
# systemd runs here to install it into).
mkdir -p "$check/unit"
sed -e "s#=/usr/bin/#=$PWD/$root/usr/bin/#" -e "s#=-/etc/#=-$PWD/$root/etc/#" \
  "$root/usr/lib/systemd/system/zalvoria-server.service" >"$check/unit/zalvoria-server.service"
MANPATH=$root/usr/share/man systemd-analyze verify "$check/unit/zalvoria-server.service" ||
  fail "systemd-analyze verify zalvoria-server.service"
for program in usr/games/zalvoria usr/bin/zalvoria-gen usr/bin/zalvoria-server; do
  file -L "$root/$program" | grep -q ', stripped' || fail "$program is not stripped"
done
step "validated the menu entry, the metainfo, the service and the programs"

# The game from the unpacked tree: its release, and home drawn from the packaged assets with
# the system's fonts.
game=$root/usr/games/zalvoria
[[ $("$game" --version) == "zalvoria $version" ]] || fail "zalvoria --version: $("$game" --version)"
"$game" --shot "$check/home.png" --scene home --data-dir "$check/data" \
  --server http://127.0.0.1:9 || fail "the unpacked game took no shot of home"
file "$check/home.png" | grep -q 'PNG image data, 1080 x 1920' || fail "the shot of home is no picture"
"$root/usr/bin/zalvoria-gen" --help | grep -q '^usage: zalvoria-gen' || fail "zalvoria-gen --help"

# The server from the unpacked tree, with the flags of its defaults file, then a free port and a
# database of its own: it answers a login.
# shellcheck source=/dev/null
. "$root/etc/default/zalvoria-server"
mkfifo "$check/server.out"
# shellcheck disable=SC2086 # the defaults file's flags split into words, as systemd splits them
"$root/usr/bin/zalvoria-server" $ZALVORIA_SERVER_OPTIONS --port 0 --db "$check/board.sqlite" \
  >"$check/server.out" 2>"$check/server.err" &
server_pid=$!
trap 'kill "$server_pid" 2>/dev/null || true' EXIT
exec {server_out}<"$check/server.out"
read -r ready <&"$server_out" || fail "the server did not start: $(cat "$check/server.err")"
[[ $ready == "listening on 127.0.0.1:"* ]] || fail "the server said: $ready"
answer=$(curl -sf -X POST "http://${ready#listening on }/Client/LoginWithCustomID" \
  -H 'Content-Type: application/json' \
  -d '{"TitleId":"ZALV1","CustomId":"package-check","CreateAccount":true}') ||
  fail "the server refused a login"
[[ $answer == *'"SessionTicket":"'[^\"]* ]] || fail "the login's answer has no ticket: $answer"
kill "$server_pid"
wait "$server_pid" || fail "the server did not stop cleanly"
trap - EXIT
step "ran the game and the server from the unpacked packages"

# `make install` and `make uninstall` as a distribution's build runs them, into a DESTDIR:
# stripped programs, their debug information apart, and nothing of the game's left after.
destdir=$PWD/$check/destdir
DESTDIR=$destdir cmake --install "$build" --strip >"$check/install.log" ||
  fail "cmake --install: $(cat "$check/install.log")"
file -L "$destdir/usr/games/zalvoria" | grep -q ', stripped' || fail "the installed game is not stripped"
debug_files=$(find "$destdir/usr/lib/debug/.build-id" -name '*.debug' | wc -l)
[[ $debug_files -eq 3 ]] || fail "$debug_files debug files installed, not 3"
DESTDIR=$destdir cmake --build "$build" --target uninstall >"$check/uninstall.log" ||
  fail "uninstall: $(cat "$check/uninstall.log")"
left=$(find "$destdir" -type f -o -type d -name '*zalvoria*')
[[ -z $left ]] || fail "uninstall left: $left"
step "installed into a DESTDIR and uninstalled"

echo "package: all checks passed in $((SECONDS - started)) s; home from the packages: $check/home.png"
