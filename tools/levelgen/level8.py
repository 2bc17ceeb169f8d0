"""Level eight: "level8", the lake of stars. A narrow inlet opens on a wide, dark lake where the
sky lies reflected in the water. The big white fish waits in the middle: it swims between the
player and the nearest white fish still alone, and once one follows, between the player and
the nearest closed white flower. When the four white flowers glow, the stars wake on the gate
at the far shore and it melts away; beyond, in a quieter basin, three last flowers, the toad in
its nook with a star for whoever listens, and the way out to the last level.

    python3 tools/levelgen/level8.py     (writes the scene and its pictures into assets/)
"""

import math
import os
import random
import sys

sys.path.insert(0, os.path.dirname(__file__))
import river  # noqa: E402
import scene as sc  # noqa: E402

ROOT = os.path.join(os.path.dirname(__file__), "..", "..", "assets")

# Night: blue-black banks with frost-pale grass, the water a deep indigo holding the sky.
PALETTE = {
    "land": ("#0c1024", "#090c1c", "#060814"),
    "moss": "#1c2446",
    "glow": "#9fb4ff",
    "bank": "#1d2650",
    "rim": "#c9d6ff",
    "tufts": ["#34407a", "#445294", "#2a3466", "#5a6aa8"],
    "pebble": "#5a6290",
    "water": ("#101a44", "#0b1336", "#080e2a"),
    "deep": "#02040e",
}

WHITE = (0.93, 0.96, 1.0)
sc.COLOURS.setdefault("white", WHITE)

FRAME = river.Frame(-12, -22, 134, 44)

# Every white fish opens every white flower: they share one name, so the flower the guide
# shows is always the right one.
WHITE_FISH = "#fish_white"
# (colour, fish name, fish position, flower position, group); the white ones alternate round
# the lake so each pick-up leads on to the next flower along the shore.
LAKE = [("white", WHITE_FISH, (23, 5.5), (31, 12), 0),
        ("white", WHITE_FISH, (45, 10), (54.5, 4.5), 0),
        ("white", WHITE_FISH, (53, -6.5), (44.5, -12.5), 0),
        ("white", WHITE_FISH, (33, -9.5), (24, -5), 0)]
BASIN = [("blue", "#fish_blue", (71, 1.5), (81.5, 11.5), 0),
         ("violet", "#fish_violet", (74, -2.5), (85, -4.5), 0),
         ("cyan", "#fish_cyan", (80, 3), (97, 4), 0)]
STONES = [(3, -3.4, 0.7, 20, "a"), (12, 2.2, 0.6, 140, "b"), (27, 0.5, 0.8, 70, "c"), (49, -1.5, 0.7, 10, "a"),
          (40, 9, 0.6, 200, "b"), (66, 2.2, 0.6, 60, "c"), (88, -2.5, 0.8, 110, "a"), (100, -2.4, 0.6, 30, "b")]
COLLECT = [("star", 1, -4, 4), ("piece", 1, 38, 13.5), ("piece", 2, 38.5, -3.5), ("star", 2, 82, 13.5),
           ("piece", 3, 57.5, -10), ("piece", 4, 105, -3.5)]
GIFT = ("star", 3)
TOAD = (78.5, -12.5)
GUIDE_HOME = (38.5, 2.5)   # where the big white fish rests ("#shouhu1")
ISLANDS = [(34.5, -2.5, 1.6), (44, 4.5, 1.2)]
GATE = (63, 0)
MOON = (47, 7.5)
LAKE_MOUTH = (20.5, 0)
EXIT = (109, 0)


def geometry():
    w = river.Water(seed=88, wobble=0.8)
    w.pool(0, 0, 5.8, stretch=1.15, angle=15)
    w.channel([(4, 0, 2.8), (9, 0.8, 2.6), (14, 0.2, 3.0), (19, 0, 3.6)])
    w.pool(38.5, 0, 13.4, stretch=1.45)                                  # the lake of stars
    w.pool(30, 8.5, 6.2, stretch=1.2, angle=20).pool(46, -8.5, 6.4, stretch=1.2, angle=20)
    w.pool(52, 6, 5.4).pool(25, -6, 5.2)
    for x, y, r in ISLANDS:
        w.island(x, y, r)
    w.channel([(56, 0, 3.4), (63, 0, 3.0), (70, 0, 3.2)])
    w.pool(79, 0, 7.4, stretch=1.2, angle=-5)                            # the quiet basin
    w.channel([(77, -5, 2.2), (77.5, -9, 2.2), (78.5, -11.5, 2.6)]).pool(78.5, -12.8, 3.4, stretch=1.25)
    w.channel([(80, 5, 2.2), (81, 9, 2.2), (81.5, 11, 2.6)]).pool(82, 12, 3.2, stretch=1.2, angle=-15)
    w.channel([(86, 0, 3.0), (93, 1, 2.8), (100, 0, 3.0)])
    w.pool(97, 4.5, 3.0)
    w.pool(107, 0, 5.2, stretch=1.1)
    return w


