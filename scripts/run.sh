#!/usr/bin/env bash
# Installs what is missing, builds the program and starts it beside a
# simulated chain of four receiving cards ("cards"), in network-interface
# mode on that chain's virtual adapter "velmora-cards-cards" (--adapter; the
# stored mode preference is left as it was), so the window shows the four
# cards. Further arguments go to the program. With TQ_RUN_NO_BUILD=1 it
# skips the installation and the build and starts what BUILD_DIR holds.
#
# It builds only what it runs (the target tq_run: the program with its
# libraries, the tool its menus start, the simulators and the files the
# program reads from the user's configuration folder), with JOBS parallel
# jobs (default: all cores); scripts/test.sh builds the rest. Those files
# (build number and time, licence text, user manuals), made by the build
# into BUILD_DIR/bin/Config/, are installed into the configuration folder
# below the user's Documents folder before the program starts.
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD_DIR=${BUILD_DIR:-build}
JOBS=${JOBS:-$(nproc)}
if [ "${TQ_RUN_NO_BUILD:-0}" != 1 ]; then
  bash scripts/install-deps.sh
  cmake -S . -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
  cmake --build "$BUILD_DIR" -j "$JOBS" --target tq_run
fi

# The Documents folder as the program finds it: the first XDG_DOCUMENTS_DIR
# of the user-dirs file ("$HOME/..." or an absolute path, not the home
# folder itself), else ~/Documents.
documents_folder() {
  local dirs="${XDG_CONFIG_HOME:-$HOME/.config}/user-dirs.dirs" value=""
  if [ -r "$dirs" ]; then
    value=$(sed -n 's/^XDG_DOCUMENTS_DIR="\{0,1\}\([^"]*\)"\{0,1\}[[:space:]]*$/\1/p' "$dirs" | head -n 1)
    case "$value" in
      '$HOME'*) value="$HOME${value#'$HOME'}" ;;
    esac
    value=${value%/}
  fi
  case "$value" in
    "$HOME" | "") printf '%s\n' "$HOME/Documents" ;;
    /*) printf '%s\n' "$value" ;;
    *) printf '%s\n' "$HOME/Documents" ;;
  esac
}

# The built files of the configuration folder, each copied when it differs.
if [ -d "$BUILD_DIR/bin/Config" ]; then
  config="$(documents_folder)/Halvane/VelmoraTQ/Config"
  mkdir -p "$config"
  for file in "$BUILD_DIR/bin/Config"/*; do
    [ -f "$file" ] || continue
    target="$config/$(basename "$file")"
    cmp -s "$file" "$target" || cp "$file" "$target"
  done
fi
CARDSIM="$BUILD_DIR/bin/Simulator/velmora_cardsim"
if [ -x "$BUILD_DIR/bin/VelmoraTQ" ]; then
  cardsim_pid=""
  tee_pid=""
  said=""
  # However the script ends (the window closed, the program failing, Ctrl-C,
  # a simulator that has already ended), the simulator is stopped, the tee
  # waited for and the temporary file removed; the script keeps the status
  # it ends with: 0 after a normal close, the program's status otherwise.
  cleanup() {
    local status=$?
    set +e
    if [ -n "$cardsim_pid" ]; then
      kill "$cardsim_pid" 2>/dev/null
      wait "$cardsim_pid" 2>/dev/null
    fi
    if [ -n "$tee_pid" ]; then
      wait "$tee_pid" 2>/dev/null
    fi
    if [ -n "$said" ]; then
      rm -f "$said"
    fi
    exit "$status"
  }
  trap cleanup EXIT
  if [ -x "$CARDSIM" ]; then
    said=$(mktemp)
    # What the simulator says goes to the terminal and into $said, through a
    # tee of this shell's own, so that the script can wait for its last
    # lines before it ends.
    exec {to_tee}> >(tee "$said" >&2)
    tee_pid=$!
    # The card simulator stops when the program has ended (or does not
    # start when one of the same name runs already, which it then reports).
    "$CARDSIM" --name=cards --cards=4 </dev/null 2>&"$to_tee" &
    cardsim_pid=$!
    exec {to_tee}>&-
    # Its adapter is listed once it says so; the program's first adapter
    # list comes a few seconds after its window, but a slow start is waited
    # for (at most 5 s), and no longer than the simulator runs.
    for _ in $(seq 50); do
      if grep -q -e " on adapter " -e "runs already" "$said" 2>/dev/null; then
        break
      fi
      kill -0 "$cardsim_pid" 2>/dev/null || break
      sleep 0.1
    done
  fi
  status=0
  "$BUILD_DIR/bin/VelmoraTQ" --adapter velmora-cards-cards "$@" || status=$?
  exit "$status"
fi
echo "The program VelmoraTQ was not built (a build without the GUI, -DTQ_BUILD_GUI=OFF?)."
echo "A processor simulator can be started by hand: $BUILD_DIR/bin/Simulator/velmora_sim 9099[port] (see the README)."
echo "A chain of simulated receiving cards: $CARDSIM --cards=4 (see the README)."
exit 1
