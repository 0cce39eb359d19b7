#!/usr/bin/env bash
# Installs every Debian package that building, testing and running Lanerix need.
# Idempotent and non-interactive: packages already present are left alone.
set -euo pipefail

PACKAGES=(
  build-essential cmake ninja-build pkg-config ccache clang-format
  qt6-base-dev qt6-base-dev-tools libgl-dev
  qt6-translations-l10n adwaita-icon-theme
  firebird-dev libfbclient2 firebird3.0-server firebird3.0-utils
  libssl-dev openssl libengine-gost-openssl
  libcurl4-openssl-dev libxml2-dev libzip-dev libzint-dev libshp-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  dmtx-utils poppler-utils libxlsxwriter-dev python3 python3-lxml
  help2man desktop-file-utils
  qtkeychain-qt6-dev
  libavahi-client-dev
  # fuzz targets: clang with libFuzzer and the sanitizers
  clang libclang-rt-dev llvm
)

missing=()
for p in "${PACKAGES[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done

if [ ${#missing[@]} -eq 0 ]; then
  echo "install-deps: everything is installed"
  exit 0
fi

SUDO=""
[ "$(id -u)" -eq 0 ] || SUDO="sudo"
echo "install-deps: installing ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