def settled(field):
    global LAKE, BASIN, STONES, COLLECT, TOAD
    LAKE, BASIN = field.settle_flowers(LAKE), field.settle_flowers(BASIN)
    STONES = field.settle_stones(STONES)
    COLLECT = field.settle_collectables(COLLECT)
    TOAD = field.settle(*TOAD, 1.5)


def star_water(frame, field, pools, seed=8):
    """The lake bed at night: the sky lies in the water, a haze of small stars thickest over
    the open lake, a few bright ones with a soft halo, and a faint milky band across it."""
    ppu = 18
    rnd = random.Random(seed)
    base = river.water_svg(frame, PALETTE, pools)
    W, H = int(frame.width * ppu), int(frame.height * ppu)
    shapes = ['<defs><radialGradient id="halo"><stop offset="0" stop-color="#eaf0ff" stop-opacity="0.55"/>'
              '<stop offset="0.35" stop-color="#bcd0ff" stop-opacity="0.18"/>'
              '<stop offset="1" stop-color="#bcd0ff" stop-opacity="0"/></radialGradient>'
              '<radialGradient id="haze"><stop offset="0" stop-color="#a9b8ff" stop-opacity="0.09"/>'
              '<stop offset="1" stop-color="#a9b8ff" stop-opacity="0"/></radialGradient></defs>']
    # The milky band: soft overlapping hazes along a tilted line over the lake.
    for i in range(26):
        t = i / 25
        x, y = -6 + t * 116, -9 + t * 16 + rnd.uniform(-1.5, 1.5)
        u, v = (x - frame.x0) * ppu, (frame.y0 + frame.height - y) * ppu
        r = rnd.uniform(3.5, 6) * ppu
        shapes.append(f'<circle cx="{u:.0f}" cy="{v:.0f}" r="{r:.0f}" fill="url(#haze)"/>')
    count = int(frame.width * frame.height * 0.55)
    for _ in range(count):
        x = frame.x0 + rnd.random() * frame.width
        y = frame.y0 + rnd.random() * frame.height
        if field.value(x, y) < 0.3:
            continue
        u, v = (x - frame.x0) * ppu, (frame.y0 + frame.height - y) * ppu
        tint = rnd.choice(["#ffffff", "#e4ecff", "#cfdcff", "#fff4dc", "#dbe6ff"])
        r = rnd.choice([0.6, 0.7, 0.8, 0.9, 1.1, 1.3, 1.6])
        shapes.append(f'<circle cx="{u:.1f}" cy="{v:.1f}" r="{r}" fill="{tint}" '
                      f'fill-opacity="{rnd.uniform(0.35, 0.9):.2f}"/>')
    for _ in range(70):
        x = frame.x0 + rnd.random() * frame.width
        y = frame.y0 + rnd.random() * frame.height
        if field.value(x, y) < 1.0:
            continue
        u, v = (x - frame.x0) * ppu, (frame.y0 + frame.height - y) * ppu
        s = rnd.uniform(10, 22)
        shapes.append(f'<circle cx="{u:.1f}" cy="{v:.1f}" r="{s:.1f}" fill="url(#halo)"/>')
        a = s * 0.55
        shapes.append(f'<path d="M{u - a:.1f} {v:.1f} L{u + a:.1f} {v:.1f} M{u:.1f} {v - a:.1f} L{u:.1f} {v + a:.1f}" '
                      f'stroke="#f4f7ff" stroke-opacity="0.55" stroke-width="0.8" stroke-linecap="round"/>')
        shapes.append(f'<circle cx="{u:.1f}" cy="{v:.1f}" r="1.9" fill="#ffffff"/>')
    # The moon's reflection on the open lake: a pale disc broken by the ripples.
    u, v = (MOON[0] - frame.x0) * ppu, (frame.y0 + frame.height - MOON[1]) * ppu
    shapes.append(f'<circle cx="{u:.0f}" cy="{v:.0f}" r="{3.4 * ppu:.0f}" fill="url(#halo)" fill-opacity="0.45"/>')
    shapes.append(f'<circle cx="{u:.0f}" cy="{v:.0f}" r="{1.3 * ppu:.0f}" fill="url(#halo)"/>')
    for k in range(-3, 4):
        w = (1.5 - abs(k) * 0.3) * ppu * rnd.uniform(0.8, 1.2)
        dy = k * 0.34 * ppu
        off = rnd.uniform(-0.3, 0.3) * ppu
        shapes.append(f'<path d="M{u - w + off:.0f} {v + dy:.0f} L{u + w + off:.0f} {v + dy:.0f}" stroke="#f4f6ff" '
                      f'stroke-opacity="{0.22 - abs(k) * 0.04:.2f}" stroke-width="1.6" stroke-linecap="round" '
                      f'stroke-dasharray="{rnd.randint(10, 22)} {rnd.randint(5, 12)}"/>')
    return base.replace("\n</svg>\n", "\n" + "".join(shapes) + "\n</svg>\n")


