#!/usr/bin/env bash
# Runs a test on an X server of its own, which ends with it. Xvfb picks a free display itself
# (-displayfd), so tests started together never race for one, as `xvfb-run -a` does.
#   on-screen.sh WIDTHxHEIGHTxDEPTH COMMAND...
set -euo pipefail
screen=$1
shift
exec {display_fd}< <(exec Xvfb -displayfd 1 -screen 0 "$screen" -nolisten tcp -noreset 2>/dev/null)
xvfb=$!
trap 'kill "$xvfb" 2>/dev/null; wait "$xvfb" 2>/dev/null || true' EXIT
if ! read -r -u "$display_fd" display; then
  echo "on-screen.sh: Xvfb did not start" >&2
  exit 1
fi
exec {display_fd}<&-
status=0
DISPLAY=":$display" "$@" || status=$?
exit "$status"
