#!/usr/bin/env bash
# Builds the libFuzzer targets under fuzz/ with clang and runs them on their committed corpora.
# Installs nothing: scripts/setup.sh does.
#
# Usage: scripts/fuzz.sh short|long [target...]      (default: every target)
#   short  each target for FUZZ_SECONDS (20) or FUZZ_RUNS (10000000) executions, whichever comes
#          first, as many targets at once as there are processors; what CI runs.
#   long   each target for FUZZ_SECONDS (3600) in FUZZ_JOBS (4) processes at once; the logs are in
#          <build>/logs/<target>/.
# Inputs it finds are kept in <build>/corpus/<target>/; a crash, leak, time-out or undefined
# behaviour is saved in <build>/findings/<target>/ and fails the run.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD

mode=${1:-}
[[ $mode == short || $mode == long ]] || {
  echo "usage: $0 short|long [target...]" >&2
  exit 2
}
shift
targets=("$@")
[ ${#targets[@]} -eq 0 ] && targets=(metadata_loader tap_list accounts pulled_attempts device_id)

build_dir=$(realpath -m "${FUZZ_BUILD_DIR:-build-fuzz}")
# Reports name files and lines.
export ASAN_SYMBOLIZER_PATH=${ASAN_SYMBOLIZER_PATH:-/usr/lib/llvm-14/bin/llvm-symbolizer}
cmake -S fuzz -B "$build_dir" -G Ninja -DCMAKE_CXX_COMPILER=clang++-14 >/dev/null
cmake --build "$build_dir" --parallel

if [[ $mode == short ]]; then
  seconds=${FUZZ_SECONDS:-20}
  runs=${FUZZ_RUNS:-10000000}
else
  seconds=${FUZZ_SECONDS:-3600}
  jobs=${FUZZ_JOBS:-4}
fi

dictionary_of() {
  case $1 in
  metadata_loader) echo "$root/fuzz/dict/metadata_loader.dict" ;;
  accounts | pulled_attempts) echo "$root/fuzz/dict/json.dict" ;;
  esac
}

# One target's run; prints its line of the summary and fails when it found something.
run_target() {
  local target=$1
  local binary="$build_dir/fuzz_$target"
  local corpus="$build_dir/corpus/$target"
  local findings="$build_dir/findings/$target"
  mkdir -p "$corpus" "$findings"
  local options=(-artifact_prefix="$findings/" -max_total_time="$seconds" -timeout=10 -print_final_stats=1)
  local dictionary
  dictionary=$(dictionary_of "$target")
  [ -n "$dictionary" ] && options+=(-dict="$dictionary")

  local stamp="$build_dir/findings/.started-$target"
  touch "$stamp"
  local status=0 log executions
  if [[ $mode == short ]]; then
    log="$build_dir/logs/$target.log"
    mkdir -p "$(dirname "$log")"
    "$binary" "${options[@]}" -runs="$runs" "$corpus" "$root/fuzz/corpus/$target" >"$log" 2>&1 || status=$?
    local done_line
    done_line=$(grep -E '^Done [0-9]+ runs' "$log" | tail -1 || true)
    executions=$(sed -E 's/^Done ([0-9]+) runs in ([0-9]+).*/\1 executions in \2 s/' <<<"$done_line")
  else
    # Each job writes fuzz-<n>.log in the folder it starts in.
    local logs="$build_dir/logs/$target"
    rm -rf "$logs"
    mkdir -p "$logs"
    local started
    started=$(date +%s)
    (cd "$logs" && "$binary" "${options[@]}" -jobs="$jobs" -workers="$jobs" "$corpus" \
      "$root/fuzz/corpus/$target" >"$logs/jobs.log" 2>&1) || status=$?
    local total
    total=$(cat "$logs"/fuzz-*.log | sed -nE 's/^Done ([0-9]+) runs.*/\1/p' | awk '{ s += $1 } END { print s + 0 }')
    executions="$total executions in $(($(date +%s) - started)) s over $jobs processes"
    # The jobs each add what they find; keep only inputs that still add coverage.
    rm -rf "$corpus.merged"
    mkdir "$corpus.merged"
    if "$binary" -merge=1 "$corpus.merged" "$corpus" >"$logs/merge.log" 2>&1; then
      rm -rf "$corpus"
      mv "$corpus.merged" "$corpus"
    fi
    log="$logs"
  fi

  executions=${executions:-no final count}
  # Findings of earlier runs stay for study; only this run's count.
  local found
  found=$(find "$findings" -type f -newer "$stamp" | wc -l)
  if [ "$status" -ne 0 ] || [ "$found" -ne 0 ]; then
    echo "fuzz_$target: FAILED ($executions; exit $status; $found findings in $findings; log: $log)"
    return 1
  fi
  echo "fuzz_$target: $executions, no findings"
}

for target in "${targets[@]}"; do
  [ -x "$build_dir/fuzz_$target" ] || {
    echo "no fuzz target $target" >&2
    exit 2
  }
done

# The short runs are one process each, so as many run at once as there are processors, each for
# the same time as alone; the long runs already take several processors each.
at_once=1
[[ $mode == short ]] && at_once=$(nproc)
summaries="$build_dir/summaries"
rm -rf "$summaries"
mkdir -p "$summaries"
declare -A exit_of
# Waits for one run to end and keeps its exit status by process.
reap_one() {
  local finished
  if wait -n -p finished; then exit_of[$finished]=0; else exit_of[$finished]=$?; fi
}
pids=()
for target in "${targets[@]}"; do
  while [ "$(jobs -rp | wc -l)" -ge "$at_once" ]; do reap_one; done
  run_target "$target" >"$summaries/$target" &
  pids+=($!)
done
failed=()
for i in "${!targets[@]}"; do
  pid=${pids[$i]}
  # Runs that ended unseen by reap_one are waited for here.
  if [ -z "${exit_of[$pid]+set}" ]; then
    if wait "$pid"; then exit_of[$pid]=0; else exit_of[$pid]=$?; fi
  fi
  cat "$summaries/${targets[$i]}"
  [ "${exit_of[$pid]}" -eq 0 ] || failed+=("${targets[$i]}")
done

if [ ${#failed[@]} -ne 0 ]; then
  echo "Fuzzing found faults in: ${failed[*]}" >&2
  exit 1
fi
