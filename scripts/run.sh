#!/usr/bin/env bash
# Sets everything up, builds, and opens the app in a desktop window that simulates a phone.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
build_dir=${BUILD_DIR:-build}
cmake -S . -B "$build_dir" -G Ninja
cmake --build "$build_dir" --parallel
exec "$build_dir/app/hazardperception" "$@"
