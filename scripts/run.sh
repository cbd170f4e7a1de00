#!/usr/bin/env bash
# Runs Quotix's main job. For now: builds and starts shrmgr in the working folder
# (QUOTIX_HOME, default ~/quotix), prepared from data/ on first use.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
"$here/scripts/build.sh"
home=${QUOTIX_HOME:-$HOME/quotix}
mkdir -p "$home"
for f in "$here"/data/*; do
  [ -e "$f" ] || continue
  [ -e "$home/$(basename "$f")" ] || cp "$f" "$home/"
done
cd "$home"
exec "$here/build/shell/shrmgr" "$@"
