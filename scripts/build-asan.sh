#!/usr/bin/env bash
# The whole native suite under AddressSanitizer and UndefinedBehaviorSanitizer (GCC), halting on
# the first report (the fuzz targets run in scripts/build-fuzz.sh).
#
# Usage: scripts/build-asan.sh [build-dir (default build/asan)]
# Environment: JOBS (see scripts/common.sh).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
# shellcheck source=scripts/common.sh
. "$root/scripts/common.sh"
build=${1:-$root/build/asan}

sanitize="-fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer"
# GCC's flow analysis misreads the sanitizers' instrumentation (in libstdc++'s regex among others).
nowarn="-Wno-maybe-uninitialized"
export_sanitizer_options

cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_C_FLAGS="$sanitize $nowarn" -DCMAKE_CXX_FLAGS="$sanitize $nowarn" \
  -DCMAKE_EXE_LINKER_FLAGS="$sanitize" -DCMAKE_SHARED_LINKER_FLAGS="$sanitize" \
  -DCMAKE_MODULE_LINKER_FLAGS="$sanitize" -DSORVANE_BUILD_BENCHMARKS=OFF >/dev/null
cmake --build "$build" -j "$sorvane_jobs"
ctest --test-dir "$build" --output-on-failure -j "$sorvane_jobs" --timeout 900

