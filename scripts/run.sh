#!/usr/bin/env bash
# Installs what is missing, builds, creates the databases when missing and starts Lanerix
# on its embedded database in the program folder build/prog.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
bash scripts/build.sh
./build/prog/lanerix-cli --home build/prog initdb
exec ./build/prog/lanerix "$@"
