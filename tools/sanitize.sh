#!/usr/bin/env bash
# Builds the whole suite with AddressSanitizer and UBSan into build-asan/ and runs
# it, fuzz-corpus replays included. Leaks inside third-party libraries are
# suppressed by tests/sanitizer/lsan.supp; every other finding fails its test.
#   tools/sanitize.sh [ctest options]
set -euo pipefail
cd "$(dirname "$0")/.."
./tools/setup.sh
build=build-asan
# -O1 keeps the build and the run short; line tables are enough for the reports.
flags="-fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer -O1 -g1"
if [ ! -f "$build/build.ninja" ]; then
  cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug \
    -DCMAKE_C_FLAGS="$flags" -DCMAKE_CXX_FLAGS="$flags" \
    -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=address,undefined"
fi
cmake --build "$build" -j "${WVT_JOBS:-$(nproc)}"
supp="$PWD/tests/sanitizer/lsan.supp"
cd "$build"
QT_QPA_PLATFORM=offscreen \
ASAN_OPTIONS="detect_leaks=1:strict_string_checks=1:detect_stack_use_after_return=1" \
LSAN_OPTIONS="suppressions=$supp:print_suppressions=0" \
UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1" \
  ctest --output-on-failure -j "${WVT_JOBS:-$(nproc)}" "$@"
