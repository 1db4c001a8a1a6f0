#!/usr/bin/env bash
# Configures (once, and again whenever CMake options are given) and builds into build/.
#   tools/build.sh [-DNAME=VALUE ...]
# A new build folder takes the compilers of tools/compilers.sh; a folder keeps the ones it was
# first configured with.
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD_DIR="${WVT_BUILD_DIR:-build}"
if [ ! -f "$BUILD_DIR/build.ninja" ]; then
  . tools/compilers.sh
  set -- -DCMAKE_C_COMPILER="$cc" -DCMAKE_CXX_COMPILER="$cxx" "$@"
fi
if [ ! -f "$BUILD_DIR/build.ninja" ] || [ $# -gt 0 ]; then
  cmake -S . -B "$BUILD_DIR" -G Ninja "$@"
fi
# WVT_JOBS limits the parallel compiles where several builds share the machine.
cmake --build "$BUILD_DIR" -j "${WVT_JOBS:-$(nproc)}"
