#!/usr/bin/env bash
# Configures (once, and again whenever CMake options are given) and builds into build/.
#   tools/build.sh [-DNAME=VALUE ...]
# A new build folder is compiled with clang where it is installed (tools/setup.sh installs it),
# as the sanitizer build is: it compiles the program in about the time g++ takes and the tests'
# code in less than half. g++ builds it too: WVT_CXX=g++ WVT_CC=gcc for a new folder. An older
# folder keeps the compiler it was configured with.
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD_DIR="${WVT_BUILD_DIR:-build}"
if [ ! -f "$BUILD_DIR/build.ninja" ]; then
  cc=${WVT_CC:-$(command -v clang-14 || command -v clang || command -v gcc)}
  cxx=${WVT_CXX:-$(command -v clang++-14 || command -v clang++ || command -v g++)}
  set -- -DCMAKE_C_COMPILER="$cc" -DCMAKE_CXX_COMPILER="$cxx" "$@"
fi
if [ ! -f "$BUILD_DIR/build.ninja" ] || [ $# -gt 0 ]; then
  cmake -S . -B "$BUILD_DIR" -G Ninja "$@"
fi
cmake --build "$BUILD_DIR" -j "$(nproc)"
