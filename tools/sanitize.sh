#!/usr/bin/env bash
# Builds the whole suite with AddressSanitizer and UBSan into build-asan/ and runs
# it, fuzz-corpus replays included. Leaks inside third-party libraries are
# suppressed by tests/sanitizer/lsan.supp; every other finding fails its test.
# The tests that start the real program under an X server (label desktop and the
# placement check) are left to ./test.sh: under the sanitizers the program starts
# too slowly for their waits on the window manager. So are the caption checks of
# tests/layout (CaptionFitTest, StationCaptionFitTest): they check sizes, places and
# words and picture the windows, none of it memory, and the gadget-number test still
# builds every one of those windows here (in German).
# WVT_JOBS caps the build jobs (default: the number of cores); one and a half times as many tests run at once.
# WVT_STAGE=build stops after the build, WVT_STAGE=suite only runs the suite of an earlier one.
#   tools/sanitize.sh [ctest options]
set -euo pipefail
cd "$(dirname "$0")/.."
. tools/phase.sh
stage=${WVT_STAGE:-all}
build=build-asan
# clang or g++ (tools/compilers.sh): either has both sanitizers.
. tools/compilers.sh
# -O1 keeps the build and the run short; line tables are enough for the reports.
# vptr checks need every class instrumented; Qt's are not.
flags="-fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-sanitize=vptr"
lines=-gline-tables-only
case $cxx in *g++) lines=-g1 ;; esac
flags="$flags -fno-omit-frame-pointer -O1 $lines"
jobs=${WVT_JOBS:-$(nproc)}
# Under the sanitizers most tests compute rather than wait, and each holds a large heap: one test
# more than the cores per two cores keeps them busy through the waits, while twice as many
# only crowded each other (the same tests took longer in all on two cores).
test_jobs=$((jobs + (jobs + 1) / 2))
if [ "$stage" != suite ]; then
phase "sanitizer build"
./tools/setup.sh
# The compilers are chosen only once; every run applies the rest, so an older
# build folder takes up changed settings. Under the sanitizers a test runs several
# times slower than in ./test.sh, a whole-program start most of all: the time
# limits grow by the factor, the tests' own waits stay as they are.
compilers=()
[ -f "$build/build.ninja" ] || compilers=(-DCMAKE_C_COMPILER="$cc" -DCMAKE_CXX_COMPILER="$cxx")
# Debug keeps the assertions; its own -g would undo the line tables above. clang's
# precompiled headers name their headers by absolute paths, so a clone elsewhere takes
# from the compiler cache only what uses none; a build without a cache (CI's) compiles
# in less than half the time with them. The benchmarks are left out: ./test.sh's build
# compiles them with the same compiler and warnings, and no suite runs them. A compiler
# warning fails the build.
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug "${compilers[@]}" \
  -DCMAKE_C_FLAGS="$flags" -DCMAKE_CXX_FLAGS="$flags" -DCMAKE_C_FLAGS_DEBUG= -DCMAKE_CXX_FLAGS_DEBUG= \
  -DCMAKE_DISABLE_PRECOMPILE_HEADERS=OFF -DWVT_BENCHES=OFF -DWVT_WARNINGS_AS_ERRORS=ON \
  -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=address,undefined" \
  -DWVT_TEST_TIMEOUT_SCALE=5
cmake --build "$build" -j "$jobs"
[ "$stage" != build ] || exit 0
fi
supp="$PWD/tests/sanitizer/lsan.supp"
phase "sanitizer suite"
cd "$build"
# strict_string_checks finds our own unterminated strings; it stops the whole program under
# an X server in the keyboard library's strndup, so a desktop run of build-asan/wvt leaves it
# out (CONTRIBUTING.md).
# The suppressions name libraries, which a stack needs no symbols to match; with symbols, the
# leak check would start llvm-symbolizer in nearly every test for the stacks it then lets pass
# (half a second of processor time each, a third of the suite's). The findings are the same
# either way: a test that fails runs once more with symbols, so its report names functions,
# files and lines.
suite() {
  QT_QPA_PLATFORM=offscreen \
  ASAN_OPTIONS="detect_leaks=1:strict_string_checks=1:detect_stack_use_after_return=1:symbolize=$1" \
  LSAN_OPTIONS="suppressions=$supp:print_suppressions=0" \
  UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1:symbolize=$1" \
    ctest --output-on-failure -j "$test_jobs" -LE desktop -E '^DesktopPlacement|CaptionFitTest\.' "${@:2}"
}
rc=0
suite 0 "$@" || rc=$?
if [ "$rc" -ne 0 ]; then
  echo "tools/sanitize.sh: the failed tests once more, with symbols in their reports"
  suite 1 --rerun-failed "$@" || true
fi
exit "$rc"
