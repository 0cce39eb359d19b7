#!/usr/bin/env bash
# Builds the Debian package lanerix_VERSION_ARCH.deb (printed on the last line)
# from a build folder of its own, build-package/: an optimised build of the
# programs and the updater library only (no tests, no benchmarks), installed
# under /usr, stripped. It shares the compiler cache with build/ (same build
# type), so after an ordinary build it compiles little.
set -euo pipefail
cd "$(dirname "$0")/.."
dir="${LANERIX_PACKAGE_BUILD_DIR:-build-package}"
launcher=()
command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)
cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_INSTALL_PREFIX=/usr \
      -DBUILD_TESTING=OFF -DLANERIX_BENCH=OFF "${launcher[@]}" >/dev/null
cmake --build "$dir" -j"${LANERIX_JOBS:-2}"
rm -f "$dir"/package/lanerix_*.deb
(cd "$dir" && cpack -G DEB >/dev/null)
deb=$(ls "$dir"/package/lanerix_*.deb)
echo "$deb"
