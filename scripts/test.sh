#!/usr/bin/env bash
# Installs what is missing, builds, starts a Firebird server on 127.0.0.1 for the
# server tests and runs the test suite (embedded and server tests).
#
#   bash scripts/test.sh          the suite
#   bash scripts/test.sh --all    the suite, then every fuzz target for 20 seconds,
#                                 the sanitizer build of the plain tests and, as
#                                 root, the Debian package check (what CI runs)
#
# Each stage prints how long it took; the last lines sum them up.
set -euo pipefail
cd "$(dirname "$0")/.."

all=0
case "${1:-}" in
"") ;;
--all) all=1 ;;
*) echo "usage: bash scripts/test.sh [--all]" >&2; exit 2 ;;
esac

declare -a stage_lines=()
started_all=$SECONDS
# Runs one stage and notes its time; a failing stage ends the run with its status.
stage() {
  local name="$1"; shift
  local start=$SECONDS
  echo "== test: $name"
  "$@"
  local took=$((SECONDS - start))
  stage_lines+=("$(printf '%-12s %4d min %02d s' "$name" $((took / 60)) $((took % 60)))")
  echo "== test: $name took $((took / 60)) min $((took % 60)) s"
}

run_suite() {
  export LANERIX_TEST_SERVER=127.0.0.1
  export QT_QPA_PLATFORM=offscreen
  ctest --test-dir build --output-on-failure -j"$(nproc)" --timeout 600
}

package_check() {
  # It installs and removes packages: root only.
  if [ "$(id -u)" -eq 0 ]; then
    bash scripts/package-test.sh
  else
    echo "test: the package check installs packages and needs root; not run"
  fi
}

stage install bash scripts/install-deps.sh
stage build bash scripts/build.sh
stage format bash scripts/check-format.sh
if [ -f scripts/check-layers.sh ]; then
  stage layers bash scripts/check-layers.sh
fi
# Stop the server afterwards only when this run started it.
if [ "$(bash scripts/firebird-server.sh start)" = "started" ]; then
  trap 'bash scripts/firebird-server.sh stop' EXIT
fi
stage suite run_suite
if [ "$all" = 1 ]; then
  # Every fuzz target on its corpus, then the plain C++ tests again under
  # AddressSanitizer and UndefinedBehaviorSanitizer on the fuzz targets' libraries.
  stage fuzz bash scripts/fuzz.sh all 20
  stage sanitizers bash scripts/test-asan.sh
  stage package package_check
fi

echo "== test: time per stage"
printf '   %s\n' "${stage_lines[@]}"
total=$((SECONDS - started_all))
echo "   all          $((total / 60)) min $((total % 60)) s"