def white_flower(x, y, key):
    """A white flower of the lake: a plain flower whose petals and light are white, with a cold
    glow about it that the water catches even while it sleeps."""
    f = sc.flower("white", x, y, 0, name=f"Flower_{key}", fish_name=WHITE_FISH)
    for o in f["overrides"]:
        if o["path"] == "Flower/Bud":
            o["fields"]["color"] = [0.9, 0.94, 1, 1]
    f["overrides"].append({"path": "flowerWhiteLight", "type": "SpriteRenderer",
                           "fields": {"color": [0.92, 0.96, 1, 0.4]}})
    f["children"] = [
        {"name": "Halo", "transform": {"position": [0, 0, 0.45], "scale": 3.2},
         "components": [{"type": "SpriteRenderer", "sprite": "sprites/flower/flower_glow.svg", "sortingOrder": 2,
                         "color": [0.8, 0.88, 1, 0.22]}]},
        {"name": "Sparkle", "components": [{"type": "ParticleSystem", "sprite": "sprites/level/mote.svg",
                                            "startLifetime": 2.5, "startSpeed": 0.25, "startSize": 0.09,
                                            "startColor": [0.95, 0.97, 1, 0.9],
                                            "colorOverLifetimeStart": [1, 1, 1, 0],
                                            "colorOverLifetimeEnd": [1, 1, 1, 0], "emissionRate": 4,
                                            "maxParticles": 20, "shape": "Circle", "shapeRadius": 1.2,
                                            "prewarm": True, "sortingOrder": 8}]}]
    return f


NIGHT_PAD = {"#2a6e58": "#2c3a78", "#1b5444": "#1d2a5e", "#164538": "#16204a", "#2f7d60": "#3d4f96",
             "#5fb08a": "#8fa4e0", "#7cc6a0": "#a9b8f0", "#bff0d8": "#e0e8ff", "#4fa27e": "#7d90d8"}


def night_pad_svg():
    """The river's lily pad recoloured for the night: indigo with silver veins."""
    with open(os.path.join(ROOT, "sprites", "flower", "pad.svg"), encoding="utf-8") as f:
        text = f.read()
    for day, dark in NIGHT_PAD.items():
        text = text.replace(day, dark)
    return text


def night(obj):
    """A flower on a night pad."""
    obj["overrides"].append({"path": "Pad", "type": "SpriteRenderer",
                             "fields": {"sprite": "sprites/level8/pad_night.svg"}})
    return obj


