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
    import random

    rnd = random.Random(f"{name}{x}{y}")
    lanes = lanes or max(3, int(width / 0.8))
    children = []
    for i in range(lanes):
        # Lanes of uneven spacing, speed and brightness, so the water reads as flowing, not ruled.
        ly = -width / 2 + width * (i + rnd.uniform(0.2, 0.8)) / lanes
        speed = round((1.6 + push * 2.2) * rnd.uniform(0.8, 1.25), 2)
        start = length / 2 - rnd.uniform(0, 1.5)
        children.append({"name": f"Streak{i}", "transform": {"position": [round(start, 2), round(ly, 2), 0],
                                                              "rotation": 90},
                         "components": [{"type": "ParticleSystem", "sprite": STREAK,
                                         "startLifetime": round((start + length / 2) / speed, 2),
                                         "startSpeed": speed, "startSize": round(rnd.uniform(0.7, 1.3), 2),
                                         "startColor": list(colour) + [round(rnd.uniform(0.25, 0.45), 2)],
                                         "colorOverLifetimeStart": [1, 1, 1, 1],
                                         "colorOverLifetimeEnd": [1, 1, 1, 0],
                                         "emissionRate": round(rnd.uniform(0.4, 0.8) + push, 2),
                                         "maxParticles": 24, "shape": "Cone", "coneAngle": 1.5,
                                         "shapeRadius": 0.3, "prewarm": True, "sortingOrder": 6}]})
    # Where the fast water begins it breaks white over the stones of its bed.
    children.append({"name": "Foam", "transform": {"position": [round(length / 2 - 0.6, 2), 0, 0]},
                     "components": [{"type": "ParticleSystem", "sprite": "sprites/level/mote.svg",
                                     "startLifetime": 1.6, "startSpeed": 0.5, "startSize": 0.16,
                                     "startColor": [1, 1, 1, 0.35], "colorOverLifetimeEnd": [1, 1, 1, 0],
                                     "sizeOverLifetimeEnd": 1.8, "emissionRate": round(4 + width, 1),
                                     "maxParticles": 60, "shape": "Circle", "shapeRadius": round(width / 2.4, 2),
                                     "prewarm": True, "sortingOrder": 7}]})
    return {"name": name, "transform": {"position": [x, y, 0]},
            "components": [{"type": "BoxCollider2D", "isTrigger": True, "size": [length, width]},
                           {"type": "AreaEffector2D", "forceAngle": 180, "useGlobalAngle": True,
                            "forceMagnitude": push},
                           {"type": "AudioSource", "clip": "audio/current_rush.json", "loop": True,
                            "playOnAwake": True, "volume": 0.45, "spatialBlend": 1,
                            "maxDistance": round(length * 0.5 + 9, 1)}],
            "children": children}


def currents(items):
    """The currents of a scene under one root that gives them their strength."""
    return {"name": "Currents", "components": [{"type": "WaterPushAreaInit", "amplifier": 2}],
            "children": [current(f"Current{i}", *c) for i, c in enumerate(items)]}


