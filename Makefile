# Two entries: `make run` builds Keystead, its data and the tools that make
# the data (nothing else) and starts it on the bundled data, `make test`
# builds everything and runs the whole test suite (normal build, sanitizer
# build, the tools on bad input, one short run of every benchmark, short
# fuzz runs).
JOBS ?= $(shell nproc)
BUILD ?= build
CMAKE_FLAGS ?=

.PHONY: run game test setup layers release asan fuzz bench clean

setup:
	@bash scripts/setup.sh

$(BUILD)/release/build.ninja:
	cmake -S . -B $(BUILD)/release -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo $(CMAKE_FLAGS)

$(BUILD)/asan/build.ninja:
	cmake -S . -B $(BUILD)/asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DKS_SANITIZE=ON -DKS_BENCH=OFF $(CMAKE_FLAGS)

$(BUILD)/fuzz/build.ninja:
	CC=clang CXX=clang++ cmake -S . -B $(BUILD)/fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKS_FUZZ=ON $(CMAKE_FLAGS)

release: setup $(BUILD)/release/build.ninja
	ninja -C $(BUILD)/release -j $(JOBS)

asan: setup $(BUILD)/asan/build.ninja
	ninja -C $(BUILD)/asan -j $(JOBS)

fuzz: setup $(BUILD)/fuzz/build.ninja
	ninja -C $(BUILD)/fuzz -j $(JOBS) fuzzers
	bash scripts/fuzz.sh $(BUILD)/fuzz

# The game alone: the program, the installation's data and the tools that
# build the data; no test, fuzz target or benchmark.
game: setup $(BUILD)/release/build.ninja
	ninja -C $(BUILD)/release -j $(JOBS) game

run: game
	cd $(BUILD)/release/game && ./Keystead

# The layer order: fails at once on an include or a target dependency from a
# lower layer to a higher one, and proves that it would.
layers:
	python3 scripts/check-layers.py
	python3 scripts/check-layers.py --self-test

# Every step runs; the last line is the verdict (steps run, passed, failed,
# time taken), and the exit code is 1 when a step failed.
STEP = bash scripts/test-step.sh $(BUILD)/test-steps.txt

test: layers release asan
	@$(STEP) --start
	@$(STEP) "release tests" ctest --test-dir $(BUILD)/release -j $(JOBS) --output-on-failure
	@$(STEP) "shuffled tests" bash scripts/test-shuffled.sh $(BUILD)/release $(JOBS)
	@$(STEP) "release tools" bash scripts/check-tools.sh $(BUILD)/release
	@$(STEP) "benchmarks once" bash scripts/smoke-bench.sh $(BUILD)/release
	@ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
	  $(STEP) "sanitizer tests" ctest --test-dir $(BUILD)/asan -j $(JOBS) --output-on-failure
	@ASAN_OPTIONS=detect_leaks=1 $(STEP) "sanitizer tools" bash scripts/check-tools.sh $(BUILD)/asan
	@$(STEP) "fuzz" $(MAKE) --no-print-directory fuzz
	@$(STEP) --verdict

bench: release
	@for b in $(BUILD)/release/bench/*_bench; do echo "== $$b"; $$b; done

clean:
	rm -rf $(BUILD)
