#!/usr/bin/env bash
# Sets up the machine, builds hoverweb and runs the bundled demo.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${HOVERWEB_BUILD_DIR:-$root/build}
bash "$root/scripts/setup.sh"
bash "$root/scripts/build.sh" --target hoverweb
exec "$build/apps/hoverweb/hoverweb" demo "$@"
