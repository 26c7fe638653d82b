#!/usr/bin/env bash
# Runs every benchmark program of a build once, as briefly as it allows, so
# that a bench that crashes, reports an error or trips a sanitizer shows;
# its figures are not judged here.
#   bash scripts/smoke-bench.sh build/release
set -uo pipefail
build=$(cd "${1:?build folder}" && pwd)
shopt -s nullglob
benches=("$build"/bench/*_bench)
[ ${#benches[@]} -gt 0 ] || { echo "smoke-bench: no benchmark programs in $build/bench"; exit 1; }

work=$(mktemp -d /tmp/ks-smoke-bench-XXXXXX)
trap 'rm -rf "$work"' EXIT
cd "$work"
export KS_REGISTRY_FILE="$work/registry.txt"
failed=0

for bench in "${benches[@]}"; do
  name=$(basename "$bench")
  "$bench" --benchmark_min_time=0.000001 --benchmark_repetitions=1 >out.txt 2>&1
  code=$?
  problem=""
  if [ "$code" -ne 0 ]; then
    problem="exit $code"
  elif grep -qE 'ERROR OCCURRED|ERROR: [A-Za-z]+Sanitizer|runtime error:' out.txt; then
    problem="error in the output"
  fi
  if [ -n "$problem" ]; then
    echo "FAIL $name: $problem"
    tail -n 20 out.txt | sed 's/^/    /'
    failed=$((failed + 1))
  else
    echo "ok   $name"
  fi
done

echo "smoke-bench: $((${#benches[@]} - failed)) of ${#benches[@]} benchmark programs ran cleanly"
[ "$failed" -eq 0 ]
