#!/usr/bin/env bash
# Installs every Debian package that building, testing and running hueLOUPE need.
# Idempotent: when everything is present it only checks and exits.
set -euo pipefail

PACKAGES=(
  build-essential cmake ninja-build pkg-config
  qt6-base-dev libgl-dev
  libx11-dev libx11-xcb-dev libxcb-shm0-dev libxext-dev libxdamage-dev libxfixes-dev libxi-dev libpipewire-0.3-dev
  libfreetype-dev libfontconfig-dev fonts-liberation
  libeigen3-dev
  # Display profiles: LittleCMS, RandR for the monitors the profiles belong to, the
  # standard RGB profiles the tests measure through, and the private bus on which the tests'
  # stand-in for colord serves (dbus-daemon, below).
  liblcms2-dev libxrandr-dev colord-data
  libgtest-dev libgmock-dev libbenchmark-dev
  xvfb xdotool x11-xserver-utils x11-utils x11-apps imagemagick xdg-utils jq bc
  xclip  # the end-to-end tests read the copied readouts back from the clipboard
  clang-format clang-tidy-14  # the formatting check; scripts/clang_tidy.sh
  locales
  # The Wayland end-to-end tests: a private headless GNOME session (compositor with XWayland,
  # PipeWire, the desktop portal), a native Qt window, pictures of the session's screen.
  mutter xwayland pipewire pipewire-bin wireplumber dbus-daemon dbus-bin libglib2.0-bin
  xdg-desktop-portal xdg-desktop-portal-gnome qt6-wayland
  gstreamer1.0-tools gstreamer1.0-pipewire gstreamer1.0-plugins-base
  # The Debian package: building it, its validators, and the clean Debian 12 it is installed
  # into by the package test.
  dpkg-dev lintian appstream desktop-file-utils man-db debootstrap wget
  # The GNOME 48 desktop of the Wayland tests: a Debian 13 root made with debootstrap, once.
  curl
)

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi

if [ ${#missing[@]} -eq 0 ]; then
  echo "setup: all ${#PACKAGES[@]} packages present"
else
  echo "setup: installing ${missing[*]}"
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

# A locale whose decimal separator is a comma: the tests check that no number the program shows
# or writes follows it.
if ! locale -a 2>/dev/null | grep -qix 'de_DE.utf8'; then
  echo "setup: generating the de_DE.UTF-8 locale"
  $SUDO sed -i 's/^# *\(de_DE.UTF-8 UTF-8\)/\1/' /etc/locale.gen
  grep -qx 'de_DE.UTF-8 UTF-8' /etc/locale.gen || echo 'de_DE.UTF-8 UTF-8' | $SUDO tee -a /etc/locale.gen >/dev/null
  $SUDO locale-gen >/dev/null
fi
