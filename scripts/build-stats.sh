#!/usr/bin/env bash
# Prints what a build of a build folder cost, from its ninja log: the sum of
# every step's time (on a clean build, the compile and link CPU-seconds) and
# the ten heaviest steps.
#
#   bash scripts/build-stats.sh [BUILD_DIR]     (default: build)
#
# For the figure of a clean build, remove the folder's .ninja_log and object
# files first (or use a fresh folder), then build and run this. A ccache hit
# counts as the time it took, so switch the cache off (CCACHE_DISABLE=1) for a
# cold figure.
set -euo pipefail
cd "$(dirname "$0")/.."
dir="${1:-build}"
log="$dir/.ninja_log"
[ -f "$log" ] || { echo "build-stats: no $log" >&2; exit 2; }
# Only the last entry of each output counts (a rebuilt file appears twice).
awk -F'\t' '!/^#/ { ms[$4] = $2 - $1 }
  END {
    for (f in ms) { total += ms[f]; n++ }
    printf "build-stats: %d steps, %.0f CPU-seconds in all\n", n, total / 1000
    for (f in ms) printf "%10.1f s  %s\n", ms[f] / 1000, f | "sort -rn | head -n 10"
  }' "$log"
