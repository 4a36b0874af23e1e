#!/usr/bin/env bash
# Installs what is needed, builds the Linux and Windows targets and runs every test (CI runs
# this). One line per stage; each stage's output is in build/logs/<stage>.log.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
# shellcheck source=scripts/common.sh
. scripts/common.sh

# CI builds every project target with warnings as errors.
export SORVANE_WARNINGS_AS_ERRORS=ON

stage setup bash scripts/setup.sh
stage linux-build bash scripts/build-linux.sh build/linux
stage linux-tests ctest --test-dir build/linux --output-on-failure -j "$sorvane_jobs" --timeout 600
stage asan bash scripts/build-asan.sh build/asan
stage fuzz bash scripts/build-fuzz.sh build/fuzz
stage tsan bash scripts/build-tsan.sh build/tsan
stage windows env SORVANE_WIN_BUILD_DIR="$root/build/windows" bash scripts/build-windows.sh "$root/build/linux"
stage format bash scripts/check-format.sh
all_stages_passed