def gecko_gate(name, x, y, height):
    """The barrier the gecko holds shut until its cards are matched."""
    return {"name": name, "transform": {"position": [x, y, 0]},
            "components": [{"type": "BoxCollider2D", "size": [0.6, height]}],
            "children": [{"name": "Look", "transform": {"scale": [1, round(height / 9.6, 3)]},
                          "components": [{"type": "SpriteRenderer", "sprite": "sprites/level7/gecko_vines.svg",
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


def shore_plants(frame, field, seed, pads=80, reeds=110, keep_clear=()):
    """Lily pads floating by the banks (the fish swims under them) and reed clumps on the land
    beside the water, drawn into the bank picture. A few pads carry a small pale bloom."""
    import math
    import random

    rnd = random.Random(seed)
    out = []

    def spot(lo, hi, tries=4000):
        for _ in range(tries):
            x = frame.x0 + rnd.random() * frame.width
            y = frame.y0 + rnd.random() * frame.height
            if lo <= field.value(x, y) <= hi:
                return x, y
        return None

    for _ in range(pads):
        p = spot(0.15, 1.0)
        if not p:
            break
        if any(abs(p[0] - cx) < 3.2 and abs(p[1] - cy) < 6 for cx, cy in keep_clear):
            continue
        u, v = frame.px(*p)
        r = rnd.uniform(6, 11.5)
        notch = rnd.uniform(0, 360)
        a0, a1 = math.radians(notch - 18), math.radians(notch + 18)
        x0, y0 = u + r * math.cos(a0), v + r * math.sin(a0)
        x1, y1 = u + r * math.cos(a1), v + r * math.sin(a1)
        green = rnd.choice(["#35503f", "#3d5a45", "#2f4838", "#46624a"])
        out.append(f'<path d="M{u:.1f} {v:.1f} L{x0:.1f} {y0:.1f} A{r:.1f} {r:.1f} 0 1 0 {x1:.1f} {y1:.1f} Z" '
                   f'fill="{green}" fill-opacity="0.92" stroke="#7d9a78" stroke-opacity="0.35" stroke-width="1.2"/>')
        out.append(f'<path d="M{u:.1f} {v:.1f} L{u + r * 0.7 * math.cos(a0 + 2.2):.1f} '
                   f'{v + r * 0.7 * math.sin(a0 + 2.2):.1f}" stroke="#24382b" stroke-opacity="0.5" stroke-width="1"/>')
        if rnd.random() < 0.18:
            bloom = rnd.choice(["#f4e6d0", "#f2d2d8", "#efe2b8"])
            for k in range(6):
                a = math.radians(k * 60 + notch)
                out.append(f'<ellipse cx="{u + 3 * math.cos(a):.1f}" cy="{v + 3 * math.sin(a):.1f}" rx="2.6" ry="1.3" '
                           f'transform="rotate({k * 60 + notch:.0f} {u + 3 * math.cos(a):.1f} {v + 3 * math.sin(a):.1f})" '
                           f'fill="{bloom}" fill-opacity="0.9"/>')
            out.append(f'<circle cx="{u:.1f}" cy="{v:.1f}" r="1.4" fill="#f3c766"/>')
    for _ in range(reeds):
        p = spot(-1.3, -0.35)
        if not p:
            break
        u, v = frame.px(*p)
        blades = []
        for b in range(rnd.randint(4, 8)):
            h = rnd.uniform(24, 46)
            lean = rnd.uniform(-7, 7)
            bx = u + rnd.uniform(-4, 4)
            blades.append(f"M{bx:.1f} {v:.1f} Q{bx + lean * 0.4:.1f} {v - h * 0.6:.1f} {bx + lean:.1f} {v - h:.1f}")
            if rnd.random() < 0.35:
                out.append(f'<ellipse cx="{bx + lean * 0.9:.1f}" cy="{v - h * 0.88:.1f}" rx="2.2" ry="5.5" '
                           f'fill="#6b5638" fill-opacity="0.85"/>')
        out.insert(0, f'<path d="{" ".join(blades)}" fill="none" stroke="{rnd.choice(["#4f6450", "#5b6f55", "#45584a"])}" '
                      f'stroke-width="2" stroke-linecap="round" stroke-opacity="0.85"/>')
    return "\n".join(out)


def write_vine_sprite(seed=7):
    """The gecko's barrier for this river: twisted green vines with leaves, light enough to read
    against the dark water (the shared barrier is drawn for brighter rivers)."""
    import math
    import random

    rnd = random.Random(seed)
    W, H = 90, 960
    parts = [f'<svg xmlns="http://www.w3.org/2000/svg" width="{W}" height="{H}" viewBox="0 0 {W} {H}" '
             'data-ppu="100">']
    # A soft dark halo first, so the vines stand off the water.
    parts.append(f'<rect x="22" y="0" width="46" height="{H}" rx="23" fill="#061012" fill-opacity="0.35"/>')
    for k, (colour, width) in enumerate([("#38513a", 15), ("#4f6e46", 12), ("#6a8a52", 9), ("#86a862", 6)]):
        phase = rnd.uniform(0, math.tau)
        pts = []
        for i in range(0, H + 1, 24):
            x = 45 + 14 * math.sin(i / 70 + phase) + 5 * math.sin(i / 23 + k)
            pts.append(f"{x:.1f} {i}")
        parts.append(f'<path d="M{" L".join(pts)}" stroke="{colour}" stroke-width="{width}" fill="none" '
                     'stroke-linecap="round" stroke-linejoin="round"/>')
    for i in range(30, H - 20, 34):
        side = 1 if rnd.random() < 0.5 else -1
        x = 45 + side * rnd.uniform(4, 10)
        a = rnd.uniform(20, 50) * side
        leaf = rnd.choice(["#7fa35e", "#93b86a", "#6c9152"])
        parts.append(f'<ellipse cx="{x + side * 12:.1f}" cy="{i:.1f}" rx="13" ry="5.5" fill="{leaf}" '
                     f'transform="rotate({a:.0f} {x:.1f} {i:.1f})"/>')
        if rnd.random() < 0.22:
            parts.append(f'<circle cx="{x - side * 6:.1f}" cy="{i + 12:.1f}" r="4" fill="#e9e1c4"/>'
                         f'<circle cx="{x - side * 6:.1f}" cy="{i + 12:.1f}" r="1.6" fill="#f0c25a"/>')
    parts.append("</svg>")
    path = os.path.join(ROOT, "sprites", "level7", "gecko_vines.svg")
    with open(path, "w") as f:
        f.write("\n".join(parts) + "\n")
