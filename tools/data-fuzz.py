#!/usr/bin/env python3
"""Data fuzz: mutates the shipped scenes, prefabs, synth patches and input files and runs the
game headless on each mutation.

A run fails on a crash, a sanitizer report, a hang, or an error about the mutated file that
does not name the file and a JSON path ("scenes/x.json: /objects/3/name: ..."). Bounded by
--seconds; prints the mutated file and the command of every failure, and keeps them.

    tools/data-fuzz.py build/asan/app/riverbloom --seconds 60
"""
import argparse
import json
import os
import random
import re
import shutil
import subprocess
import sys
import tempfile
import time

SANITIZER = ("ERROR: AddressSanitizer", "runtime error:", "ERROR: LeakSanitizer", "Sanitizer:DEADLYSIGNAL")
SKIP_SCENES = {"input_fixture", "engine_selftest"}


def values(node, path=()):
    """Every (path, value) below node."""
    yield path, node
    if isinstance(node, dict):
        for k, v in node.items():
            yield from values(v, path + (k,))
    elif isinstance(node, list):
        for i, v in enumerate(node):
            yield from values(v, path + (i,))


def replace(node, path, new):
    if not path:
        return new
    parent = node
    for p in path[:-1]:
        parent = parent[p]
    parent[path[-1]] = new
    return node


