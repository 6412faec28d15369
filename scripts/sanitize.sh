#!/usr/bin/env bash
# Builds the tests labelled "sanitize" with the address and undefined-behaviour sanitizers and runs
# them; any finding fails the run. Needs what scripts/setup.sh installs, and takes the sample clips
# from the normal build, which must have been built first (scripts/test.sh does both, in order).
set -euo pipefail
cd "$(dirname "$0")/.."
build_dir=${BUILD_DIR:-build}
sanitize_dir=${SANITIZE_BUILD_DIR:-build-asan}
# The full set of clips, wherever the normal build keeps it, as the build writes it down.
clips=$(sed -n 's/^HP_SAMPLE_CLIPS_FOLDER=//p' "$build_dir/build-settings.env")
cmake -S . -B "$sanitize_dir" -G Ninja -DHP_SANITIZE=ON -DHP_SAMPLE_CLIPS_FROM="$(realpath "$clips")"
started=$SECONDS
cmake --build "$sanitize_dir" --parallel --target sanitize-tests
echo "=== the sanitizer build took $((SECONDS - started)) s" >&2

# Each process of the run, test or child, writes its findings to a file of its own here.
reports="$sanitize_dir/sanitizer-reports"
rm -rf "$reports"
mkdir -p "$reports"
status=0
# Three tests a processor, as scripts/check.sh runs them: most of their time goes in waiting.
test_jobs=$(($(nproc) * 3 < 16 ? $(nproc) * 3 : 16))
ctest --test-dir "$sanitize_dir" --label-regex '^sanitize$' --no-tests=error --output-on-failure \
  --parallel "$test_jobs" || status=$?
for report in "$reports"/report.*; do
  [ -e "$report" ] || continue
  command="$reports/command.${report##*.}"
  echo "=== $report, from: $( [ -e "$command" ] && cat "$command" || echo "(no command line recorded)")" >&2
  cat "$report" >&2
  status=1
done
exit "$status"