def white_guide_svg():
    """The big white fish: the black fish's size and pivot, but calm, a pearl body with a long
    veil of a tail and soft fins where the black fish has spines."""
    scales = []
    for row, y in enumerate((70, 86, 102)):
        for i in range(6):
            x = 150 + i * 24 + (row % 2) * 12
            scales.append(f"M{x} {y - 8} Q{x + 10} {y} {x} {y + 8}")
    return f"""<svg xmlns="http://www.w3.org/2000/svg" width="360" height="180" viewBox="0 0 360 180" data-ppu="200">
<defs>
<linearGradient id="b" x1="0%" y1="0%" x2="0%" y2="100%"><stop offset="0" stop-color="#ffffff"/>
<stop offset="0.55" stop-color="#e6edff"/><stop offset="1" stop-color="#b4c2ee"/></linearGradient>
<linearGradient id="t" x1="100%" y1="0%" x2="0%" y2="0%"><stop offset="0" stop-color="#eef3ff" stop-opacity="0.95"/>
<stop offset="1" stop-color="#c4d2ff" stop-opacity="0.25"/></linearGradient>
</defs>
<path d="M104 90 C80 64 50 30 6 16 C30 44 40 70 34 90 C40 110 30 136 6 164 C50 150 80 116 104 90 Z" fill="url(#t)"/>
<path d="M104 90 C70 80 40 70 14 52 M104 90 C70 90 40 90 20 90 M104 90 C70 100 40 110 14 128"
 stroke="#ffffff" stroke-opacity="0.35" stroke-width="2" fill="none"/>
<path d="M168 52 C184 28 212 18 246 22 C236 32 240 42 252 50 Z" fill="url(#t)"/>
<path d="M206 128 C196 150 176 166 150 172 C170 152 176 138 178 128 Z" fill="url(#t)"/>
<path d="M96 90 C128 50 206 38 270 46 C320 54 352 72 356 90 C352 108 320 126 270 134 C206 142 128 130 96 90 Z"
 fill="url(#b)"/>
<path d="{' '.join(scales)}" stroke="#9fb0e0" stroke-opacity="0.35" stroke-width="2" fill="none"/>
<path d="M130 80 C176 60 240 56 300 64 C246 62 184 68 136 88 Z" fill="#ffffff" fill-opacity="0.7"/>
<path d="M282 56 C290 78 290 102 282 124" stroke="#9fb0e0" stroke-opacity="0.6" stroke-width="3" fill="none"/>
<path d="M262 112 C252 132 232 146 212 150 C226 136 234 124 240 112 Z" fill="url(#t)"/>
<circle cx="318" cy="80" r="8" fill="#2a3470"/><circle cx="320" cy="78" r="3" fill="#ffffff"/>
<path d="M338 100 Q346 98 352 94" stroke="#8c9bd0" stroke-width="2.5" fill="none" stroke-linecap="round"/>
</svg>
"""


def big_white():
    """The big white guide: the black fish's body and swim, purified white and harmless from the
    start, without the searching light, twice the size and glowing."""
    fish = sc.black_fish("WhiteFish", GUIDE_HOME[0] + 2, GUIDE_HOME[1], "#shouhu1", rotation=180)
    body, shadow = fish
    body["transform"]["scale"] = 1.5
    body["overrides"][0]["fields"].update({"isBigWhite": True, "eyeSightColor": [0.85, 0.92, 1, 0.3]})
    body["overrides"] += [
        {"type": "AudioSource", "fields": {"clip": "audio/white_guide_hum.json", "volume": 0.4}},
        {"path": "Body", "type": "SpriteRenderer",
         "fields": {"sprite": "sprites/level8/white_guide.svg",
                    "materialProperties": {"_FX_HDR": 0, "_speed": 3, "_FX_purification": 0.3}}},
        {"path": "2DLight", "type": "Light2D", "fields": {"color": [0.85, 0.92, 1, 1], "intensity": 0.35,
                                                          "angle": 300, "range": 2.4}}]
    body["children"] = [
        {"name": "Aura", "transform": {"position": [0, 0, 0.05], "scale": 2.4},
         "components": [{"type": "SpriteRenderer", "sprite": "sprites/fish/fish_glow.svg", "sortingOrder": 34,
                         "color": [0.8, 0.88, 1, 0.25]}]},
        {"name": "Trail", "components": [{"type": "ParticleSystem", "sprite": "sprites/level/mote.svg",
                                          "startLifetime": 1.6, "startSpeed": 0.15, "startSize": 0.1,
                                          "startColor": [0.95, 0.97, 1, 0.9], "colorOverLifetimeEnd": [0.7, 0.8, 1, 0],
                                          "emissionRate": 14, "maxParticles": 40, "shape": "Circle",
                                          "shapeRadius": 0.4, "sortingOrder": 33}]}]
    shadow["transform"]["scale"] = 1.5
    # A faint shadow: a dark one under the white fish reads as a black fish lurking below.
    shadow["overrides"].append({"type": "SpriteRenderer", "fields": {"color": [0.05, 0.08, 0.2, 0.22]}})
    return fish


