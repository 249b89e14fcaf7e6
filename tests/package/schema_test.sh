#!/usr/bin/env bash
# Writes the schemas with `hoverweb schema` and checks them and every bundled file with
# python3-jsonschema (validate_files.py). Usage: schema_test.sh HOVERWEB SOURCE_DIR BUILD_DIR
set -euo pipefail
program=$1
source_dir=$2
dir=$3/scratch/schemas
rm -rf "$dir"
trap 'rm -rf "$dir"' EXIT
"$program" schema "$dir" >/dev/null
python3 "$source_dir/tests/package/validate_files.py" "$dir" "$source_dir"
