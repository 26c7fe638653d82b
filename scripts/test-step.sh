#!/usr/bin/env bash
# The steps of `make test` and its verdict line. Every step runs, even
# after one failed, so that the verdict says all that passed and failed:
#   test-step.sh LOG --start              a new run
#   test-step.sh LOG NAME COMMAND...      runs one step and notes its result
#   test-step.sh LOG --verdict            one line: steps run, passed, failed
#                                         (by name), the time taken; exit 1
#                                         when a step failed
# A step's own summary (ctest's "tests passed", the tools' and fuzz
# targets' counts) stays in its output above the verdict.
set -uo pipefail
log=${1:?log file}; shift
case "${1:?step}" in
  --start)
    mkdir -p "$(dirname "$log")"
    date +%s > "$log"
    ;;
  --verdict)
    [ -s "$log" ] || { echo "make test: no steps ran"; exit 1; }
    start=$(head -n 1 "$log")
    seconds=$(( $(date +%s) - start ))
    ran=$(tail -n +2 "$log" | wc -l)
    failed=$(tail -n +2 "$log" | grep -c '^FAILED ' || true)
    names=$(tail -n +2 "$log" | sed -n 's/^FAILED //p' | paste -sd ',' - | sed 's/,/, /g')
    line="make test: $ran steps ran, $((ran - failed)) passed, $failed failed${names:+ ($names)}"
    echo "$line, in $((seconds / 60)) min $((seconds % 60)) s."
    [ "$failed" -eq 0 ]
    ;;
  *)
    name=$1; shift
    if "$@"; then echo "passed $name" >> "$log"; else echo "FAILED $name" >> "$log"; fi
    ;;
esac
