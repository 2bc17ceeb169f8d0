#!/usr/bin/env bash
# Builds and runs every test: a layout check; an optimised, warnings-as-errors build of the game
# and the benchmarks, which then plays the whole game by itself; an AddressSanitizer +
# UndefinedBehaviorSanitizer build of everything with all the tests, run there; then bounded
# random-input runs and short fuzzing runs of the save-file decoder and the scene loader.
# The tests are built once, under the sanitizers: a second, optimised build of them would double
# the run's longest step for little (the game's optimised code is played through below).
set -euo pipefail
cd "$(dirname "$0")/.."

tools/install-deps.sh

jobs=$(nproc 2>/dev/null || echo 2)
# Each step says how far into the run it starts, so a slow step shows in the log.
step() { echo "== $1 (at $((SECONDS / 60)) min $((SECONDS % 60)) s)"; }
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy

# Ninja keeps every core busy across library boundaries; a build folder made by another
# generator is configured afresh (CMake refuses to switch in place).
generator=()
if command -v ninja >/dev/null 2>&1; then
  generator=(-G Ninja)
  for dir in build/test build/asan; do
    if [ -f "$dir/CMakeCache.txt" ] && ! grep -q '^CMAKE_GENERATOR:INTERNAL=Ninja$' "$dir/CMakeCache.txt"; then
      rm -rf "$dir/CMakeCache.txt" "$dir/CMakeFiles"
    fi
  done
fi

step "layout (clang-format)"
tools/check-format.sh

step "build (optimised, warnings as errors): the game and the benchmarks"
# Without debug information: the benchmarks want speed, and CI wants short builds.
cmake "${generator[@]}" -S . -B build/test -DCMAKE_BUILD_TYPE=Release -DCMAKE_CXX_FLAGS_RELEASE="-O2 -DNDEBUG" \
  -DRB_WERROR=ON -DRB_TESTS=OFF >/dev/null
cmake --build build/test -j"$jobs"
step "the optimised game plays itself from the boot to the credits"
play_data=$(mktemp -d)
trap 'rm -rf "$play_data"' EXIT
if ! build/test/app/riverbloom --headless --autoplay --seed 1032 --language en --data-dir "$play_data" \
  >"$play_data/log.txt" 2>&1 || ! grep -q "autoplay: the game is finished" "$play_data/log.txt"; then
  tail -n 40 "$play_data/log.txt"
  echo "the autoplay did not finish the game" >&2
  exit 1
fi
grep "autoplay: the game is finished" "$play_data/log.txt"

step "sanitizer build"
# Shared modules: a dozen test programs that each held the whole instrumented game took 2.7 GB
# of disk; sharing it takes half that, and the links are quicker.
cmake "${generator[@]}" -S . -B build/asan -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG="-O1 -g1" -DRB_WERROR=ON \
  -DRB_SANITIZE=ON -DRB_BENCH=OFF -DRB_SHARED_MODULES=ON >/dev/null
cmake --build build/asan -j"$jobs"
step "tests under sanitizers"
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  ctest --test-dir build/asan -j"$jobs" --output-on-failure --timeout 900
step "random input over every shipped scene under sanitizers (bounded)"
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  tools/monkey.py build/asan/app/riverbloom --seconds 60 --frames 150 --seed 1032
step "damaged scenes, prefabs, patches and input files under sanitizers (bounded)"
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  tools/data-fuzz.py build/asan/app/riverbloom --seconds 60 --seed 1032

if [ -f fuzz/CMakeLists.txt ]; then
  step "fuzzing the save decoder (bounded)"
  CC=clang CXX=clang++ cmake -S . -B build/fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo -DRB_FUZZ=ON -DRB_TESTS=OFF \
    -DRB_BENCH=OFF >/dev/null
  cmake --build build/fuzz -j"$jobs" --target fuzz_save_decode
  mkdir -p build/fuzz/corpus
  cp -n fuzz/corpus/* build/fuzz/corpus/ 2>/dev/null || true
  build/fuzz/fuzz/fuzz_save_decode -max_total_time=30 -print_final_stats=0 build/fuzz/corpus
  step "fuzzing the scene loader (bounded)"
  cmake --build build/fuzz -j"$jobs" --target fuzz_scene_load
  mkdir -p build/fuzz/corpus_scene_run
  cp -n fuzz/corpus_scene/* build/fuzz/corpus_scene_run/ 2>/dev/null || true
  build/fuzz/fuzz/fuzz_scene_load -max_total_time=30 -print_final_stats=0 -dict=fuzz/scene.dict \
    build/fuzz/corpus_scene_run
fi
echo "== all tests passed (in $((SECONDS / 60)) min $((SECONDS % 60)) s)"
