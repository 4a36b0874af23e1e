#!/usr/bin/env bash
# Installs what is needed, builds the Linux and Windows targets and runs every test.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
jobs=$(nproc)

bash scripts/setup.sh
# CI builds every project target with warnings as errors.
export SORVANE_WARNINGS_AS_ERRORS=ON

echo "== Linux build and tests"
bash scripts/build-linux.sh build/linux
ctest --test-dir build/linux --output-on-failure -j "$jobs" --timeout 600

echo "== AddressSanitizer and UndefinedBehaviorSanitizer build of the native suite, then the fuzz targets"
JOBS="$jobs" bash scripts/build-asan.sh build/asan build/fuzz

echo "== ThreadSanitizer build of the threaded tests"
bash scripts/build-tsan.sh build/tsan

echo "== Windows cross build and tests under Wine"
SORVANE_WIN_BUILD_DIR="$root/build/windows" JOBS="$jobs" bash scripts/build-windows.sh "$root/build/linux"
