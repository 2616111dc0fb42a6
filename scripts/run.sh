#!/usr/bin/env bash
# Installs what is missing, builds Plovik (RelWithDebInfo, into build-run/),
# registers it with the desktop and starts it. Arguments go to plovik.
# When Plovik runs already, the running one comes to the front.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh

build_dir=${PLOVIK_RUN_BUILD_DIR:-build-run}
cmake -S . -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build "$build_dir" --target plovik --parallel "${PLOVIK_JOBS:-$(nproc)}"

exe="$(pwd)/$build_dir/shell/plovik"
scripts/install-desktop-entry.sh "$exe" "$(pwd)/$build_dir/toolkit/art/plovik_app_icon.png"
exec "$exe" "$@"
