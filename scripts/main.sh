#!/usr/bin/env bash
# The main job: builds the program and runs an example model in batch mode.
# Its graph files and listing go to build/example-output/.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_CXX_COMPILER=g++ -DCMAKE_C_COMPILER=gcc
cmake --build build/release -j "$(nproc)" --target velmo
out=build/example-output
mkdir -p "$out"
./build/release/app/velmo --batch "-T$PWD/$out" examples/SERVO.MOD
echo "graphs written to $out/"
