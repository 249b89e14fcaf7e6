#!/usr/bin/env bash
# Configures and builds hoverweb into build/ (override with HOVERWEB_BUILD_DIR).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${HOVERWEB_BUILD_DIR:-$root/build}
jobs=${HOVERWEB_JOBS:-$(nproc)}
if [ ! -f "$build/build.ninja" ]; then
  cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
fi
cmake --build "$build" --parallel "$jobs" "$@"
