# The two commands a newcomer needs: `make play` and `make test`.
# Both install missing Debian packages first (as root, or through sudo).
# Up to eight jobs at once: a sanitizer compile of the server takes over a gigabyte.
JOBS ?= $(shell nproc 2>/dev/null | awk '{print ($$1 > 8 ? 8 : $$1)}')

.PHONY: deps deps-test play test test-release test-asan test-package style bench fuzz format clean
.PHONY: install uninstall package web

deps:
	@scripts/setup-deps.sh

# What the checks of the packages need besides the build: lintian and the validators.
deps-test:
	@scripts/setup-deps.sh --tests

.PHONY: build-release
build-release: deps
	@cmake --preset release >/dev/null
	@cmake --build --preset release -j $(JOBS)

play: build-release
	@scripts/play.sh

# The browser build served with the leaderboard by one zalvoria-server; prints where to open it.
.PHONY: play-web
play-web: web build-release
	@scripts/web/play.sh

# The browser test's own packages (playwright-core, to drive the system's Chromium).
.PHONY: web-test-deps
web-test-deps: web
	@cd tests/web && { [ -d node_modules/playwright-core ] || npm ci --no-audit --no-fund --silent; }

test-release: build-release web-test-deps
	@ctest --preset release --parallel $(JOBS)

# The browser test runs once, with the release build's server.
test-asan: deps
	@cmake --preset asan >/dev/null
	@cmake --build --preset asan -j $(JOBS)
	@ctest --preset asan --parallel $(JOBS) --exclude-regex '^Web\.'

# The house style: clang-format and the agreed clang-tidy checks over the whole tree.
style: build-release
	@JOBS=$(JOBS) scripts/check-style.sh build/release

# The Debian packages, built and checked in a tree of their own (build/package).
test-package: deps-test
	@JOBS=$(JOBS) scripts/check-package.sh

test: test-release test-asan style test-package

# The game for a browser, in build/web/ (the wasm libraries are built once per clone).
web:
	@JOBS=$(JOBS) scripts/web/build.sh

bench: build-release web-test-deps
	@scripts/bench.sh

# Every fuzz target explores for FUZZ_SECONDS (default 60) with libFuzzer (clang, ASan, UBSan).
# `make test` only replays their saved inputs.
fuzz: deps
	@cmake --preset fuzz >/dev/null
	@cmake --build --preset fuzz -j $(JOBS)
	@scripts/fuzz.sh

format:
	@find src tests bench samples -name '*.h' -o -name '*.cpp' | xargs clang-format -i

# An installed game: `make install [PREFIX=/usr/local] [DESTDIR=...]`, from a build tree of its
# own that builds only what it installs; the programs are stripped and their debug information
# goes to PREFIX/lib/debug. `make uninstall` (with the same DESTDIR) removes what it put down.
PREFIX ?= /usr/local
install: deps
	@cmake --preset package -B build/install -DCMAKE_INSTALL_PREFIX=$(PREFIX) >/dev/null
	@cmake --build build/install -j $(JOBS)
	@DESTDIR="$(DESTDIR)" cmake --install build/install --strip

uninstall:
	@DESTDIR="$(DESTDIR)" cmake --build build/install --target uninstall

# The Debian packages (zalvoria, zalvoria-data, zalvoria-server and their -dbgsym) in build/package.
package: deps
	@cmake --preset package >/dev/null
	@cmake --build --preset package -j $(JOBS)
	@cd build/package && cpack -G DEB

clean:
	rm -rf build