def star_veil_svg():
    """The veil across the lake's outlet: the gate's three strands in starlight, silver-blue,
    with cold white knots where the strands cross."""
    knots = []
    for cx, cy, r in [(24, 64, 1), (64, 128, 1.35), (104, 64, 1), (24, 190, 1), (104, 190, 1)]:
        knots.append(f'<circle cx="{cx}" cy="{cy}" r="{16 * r:.0f}" fill="#9fb8ff" fill-opacity="0.2"/>'
                     f'<circle cx="{cx}" cy="{cy}" r="{10 * r:.0f}" fill="#dbe6ff" fill-opacity="0.55"/>'
                     f'<circle cx="{cx}" cy="{cy}" r="{4 * r:.0f}" fill="#ffffff"/>')
    return ('<svg xmlns="http://www.w3.org/2000/svg" width="128" height="256" viewBox="0 0 128 256" data-ppu="40">\n'
            '<defs><linearGradient id="v" x1="0%" y1="0%" x2="100%" y2="0%"><stop offset="0" stop-color="#26306a"/>'
            '<stop offset="0.5" stop-color="#d6e2ff"/><stop offset="1" stop-color="#26306a"/></linearGradient></defs>\n'
            '<path d="M24 0 C10 60 40 100 22 150 C8 190 30 230 24 256" stroke="url(#v)" stroke-width="12" fill="none" '
            'stroke-linecap="round"/>\n'
            '<path d="M64 0 C80 50 48 110 66 160 C78 200 56 230 64 256" stroke="url(#v)" stroke-width="12" fill="none" '
            'stroke-linecap="round"/>\n'
            '<path d="M104 0 C118 60 88 100 106 150 C120 190 98 230 104 256" stroke="url(#v)" stroke-width="12" '
            'fill="none" stroke-linecap="round"/>\n'
            '<path d="M20 64 C50 50 80 78 108 60 M22 190 C54 176 80 204 106 186" stroke="#c9d8ff" stroke-opacity="0.7" '
            'stroke-width="6" fill="none"/>\n' + "".join(knots) + "\n</svg>\n")


# The constellation that lights on the gate: (x, y) in units about the gate's centre.
GATE_STARS = [(-0.9, 3.1), (0.4, 2.2), (-0.3, 0.9), (0.8, -0.2), (-0.6, -1.3), (0.3, -2.4), (-0.8, -3.2)]


def gate_stars_svg():
    """A constellation drawn across the gate: four-pointed stars joined by faint lines."""
    ppu, w, h = 32, 3.2, 8
    W, H = int(w * ppu), int(h * ppu)

    def px(x, y):
        return ((x + w / 2) * ppu, (h / 2 - y) * ppu)

    pts = [px(x, y) for x, y in GATE_STARS]
    line = " ".join(("M" if i == 0 else "L") + f"{u:.1f} {v:.1f}" for i, (u, v) in enumerate(pts))
    parts = [f'<svg xmlns="http://www.w3.org/2000/svg" width="{W}" height="{H}" viewBox="0 0 {W} {H}" data-ppu="{ppu}">',
             '<defs><radialGradient id="h"><stop offset="0" stop-color="#ffffff" stop-opacity="0.9"/>'
             '<stop offset="0.3" stop-color="#c8d6ff" stop-opacity="0.35"/>'
             '<stop offset="1" stop-color="#c8d6ff" stop-opacity="0"/></radialGradient></defs>',
             f'<path d="{line}" stroke="#dfe8ff" stroke-opacity="0.45" stroke-width="1.6" fill="none" '
             'stroke-linejoin="round"/>']
    for i, (u, v) in enumerate(pts):
        r = 9 if i % 3 == 0 else 7
        parts.append(f'<circle cx="{u:.1f}" cy="{v:.1f}" r="{r * 2.2:.1f}" fill="url(#h)"/>')
        a, b = r * 1.5, r * 0.28
        parts.append(f'<path d="M{u:.1f} {v - a:.1f} L{u + b:.1f} {v - b:.1f} L{u + a:.1f} {v:.1f} '
                     f'L{u + b:.1f} {v + b:.1f} L{u:.1f} {v + a:.1f} L{u - b:.1f} {v + b:.1f} L{u - a:.1f} {v:.1f} '
                     f'L{u - b:.1f} {v - b:.1f} Z" fill="#ffffff"/>')
    parts.append("</svg>")
    return "\n".join(parts) + "\n"


