#!/usr/bin/env bash
# Windows cross build and its tests under wine.
#
# Usage: scripts/build-windows.sh [native-build-dir]
#   native-build-dir  the native tree; it is configured when needed and built first, for the
#                     build-time programs that the cross build runs (default: <repo>/build/linux)
# Environment: SORVANE_WIN_BUILD_DIR (default <repo>/build/windows), JOBS (see scripts/common.sh).
#
# Steps: the static dependencies (scripts/build-windows-deps.sh, cached in <win tree>/deps), the
# cross configure and build, then ctest under wine in a private prefix (no display, no crash
# debugger); ctest also checks the plug-in DLLs (scripts/check-windows-dll.sh).
set -euo pipefail

repo=$(cd "$(dirname "$0")/.." && pwd)
# shellcheck source=scripts/common.sh
. "$repo/scripts/common.sh"
native=${1:-$repo/build/linux}
[[ -f $native/CMakeCache.txt ]] || bash "$repo/scripts/build-linux.sh" "$native"
native=$(cd "$native" && pwd)
win=${SORVANE_WIN_BUILD_DIR:-$repo/build/windows}
mkdir -p "$win"
win=$(cd "$win" && pwd)

# The build-time programs come from the native tree: bring it up to date (a no-op when built).
cmake --build "$native" -j"$sorvane_jobs"

"$repo/scripts/build-windows-deps.sh" "$win/deps"

cmake -S "$repo" -B "$win" -G Ninja \
  -DCMAKE_TOOLCHAIN_FILE="$repo/cmake/toolchain-mingw64.cmake" \
  -DSORVANE_NATIVE_BUILD_DIR="$native" \
  -DSORVANE_WINDOWS_DEPS_DIR="$win/deps" \
  -DSORVANE_BUILD_BENCHMARKS=OFF
cmake --build "$win" -j"$sorvane_jobs"

# shellcheck source=scripts/windows-test-env.sh
. "$repo/scripts/windows-test-env.sh" "$win"
wineserver -p
trap 'wineserver -k 2>/dev/null || true' EXIT
# Start wine's services now, detached from the test's output pipes.
wine cmd /c exit >/dev/null 2>&1 </dev/null || true

status=0
# One test at a time: the test processes share wine's one desktop, and a window that one test
# opens takes the focus and the pointer from another's.
(cd "$win" && ctest --output-on-failure --timeout 300 -j1) || status=1

exit $status
