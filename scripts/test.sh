#!/usr/bin/env bash
# Installs what is missing, configures, builds with warnings on and runs every test.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh

build_dir=${PLOVIK_BUILD_DIR:-build}
# Unoptimised and without debug information: the quickest build to test.
launcher=()
# A compiler cache, where one is installed, makes a build of a fresh clone quick.
if command -v ccache >/dev/null; then launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache); fi
cmake -S . -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG="-O0 -g0" "${launcher[@]}"
cmake --build "$build_dir"

# Tests that speak D-Bus get a private session bus of their own. As many tests
# at once as CTEST_PARALLEL_LEVEL says, else one per core.
cd "$build_dir"
dbus-run-session -- ctest --output-on-failure -j "${CTEST_PARALLEL_LEVEL:-$(nproc)}"