def star_gate():
    """The gate out of the lake: a veil of starlight ("gate") with a constellation ("Gate1")
    that lights when the white flowers are all open; then the veil melts away."""
    gate = sc.glow_gate("gate", GATE[0], GATE[1], 7.4, tint=(0.78, 0.86, 1))
    for child in gate["children"]:
        for comp in child.get("components", []):
            if comp.get("sprite") == "sprites/mech/glow_gate.svg":
                comp["sprite"] = "sprites/level8/star_veil.svg"
            if child["name"] == "Embers" and comp["type"] == "ParticleSystem":
                comp.update({"startColor": [0.92, 0.95, 1, 1], "colorOverLifetimeEnd": [0.55, 0.65, 1, 0]})
    gate["children"].append({"name": "Gate1", "active": False, "transform": {"position": [0, 0, -0.2]}, "children": [
        {"name": "Stars", "components": [{"type": "SpriteRenderer", "sprite": "sprites/level8/gate_stars.svg",
                                          "sortingOrder": 46, "color": [1, 1, 1, 1]}]},
        {"name": "Glow", "transform": {"scale": [2.2, 4.6]},
         "components": [{"type": "SpriteRenderer", "sprite": "sprites/fish/fish_glow.svg", "sortingOrder": 39,
                         "color": [0.7, 0.8, 1, 0.35]}]},
        {"name": "Burst", "components": [{"type": "ParticleSystem", "sprite": "sprites/level/mote.svg",
                                          "looping": False, "duration": 1, "startLifetime": 2.2, "startSpeed": 1.4,
                                          "startSize": 0.14, "startColor": [0.95, 0.97, 1, 1],
                                          "colorOverLifetimeEnd": [0.6, 0.75, 1, 0],
                                          "bursts": [{"time": 0, "count": 60}], "emissionRate": 0,
                                          "maxParticles": 80, "shape": "Circle", "shapeRadius": 3,
                                          "sortingOrder": 47}]}]})
    return gate


def twinkles():
    """Stars that come and go on the water's face, over the lake and along the river."""
    spots = [(0, 0, 4), (12, 0, 3), (30, 6, 8), (46, -6, 8), (38, 0, 9), (63, 0, 3), (79, 0, 6), (96, 1, 4),
             (107, 0, 4)]
    out = []
    for i, (x, y, r) in enumerate(spots):
        out.append({"name": f"Twinkle{i}", "transform": {"position": [x, y, 1.8]},
                    "components": [{"type": "ParticleSystem", "sprite": "sprites/level/mote.svg",
                                    "startLifetime": 3.5, "startSpeed": 0.02, "startSize": 0.12,
                                    "startColor": [0.95, 0.97, 1, 0.95],
                                    "colorOverLifetimeStart": [1, 1, 1, 0], "colorOverLifetimeEnd": [1, 1, 1, 0],
                                    "sizeOverLifetimeEnd": 0.4, "emissionRate": round(r * 1.1, 2),
                                    "maxParticles": 80, "shape": "Circle", "shapeRadius": r, "prewarm": True,
                                    "sortingOrder": 2}]})
    return {"name": "Twinkles", "children": out}


def fireflies():
    """Fireflies over the banks of the lake and the basin, the only warm light of the night."""
    spots = [(16, 6), (22, -12), (33, 17), (48, 16), (58, -13), (60, 10), (70, -7), (88, 10), (90, -9), (101, 8)]
    out = []
    for i, (x, y) in enumerate(spots):
        out.append({"name": f"Fireflies{i}", "transform": {"position": [x, y, -2]},
                    "components": [{"type": "ParticleSystem", "sprite": "sprites/level/mote.svg",
                                    "startLifetime": 5, "startSpeed": 0.25, "startSize": 0.11,
                                    "startColor": [0.95, 1, 0.6, 1], "colorOverLifetimeStart": [1, 1, 1, 0],
                                    "colorOverLifetimeEnd": [1, 1, 1, 0], "emissionRate": 0.9, "maxParticles": 8,
                                    "shape": "Circle", "shapeRadius": 2.5, "prewarm": True, "sortingOrder": 3}]})
    return {"name": "Fireflies", "children": out}


def gift():
    g = sc.collectable(GIFT[0], GIFT[1], TOAD[0], TOAD[1] + 1.6)
    g["name"] = "Gift"
    g["active"] = False
    return g


