#!/usr/bin/env bash
# Installs what is missing, builds the program and starts it.
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD_DIR=${BUILD_DIR:-build}
bash scripts/install-deps.sh
cmake -S . -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$BUILD_DIR" -j "$(nproc)"
if [ -x "$BUILD_DIR/bin/VelmoraTQ" ]; then
  exec "$BUILD_DIR/bin/VelmoraTQ" "$@"
fi
echo "The program VelmoraTQ is not built yet: so far the device library and its tests exist (run scripts/test.sh)."
echo "A processor simulator can be started by hand: $BUILD_DIR/bin/Simulator/velmora_sim 9099[port] (see the README)."
