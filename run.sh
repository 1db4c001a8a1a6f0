#!/usr/bin/env bash
# Builds Vantor (WVT) and starts it from the build folder.
set -euo pipefail
cd "$(dirname "$0")"
./tools/setup.sh
./tools/build.sh
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ -z "${QT_QPA_PLATFORM:-}" ]; then
  echo "run.sh: no display found (DISPLAY is not set); start it from a desktop session." >&2
  exit 1
fi
exec ./build/wvt "$@"
