# The two commands a newcomer needs: `make play` and `make test`.
# Both install missing Debian packages first (as root, or through sudo).
# Up to eight jobs at once: a sanitizer compile of the server takes over a gigabyte.
JOBS ?= $(shell nproc 2>/dev/null | awk '{print ($$1 > 8 ? 8 : $$1)}')

.PHONY: deps play test test-release test-asan style bench fuzz format clean web

deps:
	@scripts/setup-deps.sh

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

test: test-release test-asan style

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

clean:
	rm -rf build
