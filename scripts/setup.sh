#!/usr/bin/env bash
# Installs every Debian package that building, running and testing hoverweb needs.
# Safe to run again: packages already installed are skipped.
set -euo pipefail

packages=(
  cmake ninja-build g++ pkg-config clang-format python3
  libglm-dev libbullet-dev nlohmann-json3-dev libcli11-dev libspdlog-dev libfmt-dev
  libstb-dev liburiparser-dev libepoxy-dev libegl-dev libgl-dev libgles-dev libegl-mesa0
  libgl1-mesa-dri libglfw3-dev libturbojpeg0-dev libcpp-httplib-dev libssl-dev
  fonts-dejavu-core fonts-noto-core fonts-noto-cjk fonts-noto-color-emoji
  libfreetype-dev libharfbuzz-dev libfribidi-dev libfontconfig-dev libicu-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  chromium ffmpeg xvfb xauth
  python3-jsonschema dpkg-dev file
  clang libclang-rt-dev llvm
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

if [ "$(id -u)" -eq 0 ]; then
  sudo_cmd=()
else
  sudo_cmd=(sudo)
fi
echo "setup: installing ${missing[*]}" >&2
export DEBIAN_FRONTEND=noninteractive
"${sudo_cmd[@]}" apt-get update -qq
"${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
