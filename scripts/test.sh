#!/usr/bin/env bash
# Sets up the machine, builds everything and runs the whole test suite.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${HOVERWEB_BUILD_DIR:-$root/build}
bash "$root/scripts/setup.sh"
bash "$root/scripts/build.sh"
cd "$build"
# A test that fails is run once more before it counts: the Chromium tests drive a real browser
# whose timing under load is not ours; a failure that repeats is still a failure.
ctest --output-on-failure --parallel "$(nproc)" --timeout 300 --repeat until-pass:2 "$@"
