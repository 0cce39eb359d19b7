#!/usr/bin/env bash
# Builds the Debian package lanerix_VERSION_ARCH.deb (printed on the last line)
# from the program's own build in build/ (configured for the prefix /usr by
# the default preset; a build tree still runs in its own folder): after
# scripts/build.sh nothing is compiled again. The installed files are stripped.
set -euo pipefail
cd "$(dirname "$0")/.."
dir="${LANERIX_PACKAGE_BUILD_DIR:-build}"
launcher=()
command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)
if [ "$dir" = build ]; then
  cmake --preset "${LANERIX_PRESET:-default}" "${launcher[@]}" >/dev/null
else
  cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_INSTALL_PREFIX=/usr \
        -DBUILD_TESTING=OFF -DLANERIX_BENCH=OFF "${launcher[@]}" >/dev/null
fi
prefix=$(sed -n 's/^CMAKE_INSTALL_PREFIX:PATH=//p' "$dir/CMakeCache.txt")
if [ "$prefix" != /usr ]; then
  echo "package: $dir is configured for the prefix $prefix, not /usr" >&2
  exit 1
fi
cmake --build "$dir" -j"${LANERIX_JOBS:-$(nproc)}"
rm -f "$dir"/package/lanerix_*.deb
(cd "$dir" && cpack -G DEB >/dev/null)
deb=$(ls "$dir"/package/lanerix_*.deb)
echo "$deb"