def mutate(text, rng):
    """One damaged version of a JSON file: (kind, bytes)."""
    kind = rng.choice(["truncate", "wrong kind", "huge number", "deep nesting", "duplicate key", "unknown type",
                       "dangling reference", "absolute path", "invalid UTF-8", "non-finite"])
    raw = text.encode()
    if kind == "truncate":
        return kind, raw[: rng.randint(0, max(0, len(raw) - 1))]
    if kind == "invalid UTF-8":
        quotes = [m.start() for m in re.finditer(b'"', raw)]
        at = rng.choice(quotes) + 1 if quotes else 0
        return kind, raw[:at] + rng.choice([b"\xff", b"\xc3\x28", b"\xed\xa0\x80"]) + raw[at:]
    if kind == "huge number":
        numbers = [m.span() for m in re.finditer(rb"(?<![\w.\"])-?\d+(\.\d+)?(?![\w\"])", raw)]
        if numbers:
            a, b = rng.choice(numbers)
            return kind, raw[:a] + rng.choice([b"1e400", b"-1e400", b"4294967296", b"18446744073709551616",
                                                b"1e39", b"-1e308"]) + raw[b:]
    if kind == "duplicate key":
        keys = [m.span() for m in re.finditer(rb'"[A-Za-z_]+"\s*:', raw)]
        if keys:
            a, b = rng.choice(keys)
            return kind, raw[:a] + raw[a:b] + b" 0, " + raw[a:]
    doc = json.loads(text)
    spots = list(values(doc))
    path, value = rng.choice(spots)
    if kind == "wrong kind":
        options = [7, -1, 2.5, "text", True, None, [], {}, [1, 2], {"x": 1}]
        return kind, json.dumps(replace(doc, path, rng.choice(options))).encode()
    if kind == "non-finite":
        return kind, json.dumps(replace(doc, path, rng.choice([1e308, -1e308, 3.4e38]))).encode()
    if kind == "deep nesting":
        depth = rng.choice([64, 300, 5000])
        if rng.random() < 0.5 and isinstance(doc, dict) and isinstance(doc.get("objects"), list):
            inner = '{"name": "n", "children": [' * depth + "]}" * depth
            body = json.dumps(doc)
            at = body.find('"objects": [') + len('"objects": [')
            return kind, (body[:at] + inner + ("," if doc["objects"] else "") + body[at:]).encode()
        return kind, json.dumps(replace(doc, path, "@@")).replace('"@@"', "[" * depth + "]" * depth).encode()
    strings = [(p, v) for p, v in spots if isinstance(v, str)]
    if not strings:
        return "truncate", raw[: len(raw) // 2]
    if kind == "unknown type":
        types = [(p, v) for p, v in strings if p and p[-1] == "type"] or strings
        p, _ = rng.choice(types)
        return kind, json.dumps(replace(doc, p, "NoSuchType")).encode()
    if kind == "dangling reference":
        p, _ = rng.choice(strings)
        return kind, json.dumps(replace(doc, p, "Nowhere/Ghost:Probe")).encode()
    if kind == "absolute path":
        files = [(p, v) for p, v in strings if re.search(r"\.(svg|json|png|txt|wav)$", v)] or strings
        p, _ = rng.choice(files)
        return kind, json.dumps(replace(doc, p, rng.choice(["/etc/hostname", "/", "", "prefabs"]))).encode()
    return kind, raw


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("binary")
    ap.add_argument("--seconds", type=float, default=60)
    ap.add_argument("--frames", type=int, default=45)
    ap.add_argument("--seed", type=int, default=int(time.time()) % 100000)
    ap.add_argument("--timeout", type=float, default=120)
    args = ap.parse_args()

    source = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "assets")
    work = tempfile.mkdtemp(prefix="rb-datafuzz-")
    assets = os.path.join(work, "assets")
    shutil.copytree(source, assets)
    scenes = sorted(f[:-5] for f in os.listdir(os.path.join(assets, "scenes"))
                    if f.endswith(".json") and f[:-5] not in SKIP_SCENES)
    scene_text = {s: open(os.path.join(assets, "scenes", s + ".json"), encoding="utf-8").read() for s in scenes}
    targets = []
    for folder in ("scenes", "prefabs", "audio", "input"):
        for dirpath, _, names in os.walk(os.path.join(assets, folder)):
            targets += [os.path.relpath(os.path.join(dirpath, n), assets) for n in names if n.endswith(".json")]
    targets = [t for t in targets if not any(t == f"scenes/{s}.json" for s in SKIP_SCENES)]

    def scene_for(rel):
        if rel.startswith("scenes/"):
            return rel[len("scenes/"):-5]
        users = [s for s in scenes if rel in scene_text[s]]
        return rng.choice(users) if users else "level1_part1"

    rng = random.Random(args.seed)
    env = dict(os.environ, SDL_VIDEODRIVER="dummy", SDL_AUDIODRIVER="dummy", LANGUAGE="en")
    deadline = time.time() + args.seconds
    runs = failures = 0
    while time.time() < deadline:
        rel = rng.choice(targets)
        full = os.path.join(assets, rel)
        original = open(full, encoding="utf-8").read()
        kind, damaged = mutate(original, rng)
        with open(full, "wb") as f:
            f.write(damaged)
        scene = scene_for(rel)
        cmd = [args.binary, "--headless", "--assets", assets, "--scene", scene, "--frames", str(args.frames),
               "--seed", "1", "--data-dir", os.path.join(work, "data")]
        runs += 1
        problem = None
        try:
            p = subprocess.run(cmd, env=env, capture_output=True, text=True, errors="replace", timeout=args.timeout)
            mentions = [l for l in p.stderr.splitlines() if rel in l and l.startswith(("error:", "warning:"))]
            if p.returncode < 0 or p.returncode > 2:
                problem = f"exit status {p.returncode}"
            elif any(m in p.stderr for m in SANITIZER):
                problem = "sanitizer report"
            elif mentions and not any(re.search(re.escape(rel) + r": /", l) for l in mentions):
                problem = "a message about the file without its JSON path: " + mentions[0][:200]
        except subprocess.TimeoutExpired:
            problem, p = f"no end after {args.timeout} s", None
        if problem:
            failures += 1
            kept = os.path.join(work, f"failure-{runs}-" + rel.replace("/", "_"))
            with open(kept, "wb") as f:
                f.write(damaged)
            print(f"data-fuzz: {rel} ({kind}) in {scene}: {problem}\n  kept as {kept}\n  run: {' '.join(cmd)}",
                  file=sys.stderr)
            if p is not None:
                print("\n".join(p.stderr.splitlines()[-20:]), file=sys.stderr)
        with open(full, "w", encoding="utf-8") as f:
            f.write(original)
    print(f"data-fuzz: {runs} mutated files run (seed {args.seed}), {failures} failed")
    if not failures:
        shutil.rmtree(work, ignore_errors=True)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
