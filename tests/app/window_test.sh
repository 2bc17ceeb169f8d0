#!/usr/bin/env bash
# Opens the real window under a virtual X server, draws frames, writes a
# screenshot from the window's renderer and closes cleanly.
set -euo pipefail
game="$1"
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
if ! command -v xvfb-run >/dev/null; then
  echo "xvfb-run is missing (install xvfb); skipping"
  exit 77
fi
# The X and D-Bus client libraries keep a few allocations for the process's life.
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"
SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy xvfb-run -a -s "-screen 0 1280x720x24" \
  "$game" --scene engine_selftest --frames 20 --screenshot "$out/shots" --every 10 --data-dir "$out/data" \
  > "$out/log" 2>&1 || { cat "$out/log"; exit 1; }
grep -q "selftest: heartbeat" "$out/log" || { echo "the scene did not run"; cat "$out/log"; exit 1; }
count=$(find "$out/shots" -name '*.png' | wc -l)
[ "$count" -ge 1 ] || { echo "no screenshot from the window"; cat "$out/log"; exit 1; }
echo "window opened, drew and closed; $count screenshots"
