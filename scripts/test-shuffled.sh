#!/usr/bin/env bash
# Runs every test program of a build once more, its tests shuffled and
# repeated, so that state one test leaves in the process (a flag, a table,
# an installed service) shows as a failure of another.
#   bash scripts/test-shuffled.sh build/release [jobs]
# The seed is printed; KS_TEST_SEED=<seed> runs the same order again.
set -euo pipefail
build=${1:?build folder}
jobs=${2:-$(nproc)}
seed=${KS_TEST_SEED:-$((RANDOM % 99999 + 1))}
echo "test-shuffled: seed $seed, each program three times"
GTEST_SHUFFLE=1 GTEST_REPEAT=3 GTEST_RANDOM_SEED=$seed \
  ctest --test-dir "$build" -j "$jobs" --output-on-failure
