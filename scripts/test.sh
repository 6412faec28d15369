#!/usr/bin/env bash
# Sets everything up, builds from scratch or incrementally, and runs every test: the quick loop's
# steps (scripts/check.sh) over all of them, then the sanitizer build and the fuzz targets.
set -euo pipefail
cd "$(dirname "$0")/.."

# Each step says how long it took, so that a slow run shows where its time went (the test runs
# give their own times too).
step() {
  local started=$SECONDS
  "$@"
  echo "=== $* took $((SECONDS - started)) s" >&2
}
step bash scripts/setup.sh
step cmake -S . -B "${BUILD_DIR:-build}" -G Ninja
step bash scripts/check.sh
step bash scripts/sanitize.sh
step bash scripts/fuzz.sh short
