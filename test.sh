#!/usr/bin/env bash
# Builds Vantor (WVT) and runs every test headless.
set -euo pipefail
cd "$(dirname "$0")"
./tools/setup.sh
./tools/build.sh
cd build
QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j "$(nproc)" "$@"
