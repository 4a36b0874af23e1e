#!/usr/bin/env bash
# Configures and builds the native Linux tree with its tests and benchmarks:
#   scripts/build-linux.sh [build-dir (default build/linux)] [extra cmake args...]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build/linux}
shift || true
# shellcheck source=scripts/common.sh
. "$root/scripts/common.sh"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DSORVANE_BUILD_TESTS=ON \
  -DSORVANE_BUILD_BENCHMARKS=ON "$@" >/dev/null
cmake --build "$build" -j "$sorvane_jobs"
