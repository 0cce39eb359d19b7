#!/usr/bin/env bash
# Installs what is missing, builds, starts a Firebird server on 127.0.0.1 for the
# server tests and runs every test.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
bash scripts/build.sh
bash scripts/check-format.sh
# Stop the server afterwards only when this run started it.
if [ "$(bash scripts/firebird-server.sh start)" = "started" ]; then
  trap 'bash scripts/firebird-server.sh stop' EXIT
fi
export LANERIX_TEST_SERVER=127.0.0.1
export QT_QPA_PLATFORM=offscreen
ctest --test-dir build --output-on-failure -j"$(nproc)" --timeout 600
# Every fuzz target for 20 seconds on its corpus, then the plain C++ tests
# again under AddressSanitizer and UndefinedBehaviorSanitizer, built on the
# fuzz targets' libraries.
bash scripts/fuzz.sh all 20
bash scripts/test-asan.sh
# The Debian package: built, installed, used as an ordinary user, removed and
# purged (root only: it installs packages).
if [ "$(id -u)" -eq 0 ]; then
  bash scripts/package-test.sh
else
  echo "test: the package check installs packages and needs root; not run"
fi
