#!/usr/bin/env bash
# The long form of the crash tests: every operation of tests/crash killed with
# SIGKILL KILLS times (default 200) at random moments, each kill followed by
# the checks of what it left. Prints per operation the kills, how many landed
# after the operation's end and how many violated an invariant.
#
#   bash scripts/crash.sh [KILLS] [OPERATION]     (LANERIX_CRASH_SEED replays a run)
#
# Exit status 0 when no invariant was violated, 1 otherwise, 2 for a wrong
# command line.
set -euo pipefail
cd "$(dirname "$0")/.."
usage() {
  echo "usage: bash scripts/crash.sh [KILLS] [OPERATION]" >&2
  echo "operations: save register_export register_import upgrade_10_to_12 restore_replace kladr_import" >&2
  echo "Exit status 0 when no invariant was violated, 1 otherwise, 2 for a wrong command line." >&2
  exit 2
}
[ "${1:-}" = "--help" ] && usage
kills="${1:-200}"
[[ "$kills" =~ ^[0-9]+$ ]] && [ "$kills" -gt 0 ] || usage
filter="*${2:-}*"
launcher=()
command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)
cmake --preset "${LANERIX_PRESET:-default}" "${launcher[@]}" >/dev/null
cmake --build build -j2 --target crash_tests
LANERIX_CRASH_KILLS="$kills" build/tests/crash/crash_tests --gtest_filter="$filter"
