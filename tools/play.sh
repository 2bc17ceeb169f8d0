#!/usr/bin/env bash
# Builds Riverbloom (installing what is missing) and starts it. Extra
# arguments go to the game, e.g. tools/play.sh --fullscreen.
set -euo pipefail
cd "$(dirname "$0")/.."
tools/install-deps.sh
cmake -S . -B build/play -DCMAKE_BUILD_TYPE=RelWithDebInfo -DRB_TESTS=OFF -DRB_BENCH=OFF >/dev/null
cmake --build build/play -j"$(nproc 2>/dev/null || echo 2)" --target riverbloom
exec build/play/app/riverbloom "$@"
