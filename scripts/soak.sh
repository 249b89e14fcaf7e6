#!/usr/bin/env bash
# A long monkey run over the AR browser scene for a report: FRAMES frames of random input
# (10^6 by default) with every per-frame promise checked.
#
#   bash scripts/soak.sh 1000000 [SEED] [--web chromium] [--scenario inputs.json]
#
# Builds build/ first (scripts/build.sh). Prints what ran and the first broken promise.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${HOVERWEB_BUILD_DIR:-$root/build}
frames=${1:-1000000}
seed=${2:-1}
shift $(($# < 2 ? $# : 2))
bash "$root/scripts/build.sh" --target hoverweb_soak >/dev/null
exec "$build/tests/apps/hoverweb/monkey/hoverweb_soak" --frames "$frames" --seed "$seed" "$@"
