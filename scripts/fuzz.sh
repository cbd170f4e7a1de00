#!/usr/bin/env bash
# Builds the libFuzzer harnesses of tests/fuzz with clang and runs each on its seeds.
# Usage: scripts/fuzz.sh [SECONDS]   (default 20 s per harness; QUOTIX_FUZZ_JOBS runs that many
# harnesses at once, default 1). A crash fails the run; its input is kept in build-fuzz/crashes/.
# Run longer to search deeper: scripts/fuzz.sh 300 (the corpora grow in build-fuzz/corpus/).
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
"$here/scripts/install-deps.sh" --fuzz
seconds=${1:-20}
dir=${QUOTIX_FUZZ_BUILD_DIR:-$here/build-fuzz}
CC=clang CXX=clang++ cmake -S "$here" -B "$dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQUOTIX_FUZZ=ON >/dev/null
cmake --build "$dir" -j"$(nproc)"
mkdir -p "$dir/corpus" "$dir/crashes" "$dir/logs"
run_one() {
  local name=$1 exe=$dir/tests/fuzz/fuzz_$1
  mkdir -p "$dir/corpus/$name"
  # The seeds are read from the tree; what the fuzzer adds goes to the build folder only.
  if "$exe" -max_total_time="$seconds" -rss_limit_mb=4096 -print_final_stats=1 \
    -artifact_prefix="$dir/crashes/$name-" "$dir/corpus/$name" "$here/tests/fuzz/seeds/$name" \
    >"$dir/logs/$name.log" 2>&1; then
    echo "fuzz: $name: $(grep -m1 '^stat::number_of_executed_units' "$dir/logs/$name.log" | awk '{print $2}') runs, no crash"
  else
    echo "fuzz: $name: FAILED (log: $dir/logs/$name.log)"
    grep -E 'ERROR|SUMMARY' "$dir/logs/$name.log" | head -5
    return 1
  fi
}
failed=0
names=$(cd "$here/tests/fuzz/seeds" && ls)
jobs=${QUOTIX_FUZZ_JOBS:-1}
if [ "$jobs" -gt 1 ]; then
  pids=()
  for n in $names; do run_one "$n" & pids+=($!); done
  for p in "${pids[@]}"; do wait "$p" || failed=1; done
else
  for n in $names; do run_one "$n" || failed=1; done
fi
exit $failed
