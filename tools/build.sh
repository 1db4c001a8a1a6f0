#!/usr/bin/env bash
# Configures (once, and again whenever CMake options are given) and builds into build/.
#   tools/build.sh [-DNAME=VALUE ...]
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD_DIR="${WVT_BUILD_DIR:-build}"
if [ ! -f "$BUILD_DIR/build.ninja" ] || [ $# -gt 0 ]; then
  cmake -S . -B "$BUILD_DIR" -G Ninja "$@"
fi
cmake --build "$BUILD_DIR" -j "$(nproc)"
