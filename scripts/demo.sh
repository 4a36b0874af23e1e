#!/usr/bin/env bash
# Installs what is needed, builds the Linux tree and runs the plug-in on the built-in demo
# signal through the command-line host; writes build/demo/*.wav.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
bash scripts/setup.sh
bash scripts/build-linux.sh build/linux
host=build/linux/tools/vsthost/vsthost
plugin=build/linux/plugins/Sorvane.so
mkdir -p build/demo
"$host" info "$plugin"
"$host" process "$plugin" --demo hum --rate 48000 --block 512 --channels 2 --seconds 4 \
  --param 6=1 --param 0=0.0025 --param 3=0 --out build/demo/hum-notched.wav
echo "wrote build/demo/hum-notched.wav"
