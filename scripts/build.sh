#!/usr/bin/env bash
# Configures and builds Quotix. Usage: scripts/build.sh [--sanitize]
# The normal build goes to build/, the sanitizer build to build-asan/ (QUOTIX_BUILD_DIR overrides).
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
"$here/scripts/install-deps.sh"

sanitize=OFF
dir=${QUOTIX_BUILD_DIR:-$here/build}
if [ "${1:-}" = "--sanitize" ]; then
  sanitize=ON
  dir=${QUOTIX_BUILD_DIR:-$here/build-asan}
fi
jobs=$(nproc)
cmake -S "$here" -B "$dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQUOTIX_SANITIZE=$sanitize \
  -DQUOTIX_BENCH=$([ $sanitize = ON ] && echo OFF || echo ON) >/dev/null
cmake --build "$dir" -j"$jobs"
