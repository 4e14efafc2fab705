# Set-up, build and test in two commands: `make run` and `make test`.
BUILD_DIR ?= build
SAN_DIR ?= build-san
FUZZ_DIR ?= build-fuzz
FUZZ_SECONDS ?= 600
JOBS ?= $(shell nproc)
CMAKE_FLAGS ?=
# cmake --build runs make underneath; keep its directory chatter out of the log.
export MAKEFLAGS += --no-print-directory

PREFIX ?= /usr/local

.PHONY: all deps configure build run install package test test-fast test-san fuzz fuzz-build fuzz-smoke bench bench-micro clean

all: build

deps:
	@scripts/install-deps

configure: deps
	@cmake -S . -B $(BUILD_DIR) -DCMAKE_BUILD_TYPE=RelWithDebInfo $(CMAKE_FLAGS) >/dev/null

build: configure
	@cmake --build $(BUILD_DIR) -j $(JOBS)

run: build
	@scripts/run-designer $(BUILD_DIR)

# Installs the library, headers, tool and designer under PREFIX (sudo may be needed for /usr/local).
install: build
	@cmake --install $(BUILD_DIR) --prefix $(PREFIX)

# A Debian package of the same files, in $(BUILD_DIR): orvane_VERSION_ARCH.deb.
package: build
	@cd $(BUILD_DIR) && cpack -G DEB

# Every test, then the library, platform and tools tests again under ASan and UBSan (not the
# install tests: nobody installs a sanitizer build), then a minute of fuzzing.
test: test-fast test-san fuzz-smoke

test-fast: build
	@ctest --test-dir $(BUILD_DIR) --output-on-failure -j $(JOBS)

test-san: deps
	@cmake -S . -B $(SAN_DIR) -DCMAKE_BUILD_TYPE=Debug -DORVANE_SANITIZE=ON -DORVANE_BUILD_DESIGNER=OFF \
		-DORVANE_BUILD_BENCH=OFF -DORVANE_FUZZ=OFF $(CMAKE_FLAGS) >/dev/null
	@cmake --build $(SAN_DIR) -j $(JOBS)
	@ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
		ctest --test-dir $(SAN_DIR) --output-on-failure -j $(JOBS) -LE 'slow|e2e|install'

# The fuzzer is built with clang in a configuration of its own. Crash reproducers land in $(FUZZ_DIR).
FUZZER = $(FUZZ_DIR)/tests/fuzz/drawpdf417_fuzz
FUZZ_OPTIONS = -max_len=16384 -timeout=30 -print_final_stats=1 -artifact_prefix=$(FUZZ_DIR)/

fuzz-build: deps
	@cmake -S . -B $(FUZZ_DIR) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
		-DORVANE_FUZZ=ON -DORVANE_BUILD_DESIGNER=OFF -DORVANE_BUILD_BENCH=OFF $(CMAKE_FLAGS) >/dev/null
	@cmake --build $(FUZZ_DIR) -j $(JOBS) --target drawpdf417_fuzz

# About a minute, from a scratch copy of the seed corpus so that the tree stays as it is; the
# fuzzer's log is shown only when it finds something.
fuzz-smoke: fuzz-build
	@corpus=$$(mktemp -d) && trap 'rm -rf "$$corpus"' EXIT && cp tests/fuzz/corpus/* "$$corpus"/ && \
	if $(FUZZER) $(FUZZ_OPTIONS) -max_total_time=60 "$$corpus" >$(FUZZ_DIR)/fuzz-smoke.log 2>&1; then \
		grep -E '^stat::number_of_executed_units' $(FUZZ_DIR)/fuzz-smoke.log; \
	else tail -n 60 $(FUZZ_DIR)/fuzz-smoke.log; exit 1; fi

# Longer fuzzing (FUZZ_SECONDS); the corpus it grows is kept in $(FUZZ_DIR)/corpus.
fuzz: fuzz-build
	@mkdir -p $(FUZZ_DIR)/corpus && cp -n tests/fuzz/corpus/* $(FUZZ_DIR)/corpus/ && \
		$(FUZZER) $(FUZZ_OPTIONS) -max_total_time=$(FUZZ_SECONDS) $(FUZZ_DIR)/corpus

# The library against zxing-cpp's writer and libzint, ns per symbol (see bench/floor.md).
bench: build
	@if [ -x $(BUILD_DIR)/bench/orvane_peer_bench ]; then $(BUILD_DIR)/bench/orvane_peer_bench; else echo "no benchmarks built"; fi

# Microbenchmarks of DrawPDF417 alone.
bench-micro: build
	@if [ -x $(BUILD_DIR)/bench/orvane_bench ]; then $(BUILD_DIR)/bench/orvane_bench; else echo "no benchmarks built"; fi

clean:
	rm -rf $(BUILD_DIR) $(SAN_DIR) $(FUZZ_DIR)
