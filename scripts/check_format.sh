#!/usr/bin/env bash
# Fails when a C++ file of the repository differs from what .clang-format says it should be.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
git ls-files -z '*.cpp' '*.h' | xargs -0 clang-format --dry-run -Werror
