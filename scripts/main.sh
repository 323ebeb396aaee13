#!/usr/bin/env bash
# The main job: builds the program and runs an example model in batch mode.
# Its graph file, its picture and its listing go to build/example-output/.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_CXX_COMPILER=g++ -DCMAKE_C_COMPILER=gcc -DVELMO_WERROR=ON
cmake --build build/release -j "$(nproc)" --target velmo
out=build/example-output
mkdir -p "$out"
./build/release/app/velmo --batch --png 640x480 "-T$PWD/$out" examples/SERVO.MOD
echo "graphs and pictures written to $out/"
