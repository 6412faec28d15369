#!/usr/bin/env bash
# Builds the app and saves a picture of every screen it has, upright and turned to landscape, on
# the phones and the tablet it can play, as PNG files under <build>/screenshots/<device>/.
# Usage: scripts/screenshots.sh [build folder] [device...]   (default: build; iphone android-phone ipad)
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="$(realpath -m "${1:-$root/build}")"
shift || true
devices=("$@")
[ ${#devices[@]} -eq 0 ] && devices=(iphone android-phone ipad)

cmake -S "$root" -B "$build" -G Ninja
cmake --build "$build" --target hp_screenshots

for device in "${devices[@]}"; do
  out="$build/screenshots/$device"
  rm -rf "$out"
  # A real X server of its own, large enough for the tablet in either orientation.
  QT_QPA_PLATFORM=xcb xvfb-run -a -s "-screen 0 1280x1280x24" \
    "$build/tools/screenshots/hp_screenshots" --app-folder "$build/app" --device "$device" --out "$out"
done
echo "Pictures are in $build/screenshots"
