#!/usr/bin/env bash
# Installs every Debian package that building, testing and running hueLOUPE need.
# Idempotent: when everything is present it only checks and exits.
set -euo pipefail

PACKAGES=(
  build-essential cmake ninja-build pkg-config
  qt6-base-dev libgl-dev
  libx11-dev libxext-dev libxdamage-dev libxfixes-dev
  libfreetype-dev libfontconfig-dev fonts-liberation
  libeigen3-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  xvfb xdotool x11-xserver-utils x11-utils x11-apps imagemagick xdg-utils jq bc
  clang-format
)

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  echo "setup: all ${#PACKAGES[@]} packages present"
  exit 0
fi

SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
echo "setup: installing ${missing[*]}"
$SUDO apt-get update -qq
DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
