#!/usr/bin/env bash
# Installs what the build and the tests need on Debian 12, only when missing.
set -euo pipefail

packages=(
  g++ clang clang-tidy cmake ninja-build make pkg-config
  libsdl2-dev libpng-dev zlib1g-dev
  libgtest-dev libgmock-dev libbenchmark-dev nlohmann-json3-dev
  libclang-rt-14-dev
  libopenmpi-dev openmpi-bin   # research over MPI (velmo --batch --mpi) and its tests
  dpkg-dev file groff-base desktop-file-utils   # the package check: its dependencies, man page, menu entry
  xvfb xauth
  console-setup-linux   # the 8x8 VGA console fonts the screen font is built from
  python3-dev pybind11-dev python3-numpy python3-pytest   # the Python module and its tests
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if ((${#missing[@]})); then
  echo "installing: ${missing[*]}"
  sudo=""
  if [ "$(id -u)" != 0 ]; then sudo="sudo"; fi
  export DEBIAN_FRONTEND=noninteractive
  $sudo apt-get update -q
  $sudo apt-get install -y -q --no-install-recommends "${missing[@]}"
fi
