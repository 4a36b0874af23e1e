#!/usr/bin/env bash
# Builds the race tests (CTest label "race", target race_tests: the test executables marked RACE
# in their CMakeLists) with ThreadSanitizer and runs them.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build/tsan}
# shellcheck source=scripts/common.sh
. "$root/scripts/common.sh"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_CXX_FLAGS=-fsanitize=thread -DCMAKE_C_FLAGS=-fsanitize=thread \
  -DCMAKE_EXE_LINKER_FLAGS=-fsanitize=thread -DCMAKE_SHARED_LINKER_FLAGS=-fsanitize=thread \
  -DCMAKE_MODULE_LINKER_FLAGS=-fsanitize=thread -DSORVANE_BUILD_BENCHMARKS=OFF >/dev/null
cmake --build "$build" -j "$sorvane_jobs" --target race_tests
TSAN_OPTIONS="halt_on_error=1 second_deadlock_stack=1" \
  ctest --test-dir "$build" --output-on-failure -L '^race$' --no-tests=error -j "$sorvane_jobs"
