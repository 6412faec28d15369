#!/usr/bin/env bash
# The quick loop while changing the code: checks the format, builds incrementally, checks the QML
# and runs the tests, or only some of them. Installs nothing (scripts/setup.sh does); scripts/test.sh
# runs this for every test and then the sanitizer build and the fuzz targets.
#
# Usage: scripts/check.sh [-R <regex>] [-L <regex>] [-j <jobs>]
#   -R, -L  only the tests whose names, or labels, match (as ctest takes them); then only their
#           programs and what those need are built
#   -j      jobs for the build and the tests (default: Ninja's own for the build, two more than
#           the processors, as scripts/sanitize.sh builds; three tests a processor, at most 16)
# BUILD_DIR picks the build folder (default build).
set -euo pipefail
cd "$(dirname "$0")/.."

select=()
build_jobs=()
# The tests spend most of their time waiting on clips that play in real time, time-outs and the
# network: two at a time keep two processors only 40% busy.
test_jobs=$(($(nproc) * 3 < 16 ? $(nproc) * 3 : 16))
while getopts 'R:L:j:' option; do
  case $option in
  R) select+=(-R "$OPTARG") ;;
  L) select+=(-L "$OPTARG") ;;
  j)
    build_jobs=("$OPTARG")
    test_jobs=$OPTARG
    ;;
  *)
    echo "usage: $0 [-R <regex>] [-L <regex>] [-j <jobs>]" >&2
    exit 2
    ;;
  esac
done
shift $((OPTIND - 1))
[ $# -eq 0 ] || {
  echo "usage: $0 [-R <regex>] [-L <regex>] [-j <jobs>]" >&2
  exit 2
}

build_dir=${BUILD_DIR:-build}
bash scripts/check-format.sh
[ -f "$build_dir/build.ninja" ] || cmake -S . -B "$build_dir" -G Ninja

targets=()
if [ ${#select[@]} -ne 0 ]; then
  # Each test's program is the first word of its command inside the build folder, and its target
  # has the program's name.
  mapfile -t targets < <(ctest --test-dir "$build_dir" -N -V "${select[@]}" |
    awk -v root="$(realpath "$build_dir")/" '/^[0-9]+: Test command: / {
      for (i = 4; i <= NF; i++) {
        word = $i; gsub(/"/, "", word)
        if (index(word, root) == 1) { sub(/.*\//, "", word); print word; break }
      }
    }' | sort -u)
  if [ ${#targets[@]} -eq 0 ]; then
    echo "No test matches ${select[*]}" >&2
    exit 1
  fi
  targets=(--target "${targets[@]}")
fi
# Ninja checks the configuration itself and runs CMake again when a CMake file has changed.
cmake --build "$build_dir" --parallel "${build_jobs[@]}" "${targets[@]}"
bash scripts/check-qml.sh "$build_dir"
ctest --test-dir "$build_dir" --output-on-failure --no-tests=error --parallel "$test_jobs" "${select[@]}"
