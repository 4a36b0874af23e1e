#!/usr/bin/env bash
# Installs what the Linux demo needs (scripts/packages-demo.txt), builds the module and the
# command-line host in build/linux, and runs the plug-in on the built-in hum (50 Hz and its
# harmonics) with its three bands on the first three harmonics; prints the level of each
# harmonic before and after the plug-in and writes build/demo/hum-notched.wav.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
# shellcheck source=scripts/common.sh
. scripts/common.sh
jobs=${JOBS:-$(nproc)}

stage setup bash scripts/setup.sh --demo
stage configure cmake -S . -B build/linux -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DSORVANE_BUILD_TESTS=OFF -DSORVANE_BUILD_BENCHMARKS=OFF
stage build cmake --build build/linux -j "$jobs" --target Sorvane vsthost

host=build/linux/tools/vsthost/vsthost
plugin=build/linux/plugins/Sorvane.so
mkdir -p build/demo
# Bands 1 to 3 at 50, 100 and 150 Hz (fractions of 20 kHz), depth -60 dB (0), switched on.
stage demo "$host" process "$plugin" --demo hum --rate 48000 --block 512 --channels 2 --seconds 4 \
  --param 0=0.0025 --param 1=0.005 --param 2=0.0075 --param 3=0 --param 4=0 --param 5=0 \
  --param 6=1 --param 7=1 --param 8=1 --levels-at 50,100,150,200,250 --out build/demo/hum-notched.wav
sed -n 's/^level at /   /p' "$SORVANE_LOG_DIR/demo.log"
echo "   (bands on 50, 100 and 150 Hz; 200 and 250 Hz pass); wrote build/demo/hum-notched.wav"
all_stages_passed
