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
  libical-dev libplist-dev libsqlite3-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  xvfb xauth dbus xdotool
  xdg-utils desktop-file-utils python3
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

# Another install (a second run, an unattended upgrade) may hold the package
# locks: wait up to this many seconds for them instead of failing at once.
lock_wait=${PLOVIK_APT_LOCK_WAIT:-900}
apt_get() {
  $sudo env LC_ALL=C apt-get -o DPkg::Lock::Timeout="$lock_wait" "$@"
}

# The lists' lock is not covered by that timeout: try again while it is held.
log=$(mktemp)
trap 'rm -f "$log"' EXIT
waited=0
until apt_get update -q 2>&1 | tee "$log"; do
  if ! grep -q 'Could not get lock' "$log" || [ "$waited" -ge "$lock_wait" ]; then
    exit 1
  fi
  echo "Waiting for the package lists' lock..."
  sleep 5
  waited=$((waited + 5))
done
apt_get install -y -q --no-install-recommends "${missing[@]}"
