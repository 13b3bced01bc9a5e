#!/usr/bin/env bash
# Installs every Debian package the project needs to build, test and run.
# Idempotent: when everything is already present it says nothing and exits 0.
#
# Usage: scripts/install-deps.sh [fuzz]
#   fuzz  also clang with its sanitizer and libFuzzer run-time libraries, which
#         only scripts/fuzz.sh needs (it asks for them itself).
set -euo pipefail

PACKAGES=(
  build-essential cmake ninja-build ccache pkg-config git
  qtbase5-dev qtbase5-dev-tools qttools5-dev qttools5-dev-tools libqt5svg5-dev
  libprotobuf-dev protobuf-compiler
  liblz4-dev zlib1g-dev
  libavcodec-dev libavformat-dev libavdevice-dev libavutil-dev libswscale-dev
  libtinyxml2-dev libjsoncpp-dev libpcap-dev libminizip-dev
  libgtest-dev libgmock-dev libbenchmark-dev ghdl
  xvfb xauth x11-utils libgl1-mesa-dri iproute2 locales fonts-dejavu-core fonts-wqy-microhei poppler-utils
  fluxbox xdotool
)
for extra in "$@"; do
  case "$extra" in
    fuzz) PACKAGES+=(clang libclang-rt-dev) ;;
    *) echo "install-deps: unknown extra '$extra' (fuzz)" >&2; exit 2 ;;
  esac
done

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done

SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi

if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  $SUDO apt-get update -qq
  $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi

# The locale-independence tests read and write numbers under a locale whose
# decimal separator is a comma.
if ! locale -a 2>/dev/null | grep -qix 'de_DE.utf8'; then
  echo "Generating the de_DE.UTF-8 locale"
  $SUDO sed -i 's/^# *\(de_DE.UTF-8 UTF-8\)/\1/' /etc/locale.gen
  grep -qx 'de_DE.UTF-8 UTF-8' /etc/locale.gen || echo 'de_DE.UTF-8 UTF-8' | $SUDO tee -a /etc/locale.gen >/dev/null
  $SUDO locale-gen >/dev/null
fi
