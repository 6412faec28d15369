#!/usr/bin/env bash
# Sets everything up, builds from scratch or incrementally, and runs every test.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
bash scripts/check-format.sh
build_dir=${BUILD_DIR:-build}
cmake -S . -B "$build_dir" -G Ninja
cmake --build "$build_dir" --parallel
bash scripts/check-qml.sh "$build_dir"
ctest --test-dir "$build_dir" --output-on-failure --parallel "$(nproc)"
bash scripts/sanitize.sh
bash scripts/fuzz.sh short
