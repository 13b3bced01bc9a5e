#!/usr/bin/env bash
# Installs what is missing, builds the program and starts it in processor
# mode with two local simulated processors (--simulators 2; the stored mode
# preference is left as it was), with a simulated chain of four receiving
# cards on the virtual adapter "velmora-cards-cards" for network-interface
# mode. Further arguments go to the program.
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
  "$BUILD_DIR/bin/VelmoraTQ" --simulators 2 "$@"
  exit $?
fi
echo "The program VelmoraTQ was not built (a build without the GUI, -DTQ_BUILD_GUI=OFF?)."
echo "A processor simulator can be started by hand: $BUILD_DIR/bin/Simulator/velmora_sim 9099[port] (see the README)."
echo "A chain of simulated receiving cards: $CARDSIM --cards=4 (see the README)."
exit 1
