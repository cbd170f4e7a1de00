#!/usr/bin/env bash
# The main job: a day's capture of share prices from the demo broadcast, unattended.
#
# Installs what is missing, builds, starts ttxsim on a pseudo-terminal as the adapter on COM1,
# prepares the working folder (QUOTIX_HOME, default ~/quotix) from data/, fills an empty store
# from the broadcast once (data/first_run.script), runs "shrmgr load" headless, stops ttxsim and
# prints a summary. Exit 0 on success, 1 with the reason when the capture failed.
#
# Environment: QUOTIX_HOME (working folder), QUOTIX_BUILD_DIR (build folder), QUOTIX_SIM_OPTIONS
# (ttxsim's options, default "--fast --speed 10": the demo cycle of 16 s in 1.6 s), QUOTIX_DATE (yyyy-mm-dd: the day both programs take
# as today, for tests and demonstrations), QUOTIX_NO_BUILD=1 (use the build as it is).
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
build=${QUOTIX_BUILD_DIR:-$here/build}
[ "${QUOTIX_NO_BUILD:-}" = 1 ] || "$here/scripts/build.sh"
shrmgr=$build/shell/shrmgr
ttxsim=$build/sim/ttxsim
summary=$build/tests/e2e/capture_summary
for exe in "$shrmgr" "$ttxsim" "$summary"; do
  [ -x "$exe" ] || { echo "run: $exe is missing: the build failed" >&2; exit 1; }
done

home=${QUOTIX_HOME:-$HOME/quotix}
mkdir -p "$home"
home=$(cd "$home" && pwd)
# The sample configuration; files the user already has are kept.
for f in "$here"/data/*; do
  case $f in *.script) continue ;; esac
  [ -e "$home/$(basename "$f")" ] || cp "$f" "$home/"
done

# Headless: Qt's offscreen platform, with a private runtime folder when the session has none.
export QT_QPA_PLATFORM=offscreen
work=$(mktemp -d "${TMPDIR:-/tmp}/quotix-run.XXXXXX")
if [ -z "${XDG_RUNTIME_DIR:-}" ] || [ ! -w "${XDG_RUNTIME_DIR:-/nonexistent}" ]; then
  export XDG_RUNTIME_DIR=$work/runtime
  mkdir -m 700 "$XDG_RUNTIME_DIR"
fi

sim_pid=
stop_sim() {
  if [ -n "$sim_pid" ]; then
    kill -TERM "$sim_pid" 2>/dev/null || true
    wait "$sim_pid" 2>/dev/null || true
    sim_pid=
  fi
}
cleanup() {
  stop_sim
  rm -rf "$work"
}
trap cleanup EXIT

# The adapter: ttxsim prints "COM1: /dev/pts/N" once its pseudo-terminal is open; on stopping it
# writes what it broadcast (the manifest) into the working folder.
manifest=$home/ttxsim-broadcast.txt
rm -f "$manifest"
sim_options=${QUOTIX_SIM_OPTIONS:---fast --speed 10}
# The generated pages' cycle in real seconds: --cycle (broadcast seconds, default 16) / --speed.
cycle=$(echo " $sim_options " | awk '{ c = 16; s = 1
  for (i = 1; i < NF; i++) { if ($i == "--cycle") c = $(i + 1); if ($i == "--speed") s = $(i + 1) }
  printf "%.3f", c / s }')
# shellcheck disable=SC2086  # a list of options
"$ttxsim" --out "$manifest" $sim_options >"$work/ttxsim.out" 2>"$work/ttxsim.err" &
sim_pid=$!
pty=
for _ in $(seq 100); do
  pty=$(sed -n 's/^COM1: //p' "$work/ttxsim.out" | head -1)
  [ -n "$pty" ] && break
  kill -0 "$sim_pid" 2>/dev/null || break
  sleep 0.1
done
if [ -z "$pty" ]; then
  echo "run: capture failed: no adapter: ttxsim did not start" >&2
  cat "$work/ttxsim.err" >&2
  exit 1
fi
export TTXGRAB_COM1=$pty

log=$home/autoread.log
log_from=$(stat -c %s "$log" 2>/dev/null || echo 0)
cd "$home"

# First run: an empty store is filled from the broadcast itself (the names a download retrieves,
# taken into the store through the Share Lists dialog), then saved. Only a new user's folder is a
# first run: a data file that does not load, or a backup alone, is history the capture must keep.
if [ "$("$summary" "$home" --count-shares)" = 0 ]; then
  echo "run: no share data yet in $home: taking the shares from the broadcast"
  if ! "$shrmgr" --script "$here/data/first_run.script" >"$work/first_run.out" 2>&1; then
    echo "run: the first run's script failed:" >&2
    cat "$work/first_run.out" >&2
  fi
fi

# The day's capture.
start=$(date +%s.%N)
shrmgr_status=0
"$shrmgr" load >"$work/shrmgr.out" 2>&1 || shrmgr_status=$?
[ "$shrmgr_status" -eq 0 ] || echo "run: shrmgr load ended with status $shrmgr_status" >&2
end=$(date +%s.%N)
stop_sim

seconds=$(awk -v a="$start" -v b="$end" 'BEGIN { printf "%.1f", b - a }')
status=0
"$summary" "$home" --manifest "$manifest" --log-from "$log_from" --seconds "$seconds" \
  --started "$start" --cycle "$cycle" || status=$?
if [ "$status" -eq 0 ] && [ "$shrmgr_status" -ne 0 ]; then
  # The program knows of a failure the store does not show (a file of the save not written).
  echo "Capture failed:  shrmgr load ended with status $shrmgr_status"
  status=1
fi
if [ "$status" -ne 0 ]; then
  echo "run: capture failed (see $log)" >&2
  [ -s "$work/shrmgr.out" ] && tail -5 "$work/shrmgr.out" >&2
fi
exit "$status"
