#!/usr/bin/env bash
# The single entry of a fresh machine: installs what the build needs (make
# itself included, which a bare Debian image lacks), then runs the Makefile
# target given, e.g. "run" or "test".
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
exec make "$@"
