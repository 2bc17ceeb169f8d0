"""What the scenes of level seven share: the look of the river that runs against the fish (slate
banks, a grey-green stream that brightens upstream, warm light ahead), the currents that push
back downstream and show themselves as streaks, and a few small pieces both scenes build.
"""

import os

import scene as sc

ROOT = os.path.join(os.path.dirname(__file__), "..", "..", "assets")

# Grey stone and cold water downstream; the light of the upper river is warm, the hope the fish
# swims towards.
PALETTE = {
    "land": ("#1c2124", "#15191c", "#0e1113"),
    "moss": "#2f3a36",
    "glow": "#d9c79a",
    "bank": "#3a4346",
    "rim": "#e6dcc0",
    "tufts": ["#3b4a40", "#46584a", "#34423b", "#52604c"],
    "pebble": "#7b7d78",
    "water": ("#1d2e33", "#27414a", "#3a5c61"),
    "deep": "#091215",
}
TINT = (0.78, 0.92, 0.9)
MOTES = (1.0, 0.92, 0.75)
SHADOW = (50 / 255, 60 / 255, 62 / 255)
MUSIC = "audio/level_music_l7.json"
STREAK = "sprites/level7/current_streak.svg"


def write_streak_sprite():
    """A streak lying along the flow: bright at its head (downstream, left), fading to its tail."""
    path = os.path.join(ROOT, "sprites", "level7", "current_streak.svg")
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w") as f:
        f.write('<svg xmlns="http://www.w3.org/2000/svg" width="112" height="14" viewBox="0 0 112 14" '
                'data-ppu="80">\n'
                '  <defs><linearGradient id="s" x1="0%" y1="0%" x2="100%" y2="0%">'
                '<stop offset="0" stop-color="#ffffff" stop-opacity="0.95"/>'
                '<stop offset="0.35" stop-color="#ffffff" stop-opacity="0.55"/>'
                '<stop offset="1" stop-color="#ffffff" stop-opacity="0"/></linearGradient></defs>\n'
                '  <rect x="0" y="4.5" width="112" height="5" rx="2.5" fill="url(#s)"/>\n'
                '</svg>\n')


def current(name, x, y, length, width, push, lanes=None, colour=(0.85, 0.95, 1.0)):
    """A stretch of river flowing downstream (towards -x) that pushes whatever swims in it, with
    streaks born at its upper end that race down it, so the player sees the current before
    feeling it. `push` is the scene's force; the level's currents root doubles it when it loads."""
    lanes = lanes or max(2, int(width / 1.2))
    speed = round(1.6 + push * 2.2, 2)
    children = []
    for i in range(lanes):
        ly = -width / 2 + width * (i + 0.5) / lanes
        children.append({"name": f"Streak{i}", "transform": {"position": [round(length / 2, 2), round(ly, 2), 0],
                                                              "rotation": 90},
                         "components": [{"type": "ParticleSystem", "sprite": STREAK,
                                         "startLifetime": round(length / speed, 2), "startSpeed": speed,
                                         "startSize": 1.1, "startColor": list(colour) + [0.42],
                                         "colorOverLifetimeStart": [1, 1, 1, 1],
                                         "colorOverLifetimeEnd": [1, 1, 1, 0], "emissionRate": 0.9 + push,
                                         "maxParticles": 24, "shape": "Cone", "coneAngle": 1.5,
                                         "shapeRadius": 0.3, "prewarm": True, "sortingOrder": 6}]})
    return {"name": name, "transform": {"position": [x, y, 0]},
            "components": [{"type": "BoxCollider2D", "isTrigger": True, "size": [length, width]},
                           {"type": "AreaEffector2D", "forceAngle": 180, "useGlobalAngle": True,
                            "forceMagnitude": push}],
            "children": children}


def currents(items):
    """The currents of a scene under one root that gives them their strength."""
    return {"name": "Currents", "components": [{"type": "WaterPushAreaInit", "amplifier": 2}],
            "children": [current(f"Current{i}", *c) for i, c in enumerate(items)]}


def gecko_gate(name, x, y, height):
    """The barrier the gecko holds shut until its cards are matched."""
    return {"name": name, "transform": {"position": [x, y, 0]},
            "components": [{"type": "BoxCollider2D", "size": [0.6, height]}],
            "children": [{"name": "Look", "transform": {"scale": [1, round(height / 11, 3)]},
                          "components": [{"type": "SpriteRenderer", "sprite": "sprites/puzzles/barrier_gecko.svg",
                                          "sortingOrder": 40}]}]}


def close_gears(gate, spacing=1.85):
    """Gears stacked close beside the bars, so a tour of the gate shows all three at once."""
    ys = {"Gear1": spacing, "Gear2": 0, "Gear3": -spacing}
    for child in gate["children"]:
        if child["name"] in ys:
            child["transform"]["position"][1] = ys[child["name"]]
    return gate


def gearless_gate(name, x, y):
    """An iron gate with no gears: the level script opens it on its own."""
    gate = sc.iron_gate(name, x, y, 1)
    gate["children"] = [c for c in gate["children"] if not c["name"].startswith("Gear")]
    comp = gate["components"][2]
    for key in ("gear1", "gear1Color"):
        comp.pop(key, None)
    return gate


def lamps(items, colour=(1, 0.86, 0.6)):
    """Warm glows on the water upstream: where the light of hope lies."""
    out = []
    for i, (x, y, s) in enumerate(items):
        out.append({"name": f"Lamp{i}", "transform": {"position": [x, y, 14]},
                    "components": [{"type": "Animator", "controller": f"anim/level/drift_{'ab'[i % 2]}.controller.json"}],
                    "children": [{"name": "Patch", "transform": {"scale": s},
                                  "components": [{"type": "SpriteRenderer", "sprite": "sprites/level/light_patch.svg",
                                                  "sortingOrder": 2, "color": list(colour) + [0.55]}]}]})
    return {"name": "Lamps", "children": out}


def flowers_and_fish(table, part_holders):
    """Flowers of the table and their partner fish; each fish swims in with its part (`part_holders`
    maps a fish name to the extras object of its part, or None for one there from the start)."""
    fl, loose = [], []
    for n, (colour, name, (fx, fy), (gx, gy), group) in enumerate(table):
        key = name[6:]
        fl.append(sc.flower(colour, gx, gy, group, name=f"Flower_{key}", fish_name=name))
        holder = sc.small_fish(colour, fx, fy, rotation=(n * 97) % 360, holder=f"SmallFish_{key}", fish_name=name)
        parent = part_holders.get(name)
        if parent is None:
            loose.append(holder)
        else:
            holder["children"][1]["overrides"][0]["fields"]["fish"] = f"/{parent['path']}/SmallFish_{key}/{name}"
            parent["object"].setdefault("children", []).append(holder)
    return {"name": "Flowers", "children": fl}, loose
