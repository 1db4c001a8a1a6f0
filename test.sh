#!/usr/bin/env bash
# Builds Vantor (WVT) and runs every test headless.
set -euo pipefail
cd "$(dirname "$0")"
./tools/setup.sh
# The folders use only the folders below them (src/layers.txt): the includes
# before the build, the libraries' symbols after it.
./tools/check_layers
./tools/build.sh
./tools/check_layers build
cd build
QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j "$(nproc)" "$@"
