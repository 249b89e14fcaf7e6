#!/usr/bin/env bash
# Installs the build into a scratch prefix and builds a small program against it twice: with
# find_package(hoverweb) and with pkg-config. Both must build and print what the engine and
# the file reader worked out. Usage: install_test.sh SOURCE_DIR BUILD_DIR
set -euo pipefail
source_dir=$1
build=$2
scratch=$build/scratch/install_test
rm -rf "$scratch"
mkdir -p "$scratch"
trap 'rm -rf "$scratch"' EXIT
prefix=$scratch/prefix
cmake --install "$build" --prefix "$prefix" --strip >/dev/null

fail() { echo "install test: $*" >&2; exit 1; }
[ -x "$prefix/bin/hoverweb" ] || fail "no bin/hoverweb in the installed tree"
[ -f "$prefix/share/hoverweb/assets/scenes/ar_browser.json" ] || fail "the assets are not installed"
[ -f "$prefix/include/hoverweb/platform/engine/engine.h" ] || fail "the public headers are not installed"
if internal=$(find "$prefix/include" -path '*/internal/*' | head -1) && [ -n "$internal" ]; then
  fail "an internal header is installed: $internal"
fi
# Every installed header compiles on its own against the installed tree: none of them reaches
# a header that was left out.
cflags=$(PKG_CONFIG_PATH=$prefix/lib/pkgconfig pkg-config --cflags hoverweb)
for header in $(cd "$prefix/include/hoverweb" && find . -name '*.h' | sed 's|^\./||' | sort); do
  echo "#include \"$header\"" 
done > "$scratch/all_headers.cpp"
# shellcheck disable=SC2086
g++ -std=c++20 -fsyntax-only $cflags "$scratch/all_headers.cpp" \
  || fail "the installed headers do not compile on their own"

expected="Demo: Child at 1 2 3 shows a cube"
mkdir -p "$scratch/consumer_source"
cp "$source_dir/tests/package/consumer/main.cpp" "$scratch/consumer_source/"
cp "$source_dir/tests/package/consumer/consumer.cmake" "$scratch/consumer_source/CMakeLists.txt"
cmake -S "$scratch/consumer_source" -B "$scratch/consumer" -G Ninja \
  -DCMAKE_PREFIX_PATH="$prefix" >/dev/null
cmake --build "$scratch/consumer" >/dev/null
out=$("$scratch/consumer/consumer")
[ "$out" = "$expected" ] || fail "the CMake consumer printed '$out', not '$expected'"

# shellcheck disable=SC2046
g++ -std=c++20 -o "$scratch/pc_consumer" "$source_dir/tests/package/consumer/main.cpp" \
  $(PKG_CONFIG_PATH=$prefix/lib/pkgconfig pkg-config --cflags --libs hoverweb)
out=$("$scratch/pc_consumer")
[ "$out" = "$expected" ] || fail "the pkg-config consumer printed '$out', not '$expected'"

# The installed program finds its installed assets, not the source tree's.
version=$(env -u HOVERWEB_ASSETS "$prefix/bin/hoverweb" --version)
echo "$version"
grep -qx "assets: $prefix/share/hoverweb/assets" <<<"$version" \
  || fail "the installed program does not name its installed assets"
echo "install test: ok"
