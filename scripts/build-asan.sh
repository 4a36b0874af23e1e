#!/usr/bin/env bash
# The whole native suite under AddressSanitizer and UndefinedBehaviorSanitizer (GCC), halting on
# the first report; then every fuzz target (clang, libFuzzer) for a bounded time from its seeds.
#
# Usage: scripts/build-asan.sh [asan-build-dir] [fuzz-build-dir]
# Environment: JOBS (default 6); SORVANE_FUZZ_SECONDS, seconds per fuzz target (default 15).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build/asan}
fuzz=${2:-$root/build/fuzz}
jobs=${JOBS:-6}
seconds=${SORVANE_FUZZ_SECONDS:-15}

sanitize="-fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer"
# GCC's flow analysis misreads the sanitizers' instrumentation (in libstdc++'s regex among others).
nowarn="-Wno-maybe-uninitialized"
export ASAN_OPTIONS="halt_on_error=1:detect_leaks=1:strict_string_checks=1:detect_stack_use_after_return=1"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1"
# Only leaks inside third-party modules (by path) are suppressed.
export LSAN_OPTIONS="suppressions=$root/scripts/lsan-suppressions.txt:print_suppressions=0"

cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_C_FLAGS="$sanitize $nowarn" -DCMAKE_CXX_FLAGS="$sanitize $nowarn" \
  -DCMAKE_EXE_LINKER_FLAGS="$sanitize" -DCMAKE_SHARED_LINKER_FLAGS="$sanitize" \
  -DCMAKE_MODULE_LINKER_FLAGS="$sanitize" -DSORVANE_BUILD_BENCHMARKS=OFF >/dev/null
cmake --build "$build" -j "$jobs"
ctest --test-dir "$build" --output-on-failure -j "$jobs" --timeout 900

# Fuzz targets: clang with libFuzzer; each starts from a copy of its seed corpus in the tree.
CC=clang CXX=clang++ cmake -S "$root" -B "$fuzz" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DSORVANE_BUILD_FUZZERS=ON -DSORVANE_BUILD_BENCHMARKS=OFF >/dev/null
targets=$(sed -n 's/^sorvane_add_fuzzer(\([A-Za-z0-9_]*\).*/\1/p' "$root/tests/fuzz/CMakeLists.txt")
# shellcheck disable=SC2086
cmake --build "$fuzz" -j "$jobs" --target $targets
for target in $targets; do
  corpus="$fuzz/corpus/$target"
  rm -rf "$corpus" && mkdir -p "$corpus"
  cp "$root/tests/fuzz/seeds/$target"/* "$corpus/"
  echo "== fuzzing $target for ${seconds}s"
  "$fuzz/tests/fuzz/$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
    -artifact_prefix="$fuzz/$target-" "$corpus" 2>"$fuzz/$target.log" ||
    { tail -n 60 "$fuzz/$target.log"; echo "fuzz target $target failed; input in $fuzz/$target-*" >&2; exit 1; }
  grep -E '^stat::number_of_executed_units' "$fuzz/$target.log" || true
done
