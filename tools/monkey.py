#!/usr/bin/env python3
"""Monkey input: random input timelines over every shipped scene, each run headless.

Fails on a crash, a sanitizer report or a hang; prints the command that replays a
failure. Bounded by --seconds (all scenes get a turn before any gets a second one).

    tools/monkey.py build/asan/app/riverbloom --seconds 60
"""
import argparse
import json
import os
import random
import shutil
import subprocess
import sys
import tempfile
import time

KEYS = ["LeftArrow", "RightArrow", "UpArrow", "DownArrow", "Space", "Return", "Escape", "Backspace",
        "X", "C", "Q", "E", "F", "P", "W", "A", "S", "D"]
AXES = ["Horizontal", "Vertical"]
# Scenes that only tests use.
SKIP = {"input_fixture", "engine_selftest"}
SANITIZER = ("ERROR: AddressSanitizer", "runtime error:", "ERROR: LeakSanitizer", "Sanitizer:DEADLYSIGNAL")


def timeline(rng, frames):
    out, held = [], set()
    frame = rng.randint(0, 5)
    while frame < frames:
        entry = {"frame": frame}
        kind = rng.random()
        if kind < 0.45:
            key = rng.choice(KEYS)
            if key in held:
                entry["keyUp"] = [key]
                held.discard(key)
            elif rng.random() < 0.5:
                entry["tap"] = [key]
            else:
                entry["keyDown"] = [key]
                held.add(key)
        elif kind < 0.65:
            entry["axes"] = {rng.choice(AXES): round(rng.uniform(-1, 1), 2)}
        elif kind < 0.75:
            entry["clearAxes"] = AXES
        elif kind < 0.9:
            entry["mouse"] = {"x": rng.randint(0, 1279), "y": rng.randint(0, 719),
                              "left": rng.choice(["down", "up"])}
        else:
            entry["buttons"] = [{"controller": 1, "button": rng.randint(0, 10), "down": rng.random() < 0.5}]
        out.append(entry)
        frame += rng.randint(1, 12)
    return {"frames": out}


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("binary")
    ap.add_argument("--seconds", type=float, default=60)
    ap.add_argument("--frames", type=int, default=240)
    ap.add_argument("--seed", type=int, default=int(time.time()) % 100000)
    ap.add_argument("--timeout", type=float, default=120, help="seconds one run may take before it is a hang")
    ap.add_argument("--scenes", default="", help="comma-separated scene names (default: every shipped scene)")
    args = ap.parse_args()

    root = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")
    scenes = [s for s in args.scenes.split(",") if s] or sorted(
        f[:-5] for f in os.listdir(os.path.join(root, "assets", "scenes"))
        if f.endswith(".json") and f[:-5] not in SKIP)
    rng = random.Random(args.seed)
    work = tempfile.mkdtemp(prefix="rb-monkey-")
    env = dict(os.environ, SDL_VIDEODRIVER="dummy", SDL_AUDIODRIVER="dummy", LANGUAGE="en",
               ASAN_OPTIONS=os.environ.get("ASAN_OPTIONS", "detect_leaks=1"))
    deadline = time.time() + args.seconds
    runs = failures = 0
    while time.time() < deadline:
        for scene in scenes:
            if time.time() >= deadline:
                break
            seed = rng.randint(0, 1 << 30)
            path = os.path.join(work, f"{scene}-{seed}.json")
            with open(path, "w") as f:
                json.dump(timeline(random.Random(seed), args.frames), f)
            cmd = [args.binary, "--headless", "--scene", scene, "--frames", str(args.frames), "--seed", str(seed),
                   "--input", path, "--data-dir", os.path.join(work, "data")]
            runs += 1
            try:
                p = subprocess.run(cmd, env=env, capture_output=True, text=True, errors="replace",
                                   timeout=args.timeout)
                problem = None
                if p.returncode < 0 or p.returncode > 2:
                    problem = f"exit status {p.returncode}"
                elif any(m in p.stderr for m in SANITIZER):
                    problem = "sanitizer report"
            except subprocess.TimeoutExpired:
                problem, p = f"no end after {args.timeout} s", None
            if problem:
                failures += 1
                print(f"monkey: {scene}: {problem}\n  replay: {' '.join(cmd)}", file=sys.stderr)
                if p is not None:
                    print("\n".join(p.stderr.splitlines()[-25:]), file=sys.stderr)
            else:
                os.remove(path)
    # The data folder holds the game's picture and sound cache (a few hundred megabytes): it goes;
    # the timelines of failed runs stay for their replay lines.
    shutil.rmtree(os.path.join(work, "data"), ignore_errors=True)
    if not failures:
        shutil.rmtree(work, ignore_errors=True)
    print(f"monkey: {runs} runs over {len(scenes)} scenes (seed {args.seed}), {failures} failed")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
