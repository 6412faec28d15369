#!/usr/bin/env bash
# Fails when the QML lint finds anything to warn about. Takes the configured build directory as
# its argument or BUILD_DIR, and builds the lint target there.
set -euo pipefail
cd "$(dirname "$0")/.."
build_dir=${1:-${BUILD_DIR:-build}}
log=$(mktemp)
trap 'rm -f "$log"' EXIT
status=0
cmake --build "$build_dir" --target all_qmllint >"$log" 2>&1 || status=$?
# The lint's own status covers its errors; a warning fails the check whatever the status says.
if [[ $status -ne 0 ]] || grep -q '^Warning:' "$log"; then
  grep -v '^\[' "$log" >&2 || true
  echo "The QML lint is not clean." >&2
  exit 1
fi
