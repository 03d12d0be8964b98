#!/usr/bin/env bash
# Installs every Debian package the build, the programs and the tests need; skips what is present.
set -euo pipefail
packages=(
  build-essential cmake ninja-build pkg-config python3
  qt6-base-dev libgl-dev libsqlite3-dev libpoppler-qt6-dev libfontconfig-dev libx11-dev
  fonts-ipafont-gothic fonts-ipafont-mincho fontconfig
  zlib1g-dev libpng-dev libgtest-dev libgmock-dev googletest libbenchmark-dev
  qt6-translations-l10n xvfb xauth openbox xdotool imagemagick poppler-utils
  libcups2-dev libcupsimage2-dev cups cups-filters cups-client
  clang libclang-rt-14-dev
)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  SUDO=""; [ "$(id -u)" -ne 0 ] && SUDO=sudo
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
