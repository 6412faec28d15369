#!/usr/bin/env bash
# Installs every Debian package needed to build, run and test the app. Safe to run again.
set -euo pipefail

packages=(
  build-essential lld cmake ninja-build pkg-config git ca-certificates
  libasan8 libubsan1
  qt6-base-dev qt6-base-dev-tools qt6-declarative-dev qt6-declarative-dev-tools
  qt6-multimedia-dev qt6-tools-dev qt6-tools-dev-tools libqt6sql6-sqlite libqt6svg6 qt6-shadertools-dev
  qml6-module-qtquick qml6-module-qtquick-controls qml6-module-qtquick-layouts
  qml6-module-qtquick-templates qml6-module-qtquick-window qml6-module-qtqml-workerscript
  qml6-module-qtqml qml6-module-qtqml-models
  qml6-module-qtmultimedia qml6-module-qttest qml6-module-qtquick-dialogs
  libgl-dev libxkbcommon-dev
  gstreamer1.0-plugins-base gstreamer1.0-plugins-good gstreamer1.0-plugins-bad gstreamer1.0-libav
  ffmpeg libpugixml-dev libsodium-dev libargon2-dev libsqlite3-dev sqlite3 libssl-dev
  libcpp-httplib-dev openssl curl
  qtkeychain-qt6-dev libsecret-1-0 gnome-keyring dbus-daemon dbus-bin
  libgtest-dev libbenchmark-dev
  clang-14 libclang-rt-14-dev llvm-14 clang-format-14
  xvfb xauth fonts-dejavu-core tzdata locales
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo_cmd=()
[ "$(id -u)" -ne 0 ] && sudo_cmd=(sudo)
export DEBIAN_FRONTEND=noninteractive
"${sudo_cmd[@]}" apt-get update -q
"${sudo_cmd[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends "${missing[@]}"
