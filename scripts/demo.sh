#!/usr/bin/env bash
# Installs what the Linux demo needs (scripts/packages-demo.txt), builds the module and the
# command-line host in build/linux, and runs the plug-in on the built-in hum (50 Hz and its
# harmonics) with its three bands on the first three harmonics; prints the level of each
# harmonic before and after the plug-in and writes build/demo/hum-notched.wav; then shows the
# editor on the hum and writes its picture, build/demo/editor.png.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
# shellcheck source=scripts/common.sh
. scripts/common.sh

stage setup bash scripts/setup.sh --demo
stage configure cmake -S . -B build/linux -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DSORVANE_BUILD_TESTS=OFF -DSORVANE_BUILD_BENCHMARKS=OFF
stage build cmake --build build/linux -j "$sorvane_jobs" --target Sorvane vsthost

host=build/linux/tools/vsthost/vsthost
plugin=build/linux/plugins/Sorvane.so
mkdir -p build/demo
# Bands 1 to 3 at 50, 100 and 150 Hz (fractions of 20 kHz), depth -60 dB (0), switched on.
stage demo "$host" process "$plugin" --demo hum --rate 48000 --block 512 --channels 2 --seconds 4 \
  --param 0=0.0025 --param 1=0.005 --param 2=0.0075 --param 3=0 --param 4=0 --param 5=0 \
  --param 6=1 --param 7=1 --param 8=1 --levels-at 50,100,150,200,250 --out build/demo/hum-notched.wav
sed -n 's/^level at /   /p' "$SORVANE_LOG_DIR/demo.log"
echo "   (bands on 50, 100 and 150 Hz; 200 and 250 Hz pass); wrote build/demo/hum-notched.wav"
# The editor after 4 s of the hum with band 1 on its first harmonic (50 Hz, -60 dB).
stage editor "$host" editor "$plugin" --demo hum --rate 48000 --seconds 4 \
  --param 0=0.0025 --param 3=0 --param 6=1 --out build/demo/editor.png
echo "   wrote build/demo/editor.png: the editor's picture, the hum's lines along the bottom of the"
echo "   spectrogram and the spectrum view, the newest on the right"
all_stages_passed
