#!/usr/bin/env bash
# Runs one fuzz target for SECONDS from its corpus (tests/fuzz/corpus/TARGET) and the shipped
# files of its kind, and reports the cases run and the crashes found.
#
#   bash scripts/fuzz.sh scene 600
#
# Targets: scene template templates material controller environment site scenario keys url
# search.
# The program comes from the sanitizer build (built when missing) unless HOVERWEB_FUZZ_PROGRAM
# names it. A crashing input is kept in build-sanitize/fuzz/; HOVERWEB_FUZZ_KEEP=1 merges the
# new interesting inputs into the corpus.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
if [ $# -ne 2 ]; then
  echo "usage: scripts/fuzz.sh TARGET SECONDS" >&2
  exit 2
fi
target=$1
seconds=$2

json=1
case $target in
  scene) seeds=("$root"/assets/scenes/*.json "$root"/tests/platform/io/data/every_kind.json) ;;
  template) seeds=("$root"/assets/templates/*.json "$root"/tests/platform/io/data/Templates/*.json) ;;
  templates) seeds=() ;;
  material) seeds=("$root"/assets/materials/*.mat.json) ;;
  controller) seeds=("$root"/assets/animations/*.json "$root"/tests/platform/animation/data/*.json) ;;
  environment) seeds=("$root"/assets/environments/*.json) ;;
  site) seeds=("$root"/assets/sites/*.json "$root"/tests/platform/web/data/*.json) ;;
  scenario) seeds=("$root"/tests/apps/hoverweb/scenarios/*.json "$root"/assets/demo/demo.json) ;;
  keys | url | search) seeds=() json=0 ;;
  *)
    echo "fuzz: unknown target '$target' (scene template templates material controller environment" \
      "site scenario keys url search)" >&2
    exit 2
    ;;
esac

build=${HOVERWEB_SANITIZE_BUILD_DIR:-$root/build-sanitize}
program=${HOVERWEB_FUZZ_PROGRAM:-$build/tests/fuzz/hoverweb_fuzz}
if [ ! -x "$program" ]; then bash "$root/scripts/sanitize.sh" --build hoverweb_fuzz >&2; fi

corpus=$root/tests/fuzz/corpus/$target
artifacts=$build/fuzz/$target
mkdir -p "$corpus" "$artifacts"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp -r "$corpus/." "$work/"
for s in "${seeds[@]}"; do cp "$s" "$work/seed-$(basename "$s")"; done

options=(--target="$target" -max_total_time="$seconds" -timeout=20 -rss_limit_mb=4096
  -print_final_stats=1 -artifact_prefix="$artifacts/")
if [ $json -eq 1 ]; then options+=(-dict="$root/tests/fuzz/json.dict"); fi

status=0
"$program" "${options[@]}" "$work" >"$artifacts/log.txt" 2>&1 || status=$?
cases=$(sed -n 's/^stat::number_of_executed_units: *//p' "$artifacts/log.txt" | tail -1)
if [ $status -ne 0 ]; then
  tail -n 60 "$artifacts/log.txt" >&2
  echo "fuzz $target: ${cases:-?} cases in $seconds s, 1 crash (input in $artifacts/)" >&2
  exit 1
fi
if [ "${HOVERWEB_FUZZ_KEEP:-0}" = 1 ]; then
  "$program" --target="$target" -merge=1 "$corpus" "$work" >>"$artifacts/log.txt" 2>&1
fi
echo "fuzz $target: $cases cases in $seconds s, 0 crashes"
