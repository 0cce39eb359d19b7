#!/usr/bin/env bash
# Builds the plain C++ tests (not the window tests) with AddressSanitizer and
# UndefinedBehaviorSanitizer and runs them. They share build-fuzz/ with the fuzz
# targets (scripts/fuzz.sh): one clang build of the libraries serves both.
# Expects the Firebird server of scripts/test.sh to be running for the server
# tests.
set -euo pipefail
cd "$(dirname "$0")/.."
launcher=()
command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)
cmake --preset fuzz "${launcher[@]}" >/dev/null
# The test executables that do not link the window tests' main.
targets=()
while read -r exe; do
  name="${exe##*/}"
  if ! awk -v t="build $exe" '(index($0, t " ") == 1 || index($0, t ":") == 1) { found = 1; next }
         found && /^build / { exit }
         found && /LINK_LIBRARIES/ && /qtmain/ { q = 1 }
         END { exit q ? 0 : 1 }' build-fuzz/build.ninja; then
    targets+=("$name")
  fi
done < <(ninja -C build-fuzz -t targets all | sed -n 's/^\(tests\/[^ []*\): CXX_EXECUTABLE_LINKER.*/\1/p')
cmake --build build-fuzz -j2 --target "${targets[@]}"
# Leaks are left to the fuzz runs: Qt and the Firebird client keep their
# process-wide allocations to the end.
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=0:abort_on_error=1}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"
export QT_QPA_PLATFORM=offscreen
# Tests of executables not built here are left out.
ctest --test-dir build-fuzz --output-on-failure -j2 --timeout 900 -E '_NOT_BUILT'
