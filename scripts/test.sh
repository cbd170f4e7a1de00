#!/usr/bin/env bash
# Builds Quotix and runs every test. Usage: scripts/test.sh [--sanitize]
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
"$here/scripts/build.sh" "$@"
dir=${QUOTIX_BUILD_DIR:-$here/build}
[ "${1:-}" = "--sanitize" ] && dir=${QUOTIX_BUILD_DIR:-$here/build-asan}
ctest --test-dir "$dir" -j"$(nproc)" --output-on-failure --timeout 600
