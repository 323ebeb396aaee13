#!/usr/bin/env bash
# Nodes per second of a research under mpirun with 1, 2, 4 and 8 ranks of
# one thread each (rank 0 computes alone with 1 rank, else it only hands
# out and commits). Usage: scripts/bench-mpi.sh [BUILD_DIR] [MODEL.MOD]
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build/release}
model=${2:-tests/fixtures/app/mpi/SLOW.MOD}
velmo=$PWD/$build/app/velmo
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp "$model" "$work/BENCH.MOD"
cd "$work"
if [ "$(id -u)" = 0 ]; then export OMPI_ALLOW_RUN_AS_ROOT=1 OMPI_ALLOW_RUN_AS_ROOT_CONFIRM=1; fi
nodes=$("$velmo" --batch --jobs 1 BENCH.MOD | sed -n 's/.*: \([0-9]*\) nodes.*/\1/p')
for ranks in 1 2 4 8; do
  start=$(date +%s.%N)
  mpirun -n "$ranks" --oversubscribe "$velmo" --batch --mpi --jobs 1 --fresh BENCH.MOD > /dev/null
  end=$(date +%s.%N)
  echo "$ranks ranks: $nodes nodes in $(echo "$end - $start" | bc) s, $(echo "$nodes / ($end - $start)" | bc) nodes/s"
done
