#!/usr/bin/env bash
# Sets everything up, builds from scratch or incrementally, and runs every test: the quick loop's
# steps (scripts/check.sh) over all of them, then the sanitizer build and the fuzz targets.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
cmake -S . -B "${BUILD_DIR:-build}" -G Ninja
bash scripts/check.sh
bash scripts/sanitize.sh
bash scripts/fuzz.sh short