def objects(loops):
    parts = [f"LevelPart{i}:LevelPart" for i in range(1, 5)]
    objs = sc.core(level_num=8, save_level=7, save_part=0, parts=parts,
                   part_objects=["Extras/Inlet", "Extras/Part1", "Extras/Part2", "Exit"],
                   music="audio/level_music_l8.json", camera_at=(-2, 0))
    objs[3] = sc.puzzle_hud(["ToadTalk"])
    objs.append(sc.bounds(-8, -20, 118, 20))
    # The basin's fish swim in when the gate has melted, so nobody is led to a fish behind it.
    extras = [{"name": f"Part{i}", "active": False, "children": []} for i in (1, 2)]
    objs.append({"name": "Extras", "children": [{"name": "Inlet", "active": False}] + extras})
    lights = [(x, y, 1.7) for x, y in [(0, 0), (24, 6), (38, 0), (52, -6), (46, 10), (30, -10), (63, 0), (79, 0),
                                         (82, 12), (78, -12), (107, 0)]]
    objs.append(sc.water(FRAME, "sprites/level8/water_l8.svg", lights, [(2, 0), (30, 0), (46, 0), (79, 0), (104, 0)],
                         tint=(0.55, 0.65, 1.0), mote_colour=(0.85, 0.9, 1)))
    objs.append(twinkles())
    objs.append(fireflies())
    objs.append(sc.banks(FRAME, "sprites/level8/land_l8.svg", loops))
    stones = sc.stones(STONES)
    for stone in stones["children"]:
        stone["overrides"][0]["fields"]["color"] = [0.5, 0.56, 0.85, 1]
    objs.append(stones)
    objs.append(sc.ripples(shadow=(0.12, 0.16, 0.4)))
    objs.append(sc.main_fish(-2, 0, "#shouhu3"))
    objs.append(sc.guide_arrows())
    lake = [f"Flowers/Flower_white{i + 1}/Flower" for i in range(len(LAKE))]
    basin = [f"Flowers/Flower_{name[6:]}/Flower" for _, name, _, _, _ in BASIN]
    # The title card covers the opening, and the inlet leads only one way: the lake's tour waits
    # until the fish swims out into it.
    objs.append(sc.part("LevelPart1", 8, 1, triggers=["LakeMouth"]))
    objs.append(sc.part("LevelPart2", 8, 2, lake, actions=[
        sc.act("Freedom"), sc.act("DisableControl"), sc.act("MoveZoom", "#shouhu2", 3, 0),
        sc.act("SetSubtitle", "白色的大鱼会为你引路"), sc.act("Delay", 2.5), sc.act("Invoke", "Level8OpenFirst"),
        sc.act("Delay", 1), sc.act("MoveZoom", "#shouhu4", 3, 0), sc.act("SetSubtitle", "把白色的小鱼带到白色的花旁"),
        sc.act("Delay", 3), sc.act("BackToMainFish"), sc.act("LookMainFish")]))
    objs.append(sc.part("LevelPart3", 8, 3, basin, puzzles=["ToadSpot"], actions=[
        sc.act("Freedom"), sc.act("DisableControl"), sc.act("MoveZoom", "#shouhu5", 3, 0),
        sc.act("Invoke", "Level8OpenSecond"), sc.act("SetSubtitle", "白花开了，星光唤醒了闸门"), sc.act("Delay", 2),
        sc.act("Invoke", "Level8OpenSecondGate"), sc.act("Delay", 2.5), sc.act("MoveZoom", "#shouhu6", 3, 0),
        sc.act("SetSubtitle", "蛤蟆大叔在星光下等你"), sc.act("Delay", 3),
        sc.act("BackToMainFish"), sc.act("LookMainFish")]))
    objs.append(sc.part("LevelPart4", 8, 4, actions=sc.tour("#shouhu7", "找到出口")))
    objs.append({"name": "LakeMouth", "transform": {"position": [LAKE_MOUTH[0], LAKE_MOUTH[1], 0]},
                 "components": [{"type": "BoxCollider2D", "isTrigger": True, "size": [1, 8]},
                                {"type": "LevelTriggerController"}]})
    objs.append(sc.game_events())
    objs.append(star_gate())
    objs += big_white()
    objs.append({"name": "WhiteFishGuide", "components": [{
        "type": "Level8WhiteGuide",
        "smallWhiteFishes": [f"/Extras/Part1/SmallFish_white{i + 1}/{WHITE_FISH}" for i in range(len(LAKE))],
        "whiteFlowers": lake, "whiteFishController": "WhiteFish:BlackFishController"}]})
    objs.append(sc.puzzle_spot("ToadSpot", TOAD[0], TOAD[1], "ToadTalk", "toadPuzzle", look="spot_toad"))
    objs.append(gift())
    objs.append(sc.marker("#shouhu1", GUIDE_HOME[0], GUIDE_HOME[1], 2.5))
    # The lake's tour looks a little below the big white fish's home: circling it, the fish keeps to the
    # upper part of the picture, clear of the line at the bottom that speaks of it.
    objs.append(sc.point("#shouhu2", GUIDE_HOME[0], GUIDE_HOME[1] - 1.5))
    objs.append(sc.marker("#shouhu3", -2, 0, 2))
    objs.append(sc.marker("#shouhu4", LAKE[0][2][0] + 2, LAKE[0][2][1] + 2, 2))
    objs.append(sc.marker("#shouhu5", GATE[0], GATE[1], 2))
    objs.append(sc.marker("#shouhu6", TOAD[0], TOAD[1] + 1, 2))
    objs.append(sc.marker("#shouhu7", EXIT[0], EXIT[1], 2))
    fl = []
    for i, (_, _, (fx, fy), (gx, gy), _) in enumerate(LAKE):
        fl.append(night(white_flower(gx, gy, f"white{i + 1}")))
        holder = sc.small_fish("white", fx, fy, rotation=i * 90 + 45, holder=f"SmallFish_white{i + 1}",
                               fish_name=WHITE_FISH)
        holder["children"][1]["overrides"][0]["fields"]["fish"] = f"/Extras/Part1/SmallFish_white{i + 1}/{WHITE_FISH}"
        extras[0]["children"].append(holder)
    for i, (colour, name, (fx, fy), (gx, gy), group) in enumerate(BASIN):
        key = name[6:]
        fl.append(night(sc.flower(colour, gx, gy, group, name=f"Flower_{key}", fish_name=name)))
        holder = sc.small_fish(colour, fx, fy, rotation=i * 120, holder=f"SmallFish_{key}", fish_name=name)
        holder["children"][1]["overrides"][0]["fields"]["fish"] = f"/Extras/Part2/SmallFish_{key}/{name}"
        extras[1]["children"].append(holder)
    objs.append({"name": "Flowers", "children": fl})
    objs.append({"name": "Collectables", "children": [sc.collectable(*c) for c in COLLECT]})
    objs.append(sc.exit_area(EXIT[0], EXIT[1], "level9", save=True))
    objs.append(sc.water_trail(40, 0))
    return objs


