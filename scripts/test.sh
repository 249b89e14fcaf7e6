#!/usr/bin/env bash
# Sets up the machine, builds everything and runs the whole test suite: the normal build's
# tests (Chromium included), then the sanitizer build with every test that does not need
# Chromium under it (the fuzz targets a few seconds each, short monkey runs).
# Arguments go to both ctest runs (e.g. -R NAME); HOVERWEB_SANITIZE=0 skips the second.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${HOVERWEB_BUILD_DIR:-$root/build}
bash "$root/scripts/setup.sh"
bash "$root/scripts/check_format.sh"
python3 "$root/scripts/check_includes.py"
bash "$root/scripts/build.sh"
(cd "$build" && ctest --output-on-failure --parallel "$(nproc)" --timeout 300 "$@")
if [ "${HOVERWEB_SANITIZE:-1}" != 0 ]; then
  bash "$root/scripts/sanitize.sh" -LE chromium "$@"
fi
