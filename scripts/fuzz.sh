#!/usr/bin/env bash
# Runs every libFuzzer target listed in BUILD/fuzzers.txt for a short fixed
# time on its seed corpus. A crash, a hang, a sanitizer report (undefined
# behaviour included) or a file left in the temporary folder fails.
set -euo pipefail
build=${1:?build folder}
# Absolute, since a target may change its working folder (the whole-game
# target plays in a copy of the installation).
build=$(cd "$build" && pwd)
seconds=${FUZZ_SECONDS:-4}
list="$build/fuzzers.txt"
[ -s "$list" ] || { echo "fuzz: no fuzz targets"; exit 0; }
passed=0; failed=0
while IFS='|' read -r name binary corpus; do
  [ -n "$name" ] || continue
  work="$build/fuzz-corpus/$name"
  mkdir -p "$work"
  [ -d "$corpus" ] && cp -n "$corpus"/* "$work"/ 2>/dev/null || true
  # Each target gets its own temporary folder, which must be empty afterwards.
  scratch="$build/fuzz-tmp/$name"
  rm -rf "$scratch" && mkdir -p "$scratch"
  if TMPDIR="$scratch" "$binary" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
       -artifact_prefix="$build/fuzz-$name-" "$work" >"$build/fuzz-$name.log" 2>&1 \
     && { [ -z "$(ls -A "$scratch")" ] || { echo "fuzz $name: left files in its temporary folder:" $(ls -A "$scratch") >>"$build/fuzz-$name.log"; false; }; }; then
    echo "fuzz $name: ok ($(grep -Eo 'stat::number_of_executed_units: [0-9]+' "$build/fuzz-$name.log" | grep -Eo '[0-9]+' || echo '?') runs)"
    passed=$((passed + 1))
  else
    echo "fuzz $name: FAILED, see $build/fuzz-$name.log"; tail -n 30 "$build/fuzz-$name.log"
    failed=$((failed + 1))
  fi
done < "$list"
echo "fuzz: $passed passed, $failed failed"
[ "$failed" -eq 0 ]
