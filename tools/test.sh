#!/usr/bin/env bash
# Builds and runs every test: a layout check, a warnings-as-errors build with all tests and
# benchmarks, then an AddressSanitizer + UndefinedBehaviorSanitizer build of
# the tests, then short fuzzing runs of the save-file decoder and the scene loader.
set -euo pipefail
cd "$(dirname "$0")/.."

tools/install-deps.sh

jobs=$(nproc 2>/dev/null || echo 2)
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy

echo "== layout (clang-format)"
tools/check-format.sh

echo "== build (warnings as errors)"
# Optimised without debug information: the benchmarks want speed, and CI wants short builds.
cmake -S . -B build/test -DCMAKE_BUILD_TYPE=Release -DCMAKE_CXX_FLAGS_RELEASE="-O2 -DNDEBUG" -DRB_WERROR=ON >/dev/null
cmake --build build/test -j"$jobs"
echo "== tests"
ctest --test-dir build/test -j"$jobs" --output-on-failure --timeout 600

echo "== sanitizer build"
cmake -S . -B build/asan -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG="-O1 -g1" -DRB_WERROR=ON \
  -DRB_SANITIZE=ON -DRB_BENCH=OFF >/dev/null
cmake --build build/asan -j"$jobs"
echo "== tests under sanitizers"
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  ctest --test-dir build/asan -j"$jobs" --output-on-failure --timeout 900
echo "== random input over every shipped scene under sanitizers (bounded)"
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  tools/monkey.py build/asan/app/riverbloom --seconds 60 --frames 150 --seed 1032
echo "== damaged scenes, prefabs, patches and input files under sanitizers (bounded)"
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  tools/data-fuzz.py build/asan/app/riverbloom --seconds 60 --seed 1032

if [ -f fuzz/CMakeLists.txt ]; then
  echo "== fuzzing the save decoder (bounded)"
  CC=clang CXX=clang++ cmake -S . -B build/fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo -DRB_FUZZ=ON -DRB_TESTS=OFF \
    -DRB_BENCH=OFF >/dev/null
  cmake --build build/fuzz -j"$jobs" --target fuzz_save_decode
  mkdir -p build/fuzz/corpus
  cp -n fuzz/corpus/* build/fuzz/corpus/ 2>/dev/null || true
  build/fuzz/fuzz/fuzz_save_decode -max_total_time=30 -print_final_stats=0 build/fuzz/corpus
  echo "== fuzzing the scene loader (bounded)"
  cmake --build build/fuzz -j"$jobs" --target fuzz_scene_load
  mkdir -p build/fuzz/corpus_scene_run
  cp -n fuzz/corpus_scene/* build/fuzz/corpus_scene_run/ 2>/dev/null || true
  build/fuzz/fuzz/fuzz_scene_load -max_total_time=30 -print_final_stats=0 -dict=fuzz/scene.dict \
    build/fuzz/corpus_scene_run
fi
echo "== all tests passed"
