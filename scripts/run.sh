#!/usr/bin/env bash
# Installs what is missing, builds the program and starts it, with a
# simulated chain of four receiving cards on the virtual adapter
# "velmora-cards-cards" for network-interface mode.
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD_DIR=${BUILD_DIR:-build}
bash scripts/install-deps.sh
cmake -S . -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$BUILD_DIR" -j "$(nproc)"
CARDSIM="$BUILD_DIR/bin/Simulator/velmora_cardsim"
if [ -x "$BUILD_DIR/bin/VelmoraTQ" ]; then
  cardsim_pid=""
  if [ -x "$CARDSIM" ]; then
    # The card simulator stops when the program has ended (or keeps running
    # when one of the same name runs already, which it then reports).
    "$CARDSIM" --name=cards --cards=4 </dev/null &
    cardsim_pid=$!
    trap '[ -n "$cardsim_pid" ] && kill "$cardsim_pid" 2>/dev/null; wait 2>/dev/null || true' EXIT
  fi
  "$BUILD_DIR/bin/VelmoraTQ" "$@"
  exit $?
fi
echo "The program VelmoraTQ is not built yet: so far the device, model, control and widget libraries and their tests exist (run scripts/test.sh)."
echo "A processor simulator can be started by hand: $BUILD_DIR/bin/Simulator/velmora_sim 9099[port] (see the README)."
echo "A chain of simulated receiving cards: $CARDSIM --cards=4 (see the README)."
