#!/usr/bin/env bash
# The speed-up of a local batch: 100 runs of a small group (the bundled four-pile
# example, its lateral load swept) with `quarl batch -j 2` against the same runs one
# after another (`-j 1`). Each run is a process of its own on one thread, so on a
# machine with two free cores the ratio is near 2; the load average of the machine is
# printed beside the times, since other work on the cores lowers it.
#
# Usage: bench/batch_speedup.sh [BUILD_DIR] [--runs N] [--jobs N]
# Work folder: $QUARL_BATCH_BENCH (default /tmp/quarl-batch-bench), removed first.
set -euo pipefail

repo=$(cd "$(dirname "$0")/.." && pwd)
build=$repo/build
runs=100
jobs=2
while [ $# -gt 0 ]; do
  case "$1" in
    --runs) runs=$2; shift ;;
    --jobs) jobs=$2; shift ;;
    *) build=$1 ;;
  esac
  shift
done
quarl=$build/quarl
[ -x "$quarl" ] || { echo "no quarl program at $quarl (build first: make build)" >&2; exit 2; }
work=${QUARL_BATCH_BENCH:-/tmp/quarl-batch-bench}
rm -rf "$work"
mkdir -p "$work"

sed -e 's/^400000\. 20000\. /400000. {{lateral_load}} /' "$repo/examples/four_pile_clay.inp" > "$work/group.inp"
{
  echo "name,lateral_load"
  for i in $(seq 1 "$runs"); do echo "run$i,$((1000 * i))."; done
} > "$work/loads.csv"
"$quarl" sweep "$work/group.inp" "$work/loads.csv" --out "$work/inputs" > /dev/null

seconds() {  # seconds FOLDER JOBS
  local start end
  start=$(date +%s.%N)
  "$quarl" batch "$work/inputs" --out "$work/$1" -j "$2" > /dev/null 2>&1 || true
  end=$(date +%s.%N)
  awk -v a="$start" -v b="$end" 'BEGIN { print b - a }'
}

echo "quarl batch: $runs runs of examples/four_pile_clay.inp"
load_before=$(cut -d' ' -f1 /proc/loadavg)
one=$(seconds one-after-another 1)
load_between=$(cut -d' ' -f1 /proc/loadavg)
many=$(seconds parallel "$jobs")
load_after=$(cut -d' ' -f1 /proc/loadavg)
ended=$(grep -c -E ',(completed|pile-failure-warnings|incomplete),' "$work/parallel/summary.csv" || true)
printf '  -j 1:        %7.2f s  (load average %s)\n' "$one" "$load_before"
printf '  -j %-2s        %7.2f s  (load average %s, then %s)\n' "$jobs" "$many" "$load_between" "$load_after"
printf '  ratio (-j 1 / -j %s): %.2f   (%s of %s runs ran to their end)\n' "$jobs" "$(awk -v a="$one" -v b="$many" 'BEGIN { print a / b }')" "$ended" "$runs"
