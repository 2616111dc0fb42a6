#!/usr/bin/env bash
# Installs the Debian 12 packages that building, running and testing need.
# Only packages that are missing are installed; nothing is fetched from anywhere else.
set -euo pipefail

packages=(
  g++ cmake ninja-build pkg-config
  qt6-base-dev qt6-svg-dev qt6-tools-dev qt6-l10n-tools
  qt6-multimedia-dev
  qt6-speech-dev qt6-speech-flite-plugin
  qt6-webengine-dev
  libical-dev libplist-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  xvfb xauth dbus xdotool
  xdg-utils desktop-file-utils
  fonts-noto-cjk fonts-dejavu-core fonts-liberation2 fonts-noto-color-emoji
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done

[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing: ${missing[*]}"
sudo=""
if [ "$(id -u)" -ne 0 ]; then sudo="sudo"; fi
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -q
$sudo apt-get install -y -q --no-install-recommends "${missing[@]}"
