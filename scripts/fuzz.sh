#!/usr/bin/env bash
# Builds the fuzz targets (fuzz/*.cpp) with clang, libFuzzer, AddressSanitizer
# and UndefinedBehaviorSanitizer into build-fuzz/ and runs one target or all.
#
#   bash scripts/fuzz.sh [TARGET|all] [SECONDS]     (default: all, 60 seconds each)
#
# Each target starts from its seeds (fuzz/corpus/TARGET) and its saved crashes
# (fuzz/regressions/TARGET); what it learns is kept in build-fuzz/corpus/TARGET.
# A crash, leak or hang is copied to fuzz/regressions/TARGET/, where the normal
# test suite replays it (test fuzz_replay.TARGET). Per target the script prints
# its executions and coverage, and its log stays in build-fuzz/logs/TARGET.log.
# Extra libFuzzer options may be given in LANERIX_FUZZ_ARGS.
# Exit status 0 when every target ran clean, 1 when one found something, 2 for
# a wrong command line.
set -euo pipefail
cd "$(dirname "$0")/.."

usage() {
  echo "usage: bash scripts/fuzz.sh [TARGET|all] [SECONDS]" >&2
  echo "targets: $(ls fuzz/*.cpp | xargs -n1 basename | sed 's/\.cpp$//' | tr '\n' ' ')" >&2
  echo "Exit status 0 when every target ran clean, 1 when one found something, 2 for a wrong command line." >&2
  exit 2
}
[ "${1:-}" = "--help" ] && usage
target="${1:-all}"
seconds="${2:-60}"
[[ "$seconds" =~ ^[0-9]+$ ]] || usage
if [ "$target" = "all" ]; then
  targets=($(ls fuzz/*.cpp | xargs -n1 basename | sed 's/\.cpp$//'))
else
  [ -f "fuzz/$target.cpp" ] || usage
  targets=("$target")
fi

launcher=()
command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)
cmake --preset fuzz "${launcher[@]}" >/dev/null
build_targets=()
for t in "${targets[@]}"; do build_targets+=("fuzz_$t"); done
cmake --build build-fuzz -j2 --target "${build_targets[@]}"

export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1:allocator_may_return_null=1}"
# Leaks inside the system's libzip on damaged archives are not ours to fix.
export LSAN_OPTIONS="${LSAN_OPTIONS:-suppressions=$PWD/fuzz/lsan.supp}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"
found=0
clean=0
failed=0
for t in "${targets[@]}"; do
  work="build-fuzz/corpus/$t"
  artifacts="build-fuzz/artifacts/$t"
  mkdir -p "$work" "$artifacts" build-fuzz/logs
  log="build-fuzz/logs/$t.log"
  dirs=("$work")
  [ -d "fuzz/corpus/$t" ] && dirs+=("fuzz/corpus/$t")
  [ -d "fuzz/regressions/$t" ] && dirs+=("fuzz/regressions/$t")
  status=0
  # Each input gets 10 seconds and the process 2 GB; both limits are findings.
  "build-fuzz/fuzz/fuzz_$t" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
    -max_len=65536 -print_final_stats=1 -artifact_prefix="$artifacts/" \
    ${LANERIX_FUZZ_ARGS:-} "${dirs[@]}" >"$log" 2>&1 || status=$?
  # A target that fails on its first input prints no coverage line.
  execs=$(grep -o 'stat::number_of_executed_units: [0-9]*' "$log" | awk '{print $2}' | tail -1 || true)
  cov=$(grep -Eo 'cov: [0-9]+ ft: [0-9]+' "$log" | tail -1 || true)
  echo "fuzz $t: ${execs:-?} executions in ${seconds} s, ${cov:-no coverage line}"
  shopt -s nullglob
  saved=("$artifacts"/crash-* "$artifacts"/leak-* "$artifacts"/timeout-* "$artifacts"/oom-*)
  shopt -u nullglob
  if [ "$status" -ne 0 ] || [ ${#saved[@]} -gt 0 ]; then
    found=1
    failed=$((failed + 1))
    mkdir -p "fuzz/regressions/$t"
    for f in "${saved[@]}"; do
      mv "$f" "fuzz/regressions/$t/"
      echo "fuzz $t: found $(basename "$f"), kept in fuzz/regressions/$t/"
    done
    echo "fuzz $t: exit status $status; the end of $log:"
    tail -40 "$log"
  else
    clean=$((clean + 1))
  fi
done
echo "fuzz: $clean passed, $failed failed"
exit "$found"
