#!/usr/bin/env bash
# Sets everything up, builds what the app needs, and opens it in a desktop window that simulates a
# phone. While the build's web service host is this machine, the stand-in web service runs on it
# beside the app, with a demo account, and stops when the app does, however the app ends.
#
# Usage: scripts/run.sh [-D<setting>=<value>...] [--] [app options, such as --device ipad]
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
build_dir=${BUILD_DIR:-build}
# CMake options (-D settings) come from HP_CMAKE_OPTIONS and from the arguments before a "--";
# without a "--", the leading -D arguments. The rest go to the app.
read -ra cmake_options <<<"${HP_CMAKE_OPTIONS:-}"
if [[ " $* " == *" -- "* ]]; then
  while [[ $1 != -- ]]; do
    cmake_options+=("$1")
    shift
  done
  shift
else
  while [[ ${1:-} == -D* ]]; do
    cmake_options+=("$1")
    shift
  done
fi
cmake -S . -B "$build_dir" -G Ninja "${cmake_options[@]}"
cmake --build "$build_dir" --parallel --target runnable

# What the build was configured with, as it writes it down.
setting() { sed -n "s/^$1=//p" "$build_dir/build-settings.env"; }
host=$(setting HP_WEB_SERVICE_HOST)
if [[ $host == 127.0.0.1:* ]]; then
  port=${host#127.0.0.1:}
  state="$build_dir/demo-service"
  # It holds the password hashes of the demo accounts.
  mkdir -p "$state"
  chmod 700 "$state"
  log="$state/service.log"
  : >"$log"
  # The build's command line for the service, as the tests start it, one argument a line.
  mapfile -t service <"$build_dir/service/hp_service.args"
  # --exit-with-parent: the service also ends when this script is killed outright.
  "${service[@]}" --port "$port" --db "$state/service.db" --seed "$build_dir/service/demo-seed.json" \
    --exit-with-parent >"$log" 2>&1 &
  service_pid=$!
  trap 'kill "$service_pid" 2>/dev/null || true; wait "$service_pid" 2>/dev/null || true' EXIT
  for _ in $(seq 100); do
    grep -q '^listening on' "$log" && break
    kill -0 "$service_pid" 2>/dev/null || break
    sleep 0.1
  done
  if ! grep -q '^listening on' "$log"; then
    echo "The stand-in web service did not start on port $port:" >&2
    cat "$log" >&2
    exit 1
  fi
  export HP_EXTRA_CA_FILE="$PWD/$build_dir/testca/ca.pem"
  [[ $build_dir == /* ]] && export HP_EXTRA_CA_FILE="$build_dir/testca/ca.pem"
fi

"$build_dir/app/hazardperception" "$@"
