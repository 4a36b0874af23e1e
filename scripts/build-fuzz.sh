#!/usr/bin/env bash
# Builds the fuzz targets (clang, libFuzzer, with AddressSanitizer and UndefinedBehaviorSanitizer)
# and fuzzes each for a bounded time from its seeds: the tests labelled "fuzz" (tests/fuzz).
#
# Usage: scripts/build-fuzz.sh [build-dir (default build/fuzz)]
# Environment: JOBS (see scripts/common.sh); SORVANE_FUZZ_SECONDS, seconds per target (default 15).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
# shellcheck source=scripts/common.sh
. "$root/scripts/common.sh"
build=${1:-$root/build/fuzz}
export_sanitizer_options

CC=clang CXX=clang++ cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DSORVANE_BUILD_FUZZERS=ON -DSORVANE_BUILD_BENCHMARKS=OFF >/dev/null
cmake --build "$build" -j "$sorvane_jobs" --target fuzz_targets
ctest --test-dir "$build" --output-on-failure -L '^fuzz$' --no-tests=error -j "$sorvane_jobs"
