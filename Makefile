# Set-up, build and test in two commands: `make run` and `make test`.
BUILD_DIR ?= build
SAN_DIR ?= build-san
JOBS ?= $(shell nproc)
CMAKE_FLAGS ?=

.PHONY: all deps configure build run test test-fast test-san fuzz bench clean

all: build

deps:
	@scripts/install-deps

configure: deps
	@cmake -S . -B $(BUILD_DIR) -DCMAKE_BUILD_TYPE=RelWithDebInfo $(CMAKE_FLAGS) >/dev/null

build: configure
	@cmake --build $(BUILD_DIR) -j $(JOBS)

run: build
	@scripts/run-designer $(BUILD_DIR)

# Every test, then the library, platform and tools tests again under ASan and UBSan.
test: test-fast test-san

test-fast: build
	@ctest --test-dir $(BUILD_DIR) --output-on-failure -j $(JOBS)

test-san: deps
	@cmake -S . -B $(SAN_DIR) -DCMAKE_BUILD_TYPE=Debug -DORVANE_SANITIZE=ON -DORVANE_BUILD_DESIGNER=OFF \
		-DORVANE_BUILD_BENCH=OFF -DORVANE_FUZZ=OFF $(CMAKE_FLAGS) >/dev/null
	@cmake --build $(SAN_DIR) -j $(JOBS)
	@ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
		ctest --test-dir $(SAN_DIR) --output-on-failure -j $(JOBS) -LE 'slow|e2e'

bench: build
	@if [ -x $(BUILD_DIR)/bench/orvane_bench ]; then $(BUILD_DIR)/bench/orvane_bench; else echo "no benchmarks built"; fi

clean:
	rm -rf $(BUILD_DIR) $(SAN_DIR)
