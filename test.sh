#!/usr/bin/env bash
# Builds Vantor (WVT) and runs every test headless.
#   ./test.sh [ctest options]
# WVT_STAGE=setup only installs the packages, WVT_STAGE=build only builds (after an earlier
# set-up) and runs the build's checks, WVT_STAGE=suite only runs the suite of an earlier
# build (.ci/run runs the three apart).
set -euo pipefail
cd "$(dirname "$0")"
. tools/phase.sh
stage=${WVT_STAGE:-all}
if [ "$stage" = all ] || [ "$stage" = setup ]; then
phase set-up
./tools/setup.sh
[ "$stage" != setup ] || exit 0
fi
if [ "$stage" != suite ]; then
# The folders use only the folders below them (src/layers.txt): the includes
# before the build, the libraries' symbols after it.
./tools/check_layers
phase build
# A compiler warning fails the build.
./tools/build.sh -DWVT_WARNINGS_AS_ERRORS=ON
./tools/check_layers build
# No two files of one compile unit define a file-local name alike.
./tools/check_units build
# The desktop tests (CTest label "desktop") start their own X server with a window manager;
# without the X tools they skip themselves and say so.
missing=""
for tool in Xvfb openbox xdotool xprop xwininfo xwd xwdtopnm pngtopnm scrot; do
  command -v "$tool" >/dev/null 2>&1 || missing="$missing $tool"
done
if [ -n "$missing" ]; then
  echo "test.sh: desktop tests SKIPPED (not installed:$missing)"
else
  echo "test.sh: desktop tests run under Xvfb with openbox (label 'desktop')"
fi
[ "$stage" != build ] || exit 0
fi
phase suite
cd build
# Most tests spend their time waiting for a window, a peer or a time-out: twice as many
# jobs as cores keep the cores busy.
QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j "$(($(nproc) * 2))" "$@"
