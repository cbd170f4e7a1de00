#!/usr/bin/env bash
# The capture benchmark: the main job (scripts/run.sh) against ttxsim at many phases of the
# broadcast, each run's time taken against the broadcast's minimum (capture_summary), and the
# longest pause of the window during the download. Run by hand; it takes a while (the real-pace
# runs last minutes each). Not part of CI.
#
# Usage: bench/capture_bench.sh [options]
#   --demo N       runs at demo pace (--fast --speed 10), default 24
#   --real N       runs at real 9600 baud pacing (--speed 1), default 5
#   --tripled N    runs at demo pace with the sample sequence's price pages three times, default 8
#   --jobs J       runs at once, default 4
#   --build DIR    the build folder, default build/
#   --sequence F   the page sequence of every run instead of data/SHARES.SEQ (tripled: three times)
#   --ini LINE     a line added to each run's shrmgr.ini's options (repeatable), e.g.
#                  "NextPageEarly=Yes"
#   --keep         keep the runs' folders (printed at the end)
# The phases spread over a whole rotation of the demo sub-pages (12 cycles of 16 s of broadcast
# time: the pages with two sub-pages and an advert turn every 3 cycles, those with three every 4).
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)

demo=24 real=5 tripled=8 jobs=4 build=$here/build keep=0 sequence=$here/data/SHARES.SEQ
ini_lines=()
one=()
while [ $# -gt 0 ]; do
  case $1 in
    --demo) demo=$2; shift 2 ;;
    --real) real=$2; shift 2 ;;
    --tripled) tripled=$2; shift 2 ;;
    --jobs) jobs=$2; shift 2 ;;
    --build) build=$(cd "$2" && pwd); shift 2 ;;
    --sequence) sequence=$(cd "$(dirname "$2")" && pwd)/$(basename "$2"); shift 2 ;;
    --ini) ini_lines+=("$2"); shift 2 ;;
    --keep) keep=1; shift ;;
    --one) one=("$2" "$3" "$4" "$5"); shift 5 ;;  # internal: MODE PHASE SEED FOLDER
    *) echo "capture_bench: unknown option $1" >&2; exit 2 ;;
  esac
done
rotation_s=192
export QUOTIX_BUILD_DIR=$build QUOTIX_NO_BUILD=1 QUOTIX_DATE=${QUOTIX_DATE:-2026-12-22}

# One run: a copy of the seed folder, the mode's sequence and pace, the run's report kept.
if [ ${#one[@]} -gt 0 ]; then
  mode=${one[0]} phase=${one[1]} seed=${one[2]} folder=${one[3]}
  rm -rf "$folder"
  cp -r "$seed" "$folder"
  sequence=$seed/SHARES.SEQ
  case $mode in
    demo) options="--fast --speed 10" ;;
    real) options="--speed 1" ;;
    tripled)
      options="--fast --speed 10"
      # The price pages three times over, then the results section as it was.
      awk '/^\[/ { rest = 1 } { if (rest) tail = tail $0 "\n"; else head = head $0 "\n" }
           END { printf "%s%s%s%s", head, head, head, tail }' "$sequence" >"$folder/SHARES.SEQ"
      ;;
  esac
  QUOTIX_HOME=$folder QUOTIX_SIM_OPTIONS="$options --phase $phase" QUOTIX_WINDOW_GAPS=$folder/window-gaps.txt \
    "$here/scripts/run.sh" >"$folder/report.txt" 2>&1 || true
  ratio=$(sed -n "s/.*taken \([0-9.]*\) times the broadcast's minimum.*/\1/p" "$folder/report.txt")
  seconds=$(sed -n 's/^Time taken: *\([0-9.]*\) s.*/\1/p' "$folder/report.txt")
  gap=$(sort -n "$folder/window-gaps.txt" 2>/dev/null | tail -1)
  pages=$(sed -n 's/^Pages read: *//p' "$folder/report.txt")
  echo "$mode $phase ${ratio:-?} ${seconds:-?} ${gap:-?} $pages" >>"$folder/../results.txt"
  exit 0
fi

for exe in shell/shrmgr sim/ttxsim tests/e2e/capture_summary; do
  [ -x "$build/$exe" ] || { echo "capture_bench: $build/$exe is missing: build first" >&2; exit 1; }
done
work=$(mktemp -d "${TMPDIR:-/tmp}/quotix-bench.XXXXXX")
[ "$keep" = 1 ] || trap 'rm -rf "$work"' EXIT

# The seed: a working folder whose store already knows the broadcast's shares.
seed=$work/seed
mkdir -p "$seed"
if ! QUOTIX_HOME=$seed "$here/scripts/run.sh" >"$work/seed.txt" 2>&1; then
  cat "$work/seed.txt" >&2
  echo "capture_bench: the first run failed" >&2
  exit 1
fi
rm -f "$seed/autoread.log" "$seed/ttxsim-broadcast.txt"
cp "$sequence" "$seed/SHARES.SEQ"
# The options section is the file's last; its lines go there.
for line in ${ini_lines[@]+"${ini_lines[@]}"}; do printf '%s\n' "$line" >>"$seed/shrmgr.ini"; done

runs=$work/runs
mkdir -p "$runs"
: >"$runs/results.txt"
{
  for mode_count in "demo $demo" "real $real" "tripled $tripled"; do
    set -- $mode_count
    for ((i = 0; i < $2; i++)); do
      echo "$1 $(awk -v i="$i" -v n="$2" -v r="$rotation_s" 'BEGIN { printf "%.3f", i * r / n }') $seed $runs/$1-$i"
    done
  done
} | xargs -P "$jobs" -L 1 sh -c 'exec "$0" --build "$1" --one "$2" "$3" "$4" "$5"' "$0" "$build"

# The figures per mode: the ratio to the minimum, the time taken, the longest window pause.
printf '%-10s %5s %26s %22s %18s\n' mode runs "taken/minimum min med max" "time min med max (s)" "window gap (ms)"
stats() {  # min, median and max of the numbers on standard input ("?" left out)
  { grep -v '?' || true; } | sort -n | awk '{ v[NR] = $1 }
    END { if (NR == 0) { printf "%8s %8s %8s", "?", "?", "?"; exit }
          m = NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2
          printf "%8.2f %8.2f %8.2f", v[1], m, v[NR] }'
}
for mode in demo real tripled; do
  rows=$(grep "^$mode " "$runs/results.txt" || true)
  [ -n "$rows" ] || continue
  n=$(echo "$rows" | wc -l)
  ratios=$(echo "$rows" | awk '{ print $3 }' | stats)
  times=$(echo "$rows" | awk '{ print $4 }' | stats)
  gap=$(echo "$rows" | awk '$5 != "?" { print $5 }' | sort -n | tail -1)
  # "Pages read: 9 of 9 requested pages, 23 of 23 sub-pages": a run that missed any is noted.
  missed=$(echo "$rows" | awk '$6 != $8 || $11 != $13 { n++ } END { print n + 0 }')
  printf '%-10s %5d %26s %22s %18s%s\n' "$mode" "$n" "$ratios" "$times" "${gap:-?}" \
    "$([ "$missed" = 0 ] || echo "  ($missed runs missed pages)")"
done
[ "$keep" = 1 ] && echo "runs kept in $runs (results.txt, each run's report.txt)"
exit 0
