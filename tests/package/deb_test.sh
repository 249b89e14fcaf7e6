#!/usr/bin/env bash
# Builds the Debian packages from the build tree (no second build), unpacks the program's
# into a scratch root and runs it from there: --version, then the bundled demo scenario on
# the simulated web. Usage: deb_test.sh BUILD_DIR VERSION
set -euo pipefail
build=$1
version=$2
scratch=$build/scratch/deb_test
rm -rf "$scratch"
mkdir -p "$scratch"
trap 'rm -rf "$scratch"' EXIT
fail() { echo "package test: $*" >&2; exit 1; }

(cd "$build" && cpack -G DEB -B "$scratch/packages" >/dev/null)
deb=$scratch/packages/hoverweb_${version}_amd64.deb
[ -f "$deb" ] || fail "no $(basename "$deb") among: $(ls "$scratch/packages")"
[ -f "$scratch/packages/hoverweb-dev_${version}_amd64.deb" ] || fail "no hoverweb-dev package"
depends=$(dpkg-deb -f "$deb" Depends)
recommends=$(dpkg-deb -f "$deb" Recommends)
echo "Depends: $depends"
echo "Recommends: $recommends"
for lib in libbullet libepoxy libglfw3 libfreetype6 libharfbuzz libturbojpeg liburiparser \
    libc6 libegl-mesa0 fonts-dejavu-core; do
  grep -q "$lib" <<<"$depends" || fail "the package does not depend on $lib"
done
grep -q chromium <<<"$recommends" || fail "the package does not recommend chromium"

root=$scratch/root
dpkg -x "$deb" "$root"
program=$root/usr/bin/hoverweb
[ -x "$program" ] || fail "the package holds no usr/bin/hoverweb"
out=$(env -u HOVERWEB_ASSETS "$program" --version)
echo "$out"
grep -qx "hoverweb $version" <<<"$(head -1 <<<"$out")" || fail "--version does not say $version"
grep -qx "assets: $root/usr/share/hoverweb/assets" <<<"$out" \
  || fail "the unpacked program does not find the packaged assets"
env -u HOVERWEB_ASSETS "$program" run "$root/usr/share/hoverweb/assets/demo/demo.json" \
  --web sim --out "$scratch/demo" || fail "the bundled demo scenario failed from the package"
[ -f "$scratch/demo/state.json" ] || fail "the demo wrote no state.json"
echo "package test: ok"
