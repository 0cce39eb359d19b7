#!/usr/bin/env bash
# Runs the embedded-database tests with the clock starting one minute before
# midnight, so that dates compared across the change of day show up. The
# faked clock reaches the test processes and the embedded engine inside them
# (a server in another process keeps the real clock, so the server tests are
# left out). Needs a build (scripts/build.sh).
set -euo pipefail
cd "$(dirname "$0")/.."
if ! command -v faketime >/dev/null; then
  SUDO=""
  [ "$(id -u)" -eq 0 ] || SUDO="sudo"
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends faketime
fi
unset LANERIX_TEST_SERVER
export QT_QPA_PLATFORM=offscreen
faketime -f "@$(date +%F) 23:59:00" \
  ctest --test-dir build --output-on-failure -j"$(nproc)" --timeout 600 "$@"