def main():
    field = geometry()
    settled(field)
    loops = field.outlines(FRAME.x0, FRAME.y0, FRAME.x0 + FRAME.width, FRAME.y0 + FRAME.height)
    os.makedirs(os.path.join(ROOT, "sprites", "level8"), exist_ok=True)
    with open(os.path.join(ROOT, "sprites", "level8", "land_l8.svg"), "w") as f:
        f.write(river.land_svg(FRAME, field, loops, PALETTE, seed=8))
    pools = [(0, 0, 5), (38.5, 0, 14), (30, 8.5, 5), (46, -8.5, 5), (79, 0, 6), (78.5, -12.8, 3), (82, 12, 3),
             (107, 0, 4)]
    with open(os.path.join(ROOT, "sprites", "level8", "water_l8.svg"), "w") as f:
        f.write(star_water(FRAME, field, pools))
    with open(os.path.join(ROOT, "sprites", "level8", "star_veil.svg"), "w") as f:
        f.write(star_veil_svg())
    with open(os.path.join(ROOT, "sprites", "level8", "white_guide.svg"), "w") as f:
        f.write(white_guide_svg())
    with open(os.path.join(ROOT, "sprites", "level8", "pad_night.svg"), "w") as f:
        f.write(night_pad_svg())
    with open(os.path.join(ROOT, "sprites", "level8", "gate_stars.svg"), "w") as f:
        f.write(gate_stars_svg())
    sc.write(os.path.join(ROOT, "scenes", "level8.json"),
             "Level 8: the lake of stars, the big white fish that guides, the star gate and the quiet basin.",
             objects(loops))


if __name__ == "__main__":
    main()
