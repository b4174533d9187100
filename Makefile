# Thin wrapper around CMake (the README lists the targets). `make run` needs no GoogleTest: the
# tests are built only once `make test` has turned them on in ./build, where they then stay on.
BUILD ?= build
JOBS ?= $(shell nproc 2>/dev/null || echo 2)
EXAMPLE ?= examples/basic

FUZZ_SECONDS ?= 60

.PHONY: all build run test asan samebits fuzz bench bench-check clean

all: build

# Configured once; a later `make test` adds the tests to the same cache.
$(BUILD)/CMakeCache.txt:
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo

build: $(BUILD)/CMakeCache.txt
	cmake --build $(BUILD) -j $(JOBS)

run: $(BUILD)/CMakeCache.txt
	cmake --build $(BUILD) -j $(JOBS) --target supplysim
	./$(BUILD)/supplysim $(EXAMPLE)
	@echo "Outputs written under $(EXAMPLE)/Outputs/"

test:
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DSUPPLYSIM_TESTS=ON
	cmake --build $(BUILD) -j $(JOBS)
	ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS)

asan:
	cmake -S . -B build-asan -DCMAKE_BUILD_TYPE=Debug -DSUPPLYSIM_SANITIZE=ON -DSUPPLYSIM_TESTS=ON
	cmake --build build-asan -j $(JOBS)
	ctest --test-dir build-asan --output-on-failure -j $(JOBS)

# The optimised and the unoptimised (sanitizer) build on the stored bases: every output byte, the
# messages and the exit status must agree.
samebits: $(BUILD)/CMakeCache.txt
	cmake --build $(BUILD) -j $(JOBS) --target supplysim
	cmake -S . -B build-asan -DCMAKE_BUILD_TYPE=Debug -DSUPPLYSIM_SANITIZE=ON
	cmake --build build-asan -j $(JOBS) --target supplysim
	bash tests/samebits.sh ./$(BUILD)/supplysim ./build-asan/supplysim tests/golden/scale100 tests/golden/squares tests/golden/mixednames

fuzz:
	bash fuzz/run.sh $(FUZZ_SECONDS)

# Whole runs at 100, 1000 and 5000 records (bases generated under build-bench/bases/): wall time,
# where it goes, peak memory, curve evaluations, and the overhead over their replay alone.
bench:
	cmake -S . -B build-bench -DCMAKE_BUILD_TYPE=RelWithDebInfo -DSUPPLYSIM_BENCH=ON
	cmake --build build-bench -j $(JOBS) --target supplysim_bench
	./build-bench/bench/supplysim_bench

# The benchmark build on the smallest base, one pair: its checks (evaluations recorded = replayed,
# the recording run writes the same bytes) without the timing.
bench-check:
	cmake -S . -B build-bench -DCMAKE_BUILD_TYPE=RelWithDebInfo -DSUPPLYSIM_BENCH=ON
	cmake --build build-bench -j $(JOBS) --target supplysim_bench
	./build-bench/bench/supplysim_bench --scales=100 --pairs=1

clean:
	rm -rf $(BUILD) build-asan build-fuzz build-bench
