#!/usr/bin/env bash
# A fuzzing campaign for one target of tests/fuzz with libFuzzer, AddressSanitizer
# and UBSan (clang, build folder build-fuzz/).
#   tools/fuzz.sh <target> [seconds] [more libFuzzer options]
# New inputs that reach new code go to build-fuzz/corpus/<target>/ (the seeds in
# tests/fuzz/corpus/<target>/ are only read); crashes, leaks, time-outs and
# out-of-memory inputs go to tests/fuzz/crashes/<target>-*. Once the fault is
# fixed, move the input into the target's corpus so every test run replays it.
set -euo pipefail
cd "$(dirname "$0")/.."
if [ $# -lt 1 ] || [ ! -f "tests/fuzz/fuzz_$1.cpp" ]; then
  echo "usage: tools/fuzz.sh <target> [seconds]; targets:" >&2
  ls tests/fuzz/fuzz_*.cpp | sed 's|.*/fuzz_||; s|\.cpp$||' | grep -v '^support$' >&2
  exit 2
fi
target=$1
seconds=${2:-600}
shift $(($# < 2 ? $# : 2))

cc=$(command -v clang-14 || command -v clang || true)
cxx=$(command -v clang++-14 || command -v clang++ || true)
if [ -z "$cc" ] || [ -z "$cxx" ]; then
  echo "clang is needed for a campaign (tools/setup.sh installs clang-14)" >&2
  exit 1
fi

build=${WVT_FUZZ_BUILD_DIR:-build-fuzz}
# vptr checks need every class instrumented; Qt's are not.
flags="-fsanitize=address,undefined,fuzzer-no-link -fno-sanitize-recover=undefined -fno-sanitize=vptr"
flags="$flags -fno-omit-frame-pointer -gline-tables-only"
mkdir -p "$build"
# Several campaigns may start at once; one builds at a time.
(
  flock 9
  if [ ! -f "$build/build.ninja" ]; then
    cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
      -DCMAKE_C_COMPILER="$cc" -DCMAKE_CXX_COMPILER="$cxx" \
      -DCMAKE_C_FLAGS="$flags" -DCMAKE_CXX_FLAGS="$flags" \
      -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=address,undefined" -DWVT_FUZZ_ENGINE=ON
  fi
  cmake --build "$build" -j "${WVT_JOBS:-$(nproc)}" --target "fuzz_$target"
) 9>"$build/.build-lock"

work="$build/corpus/$target"
mkdir -p "$work" tests/fuzz/crashes
dict=()
[ -f "tests/fuzz/dict/$target.dict" ] && dict=(-dict="tests/fuzz/dict/$target.dict")
export QT_QPA_PLATFORM=offscreen
# A smaller quarantine keeps ASan's own memory well below the 512 MB limit.
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1:allocator_may_return_null=1:quarantine_size_mb=32}"
export LSAN_OPTIONS="suppressions=$PWD/tests/sanitizer/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
exec "$build/tests/fuzz/fuzz_$target" "$work" "tests/fuzz/corpus/$target" "${dict[@]}" \
  -rss_limit_mb=512 -timeout=2 -max_total_time="$seconds" -print_final_stats=1 \
  -artifact_prefix="tests/fuzz/crashes/$target-" "$@"
