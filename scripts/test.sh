#!/usr/bin/env bash
# Sets up the machine, builds everything and runs the whole test suite.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${HOVERWEB_BUILD_DIR:-$root/build}
bash "$root/scripts/setup.sh"
bash "$root/scripts/check_format.sh"
python3 "$root/scripts/check_includes.py"
bash "$root/scripts/build.sh"
cd "$build"
ctest --output-on-failure --parallel "$(nproc)" --timeout 300 "$@"
