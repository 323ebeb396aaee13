#!/usr/bin/env bash
# Builds and runs every test twice: a normal build (g++, warnings as errors),
# whose sources are checked against the naming rule and whose Debian package
# is then tried out, and a sanitizer build (clang,
# AddressSanitizer + UndefinedBehaviorSanitizer, with the fuzz targets and
# their short runs; without MPI: the MPI side is built and tried under
# mpirun in the normal build, here the refusal of --mpi); then the
# two-thread compile test and the research rounds on several workers once
# more under ThreadSanitizer, in a small build of its own.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh

jobs=$(nproc)

echo "== normal build (with the Python module and its tests)"
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_CXX_COMPILER=g++ -DCMAKE_C_COMPILER=gcc -DVELMO_WERROR=ON -DVELMO_MPI=ON -DVELMO_PYTHON=ON
cmake --build build/release -j "$jobs"
(cd build/release && ctest -j "$jobs" --output-on-failure --timeout 600)

echo "== naming rule (clang-tidy, .clang-tidy)"
run-clang-tidy -p build/release -j "$jobs" -quiet -extra-arg=-Wno-unknown-warning-option \
  "$PWD/(app|calc|engine|freq|graphs|io|model|print|research|ui)/" > build/clang-tidy.log 2>&1 \
  || { grep -E "error:|warning:" build/clang-tidy.log; echo "the naming rule is broken"; exit 1; }

echo "== package"
bash scripts/check-package.sh build/release

echo "== sanitizer build"
cmake -S . -B build/asan -G Ninja -DCMAKE_BUILD_TYPE=Debug \
  -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_C_COMPILER=clang -DVELMO_WERROR=ON \
  -DVELMO_SANITIZE=ON -DVELMO_FUZZ=ON -DVELMO_BENCH=OFF -DVELMO_MPI=OFF
cmake --build build/asan -j "$jobs"
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
(cd build/asan && ctest -j "$jobs" --output-on-failure --timeout 900)

echo "== thread sanitizer build (two models compiled on two threads, research rounds on workers)"
cmake -S . -B build/tsan -G Ninja -DCMAKE_BUILD_TYPE=Debug \
  -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_C_COMPILER=clang -DVELMO_WERROR=ON \
  -DVELMO_TSAN=ON -DVELMO_BENCH=OFF
cmake --build build/tsan -j "$jobs" --target velmo_model_thread_tests velmo_research_tests
TSAN_OPTIONS=halt_on_error=1 build/tsan/tests/model/velmo_model_thread_tests
TSAN_OPTIONS=halt_on_error=1 build/tsan/tests/research/velmo_research_tests --gtest_filter='ResearchRound*:ThreadedNodeBatches*'

