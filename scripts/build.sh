#!/usr/bin/env bash
# Configures and builds Lanerix into build/ (program folder: build/prog).
set -euo pipefail
cd "$(dirname "$0")/.."
# LANERIX_PRESET=ci builds with warnings as errors.
preset="${LANERIX_PRESET:-default}"
launcher=()
command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)
cmake --preset "$preset" "${launcher[@]}" >/dev/null
cmake --build build -j"$(nproc)"
