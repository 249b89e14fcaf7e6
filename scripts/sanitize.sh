#!/usr/bin/env bash
# Builds hoverweb with AddressSanitizer and UndefinedBehaviorSanitizer (clang; every report
# ends the program) into build-sanitize/ and runs the test suite under them. The fuzz targets
# come from the same build and run a few seconds each as part of the suite (label "fuzz").
#
#   bash scripts/sanitize.sh                  # build, then every test
#   bash scripts/sanitize.sh -LE chromium     # arguments go to ctest: choose the tests
#   bash scripts/sanitize.sh --build TARGET   # build one target only (scripts/fuzz.sh uses it)
#
# HOVERWEB_SANITIZE_BUILD_DIR moves the build, HOVERWEB_JOBS sets the build's parallelism.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${HOVERWEB_SANITIZE_BUILD_DIR:-$root/build-sanitize}
jobs=${HOVERWEB_JOBS:-$(nproc)}

# Leaks are faults too; the suppressions name leaks of the system's libraries only.
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:strict_string_checks=1:detect_stack_use_after_return=1:check_initialization_order=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
export LSAN_OPTIONS=${LSAN_OPTIONS:-suppressions=$root/tests/sanitize/lsan.supp:print_suppressions=0}

bash "$root/scripts/setup.sh"
if [ ! -f "$build/build.ninja" ]; then
  launcher=()
  if command -v ccache >/dev/null; then launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache); fi
  cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O1 -g" \
    -DHOVERWEB_SANITIZE=ON -DHOVERWEB_FUZZ=ON -DHOVERWEB_BENCH=OFF "${launcher[@]}" >/dev/null
fi
if [ "${1:-}" = "--build" ]; then
  exec cmake --build "$build" --parallel "$jobs" --target "$2"
fi
cmake --build "$build" --parallel "$jobs"
cd "$build"
ctest --output-on-failure --parallel "$jobs" --timeout 600 "$@"
