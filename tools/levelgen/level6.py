"""Level six: "level6_DAQ", the maze. Old stone walls split the water into narrow ways, and
knots of sparking current sit at the turns. Three partner fish wait in the corners of the first
maze; each flower they open lights one gear of the first iron gate, and with all three lit it
rolls up. Behind it Uncle Toad waits in his pool and the green fish looks for its flower, which
opens the second gate to the way out. Cyan lamp lilies mark the way to the gates.

    python3 tools/levelgen/level6.py     (writes the scene and its two pictures into assets/)
"""

import math
import os
import random
import sys

sys.path.insert(0, os.path.dirname(__file__))
import river  # noqa: E402
import scene as sc  # noqa: E402

ROOT = os.path.join(os.path.dirname(__file__), "..", "..", "assets")

# The level colour rgb(37,60,50): grey-green masonry, moss in the joints, a clear jade water
# over a dark bed.
PALETTE = {
    "land": ("#1f2b26", "#18231f", "#111915"),
    "moss": "#2f4a3a",
    "glow": "#7fd8c0",
    "bank": "#3a4a42",
    "rim": "#bfe3d2",
    "tufts": ["#3f6a4c", "#4e7c56", "#35583f", "#6a9068"],
    "pebble": "#7b857c",
    "water": ("#2f6a5e", "#24564d", "#1a423c"),
    "deep": "#07140f",
}
STONE = {"fill": "#46524b", "lit": "#5f6d63", "joint": "#121a16", "moss": "#4f7a55"}

FRAME = river.Frame(-10, -19, 122, 38)
HW = 2.5  # half-width of a maze way

# The first maze: nodes on a grid, ways between some of them, dead ends in the pools.
N = {"S": (0, 0), "A": (0, 12), "B": (11, 12), "C": (22, 12), "D": (33, 12), "E": (44, 12),
     "G": (11, 0), "H": (22, 0), "I": (33, 0), "J": (44, 0),
     "L": (0, -12), "M": (11, -12), "NN": (22, -12), "O": (33, -12), "P": (44, -12),
     # Behind the first gate.
     "K": (58, 0), "U": (68, 0), "R": (68, 12), "W": (68, -12), "V": (80, 0), "T": (80, 12), "X": (80, -12),
     "Y": (88, 0), "Z": (100, 0)}
WAYS = [("S", "A"), ("A", "B"), ("B", "C"), ("C", "D"), ("C", "H"), ("H", "I"), ("I", "J"), ("J", "E"),
        ("S", "G"), ("G", "M"), ("M", "L"), ("M", "NN"), ("I", "O"), ("O", "P"), ("J", "K"),
        ("K", "U"), ("U", "R"), ("U", "W"), ("U", "V"), ("V", "T"), ("V", "X"), ("V", "Y"), ("Y", "Z")]
POOLS = {"S": 5.2, "A": 3.6, "D": 3.8, "E": 3.8, "L": 3.8, "NN": 3.8, "P": 3.8, "M": 4.0, "I": 4.0,
         "R": 3.8, "W": 4.4, "T": 3.8, "X": 3.6, "U": 4.0, "V": 4.0, "Z": 5.4, "C": 3.3, "J": 3.6}

# (colour, fish name, fish position, flower position, group)
FLOWERS = [("red", "#fish_red", (3.5, 3.2), (23, -12.5), 1),
           ("yellow", "#fish_yellow", (-0.5, -12.5), (34, 12.5), 2),
           ("blue", "#fish_blue", (44.5, 12.8), (44.5, -12.5), 3),
           ("green", "#fish_green", (68.5, 12.8), (80.5, 12.8), 0)]
STONES = [(-3.5, 3.2, 0.8, 20, "a"), (2.2, -4.2, 0.7, 140, "b"), (13.5, 1.6, 0.7, 70, "c"), (31, 2.8, 0.8, 10, "a"),
          (35.5, -13.8, 0.9, 200, "b"), (-2, 13.8, 0.7, 60, "c"), (46, 1.5, 0.7, 110, "a"), (62, -1.5, 0.8, 30, "b"),
          (64.5, -10, 0.9, 80, "c"), (78, 1.8, 0.7, 160, "a"), (102, 3.2, 0.9, 40, "b"), (97, -3.2, 0.7, 250, "c")]
COLLECT = [("star", 1, 6, 12.6), ("piece", 1, 11, -8.2), ("star", 2, 16.5, -12.4), ("piece", 2, 33.6, -9.8),
           ("piece", 3, 66.5, 14), ("star", 3, 80.5, -13)]
GIFT = ("piece", 4)
TOAD = (69.5, -13)
# Knots of current. On the ways a partner fish is led along they keep to one side of the way or to
# the outer bulge of a turn, where a fish trailing behind never cuts; the ways the main fish swims
# alone hold the harder ones.
SHOCKS = [(11, -14.7, 0.7), (14.5, 13.6, 0.55), (19.5, 13.6, 0.55), (33, 3.0, 0.75), (27.5, -1.35, 0.55),
          (39.5, -13.4, 0.55), (45.5, -2.4, 0.6), (65.6, -2.4, 0.7), (82.4, -2.4, 0.7), (80, -6.5, 0.55),
          (84, 1.35, 0.55)]
GATES = {"FirstGate": (51, 0, 3), "SecondGate": (91, 0, 1)}
EXIT = (101, 0)
# Duckweed rafts (x, y, scale) in the quiet corners, off the ways the fish must take.
DUCKWEED = [(-3.5, 14.2, 1.1), (30.2, 14.8, 1.0), (47, 14, 0.9), (-3, -14.5, 1.0), (24.5, -9.8, 0.9),
            (47, -9.8, 0.9), (71, 14.5, 0.9), (77.5, 14.5, 1.0), (64.5, -14.5, 0.9), (83, -14.6, 0.9),
            (103, -3.8, 1.2), (-4, -2.5, 0.9)]
# Lamp lilies along the way to the gates: the cyan glow the title card speaks of.
LAMPS = [(3, 5), (3, 10), (8, 14), (22, 7.5), (22, 3.5), (27, 2), (39, 1.6), (47, 1.9), (56, 1.8), (63, -1.8),
         (74, 1.9), (86, -1.6), (95, 1.8)]


def geometry():
    w = river.Water(seed=66, wobble=0.45)
    for a, b in WAYS:
        (ax, ay), (bx, by) = N[a], N[b]
        mx, my = (ax + bx) / 2, (ay + by) / 2
        w.channel([(ax, ay, HW), (mx, my, HW + 0.1), (bx, by, HW)], samples=4)
    for name, r in POOLS.items():
        x, y = N[name]
        w.pool(x, y, r, stretch=1.1 if name in ("S", "Z", "W") else 1.0)
    # Chambers at the gates, wide enough to show the gears beside the bars; the bars still
    # reach into the walls on both sides.
    w.pool(GATES["FirstGate"][0], 0, 3.9)
    w.pool(GATES["SecondGate"][0], 0, 3.2)
    return w


def settled(field):
    global FLOWERS, STONES, COLLECT, TOAD, DUCKWEED
    FLOWERS = field.settle_flowers(FLOWERS)
    DUCKWEED = [(*field.settle(x, y, 0.3 + 0.7 * s), s) for x, y, s in DUCKWEED]
    STONES = field.settle_stones(STONES)
    COLLECT = field.settle_collectables(COLLECT)
    TOAD = field.settle(*TOAD, 1.5)


def masonry(frame, field, loops, seed):
    """The maze walls as laid stone: a course of blocks along every bank, worn blocks further in,
    moss in the joints."""
    rnd = random.Random(seed)
    out = [f'<g stroke="{STONE["joint"]}" stroke-width="2.2" stroke-opacity="0.8">']
    for loop in loops:
        for ax, ay, nx, ny in river._along(loop, 1.0):
            if rnd.random() < 0.06:
                continue
            depth = 0.75 + rnd.uniform(-0.08, 0.1)
            cx, cy = ax + nx * depth, ay + ny * depth
            u, v = frame.px(cx, cy)
            angle = math.degrees(math.atan2(-nx, -ny))  # along the bank, in picture space
            wpx, hpx = rnd.uniform(0.82, 0.98) * river.PPU, rnd.uniform(0.5, 0.62) * river.PPU
            shade = STONE["lit"] if rnd.random() < 0.35 else STONE["fill"]
            out.append(f'<rect x="{-wpx / 2:.1f}" y="{-hpx / 2:.1f}" width="{wpx:.1f}" height="{hpx:.1f}" rx="4" '
                       f'fill="{shade}" fill-opacity="0.85" transform="translate({u:.1f} {v:.1f}) '
                       f'rotate({angle:.1f})"/>')
            if rnd.random() < 0.25:
                out.append(f'<ellipse cx="{u:.1f}" cy="{v:.1f}" rx="{rnd.uniform(5, 11):.1f}" '
                           f'ry="{rnd.uniform(3, 6):.1f}" fill="{STONE["moss"]}" fill-opacity="0.55" stroke="none" '
                           f'transform="rotate({angle:.1f} {u:.1f} {v:.1f})"/>')
    out.append("</g>")
    # Ivy trailing over the wall tops from the wet side: a stem and a few leaves.
    ivy = ["#3f7a4e", "#4f8f58", "#5fa265", "#356a45"]
    for loop in loops:
        for ax, ay, nx, ny in river._along(loop, 2.3):
            if rnd.random() < 0.55:
                continue
            tx, ty = -ny, nx
            side = rnd.choice((-1, 1))
            pts = []
            for k in range(6):
                d = 0.35 + k * 0.28
                wob = math.sin(k * 1.3 + ax) * 0.25 * side
                pts.append((ax + nx * d + tx * (k * 0.18 * side + wob), ay + ny * d + ty * (k * 0.18 * side + wob)))
            px = [frame.px(x, y) for x, y in pts]
            stem = "M" + " L".join(f"{u:.1f} {v:.1f}" for u, v in px)
            colour = rnd.choice(ivy)
            out.append(f'<path d="{stem}" fill="none" stroke="#2a4a33" stroke-width="2" stroke-opacity="0.8"/>')
            for k, (u, v) in enumerate(px[1:]):
                r = rnd.uniform(4, 7) * (1 - k * 0.08)
                a = rnd.uniform(0, 180)
                out.append(f'<ellipse cx="{u:.1f}" cy="{v:.1f}" rx="{r:.1f}" ry="{r * 0.6:.1f}" fill="{colour}" '
                           f'fill-opacity="0.9" transform="rotate({a:.0f} {u:.1f} {v:.1f})"/>')
    # Worn flagstones on the broad wall tops, dim, so the eye stays on the water.
    for _ in range(int(frame.width * frame.height / 5)):
        x = frame.x0 + rnd.random() * frame.width
        y = frame.y0 + rnd.random() * frame.height
        if field.value(x, y) > -2.0:
            continue
        u, v = frame.px(x, y)
        s = rnd.uniform(0.8, 1.6) * river.PPU
        out.append(f'<rect x="{u - s / 2:.0f}" y="{v - s * 0.35:.0f}" width="{s:.0f}" height="{s * 0.7:.0f}" rx="5" '
                   f'fill="{STONE["fill"]}" fill-opacity="{rnd.uniform(0.06, 0.16):.2f}" '
                   f'transform="rotate({rnd.uniform(-12, 12):.0f} {u:.0f} {v:.0f})"/>')
    return "\n".join(out)


def lamp(i, x, y):
    """A small cyan water lily that glows: the marks of the way."""
    return {"name": f"Lamp{i}", "transform": {"position": [x, y, 0.6], "rotation": (i * 47) % 360},
            "children": [
                {"name": "Glow", "transform": {"scale": 1.35},
                 "components": [{"type": "SpriteRenderer", "sprite": "sprites/flower/flower_glow.svg",
                                 "sortingOrder": 2, "color": [0.35, 1, 0.92, 0.55]}]},
                {"name": "Pad", "transform": {"scale": 0.42, "position": [0.15, -0.1, 0]},
                 "components": [{"type": "SpriteRenderer", "sprite": "sprites/flower/pad.svg", "sortingOrder": 3,
                                 "color": [0.7, 0.95, 0.8, 1]}]},
                {"name": "Petals", "transform": {"scale": 0.32},
                 "components": [{"type": "SpriteRenderer", "sprite": "sprites/flower/petals_outer.svg",
                                 "sortingOrder": 4, "color": [0.45, 1, 0.95, 1]},
                                {"type": "Spin", "degreesPerSecond": 6 if i % 2 else -6}]},
                {"name": "Core", "transform": {"scale": 0.3},
                 "components": [{"type": "SpriteRenderer", "sprite": "sprites/flower/core.svg", "sortingOrder": 5,
                                 "color": [0.9, 1, 1, 1]}]}]}


def duckweed_svg(seed):
    """A raft of duckweed floating on still water: small round fronds, each with its shadow."""
    rnd = random.Random(seed)
    parts = ['<svg xmlns="http://www.w3.org/2000/svg" width="256" height="256" viewBox="0 0 256 256" data-ppu="110">']
    fronds = []
    for _ in range(22):
        a, d = rnd.uniform(0, math.tau), 86 * math.sqrt(rnd.random())
        fronds.append((128 + math.cos(a) * d, 128 + math.sin(a) * d * 0.8, rnd.uniform(11, 20), rnd.uniform(0, 180)))
    for x, y, r, a in fronds:
        parts.append(f'<ellipse cx="{x + 3:.1f}" cy="{y + 4:.1f}" rx="{r:.1f}" ry="{r * 0.8:.1f}" fill="#01070a" '
                     f'fill-opacity="0.35"/>')
    greens = ["#5f9a4a", "#6fae52", "#4f8a44", "#7fbd5c"]
    for x, y, r, a in fronds:
        parts.append(f'<ellipse cx="{x:.1f}" cy="{y:.1f}" rx="{r:.1f}" ry="{r * 0.8:.1f}" fill="{rnd.choice(greens)}" '
                     f'transform="rotate({a:.0f} {x:.1f} {y:.1f})"/>')
        parts.append(f'<ellipse cx="{x - r * 0.3:.1f}" cy="{y - r * 0.3:.1f}" rx="{r * 0.35:.1f}" ry="{r * 0.22:.1f}" '
                     f'fill="#d8f5b0" fill-opacity="0.35"/>')
    parts.append("</svg>")
    return "\n".join(parts) + "\n"


def duckweed():
    """Rafts of duckweed in the still corners of the maze, turning slowly."""
    out = []
    for i, (x, y, s) in enumerate(DUCKWEED):
        out.append({"name": f"Duckweed{i}", "transform": {"position": [x, y, 0.7], "scale": s, "rotation": i * 61},
                    "components": [{"type": "SpriteRenderer", "sprite": "sprites/level6/duckweed.svg",
                                    "sortingOrder": 3, "color": [1, 1, 1, 0.9]},
                                   {"type": "Spin", "degreesPerSecond": 1.5 if i % 2 else -1.5}]})
    return {"name": "Duckweed", "children": out}


def gift():
    g = sc.collectable(GIFT[0], GIFT[1], TOAD[0] - 1.6, TOAD[1] + 1.2)
    g["name"] = "Gift"
    g["active"] = False
    return g


def way_hint():
    """A faint corner reminder that the hint button points the way: the maze is where a new
    player gets lost, and no earlier level names the button."""
    centred = {"anchorMin": [0.5, 0.5], "anchorMax": [0.5, 0.5], "pivot": [0.5, 0.5]}
    return {"name": "WayHint",
            "rect": {"anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0.5],
                     "anchoredPosition": [36, 48], "sizeDelta": [300, 56]},
            "components": [{"type": "CornerPrompt", "opacity": 0.6}],
            "children": [
                {"name": "Button", "rect": dict(centred, anchoredPosition=[-122, 0], sizeDelta=[46, 46]),
                 "components": [{"type": "Image", "raycastTarget": False, "sprite": "sprites/icons/key_q.svg",
                                 "color": [1, 1, 1, 1]},
                                {"type": "ButtonIcon", "action": "LB"}]},
                {"name": "Label", "rect": dict(centred, anchoredPosition=[20, 0], sizeDelta=[230, 50]),
                 "components": [{"type": "Text", "text": "指路", "font": "resources/Fonts/MFYueHei-Light SDF",
                                 "fontSize": 28, "alignment": "MiddleLeft", "horizontalOverflow": "Overflow",
                                 "color": [0.82, 0.95, 0.93, 1], "raycastTarget": False}]}]}


def talk_hud():
    """The HUD with the toad's talk; the toad hands over the last puzzle piece."""
    return sc.puzzle_hud(["ToadTalk"], extra=[way_hint()])


def objects(loops):
    parts = ["LevelPart1:LevelPart", "LevelPart2:LevelPart", "LevelPart3:LevelPart"]
    objs = sc.core(level_num=6, save_level=5, save_part=0, parts=parts,
                   part_objects=["Extras/Part1", "Extras/Part2", "Exit"],
                   music="audio/level_music_l6.json", camera_at=(-1, 0))
    objs[3] = talk_hud()
    objs.append(sc.bounds(-7, -17, 108, 17))
    extras = [{"name": f"Part{i}", "active": False, "children": []} for i in (1, 2)]
    objs.append({"name": "Extras", "children": extras})
    lights = [(x, y, 1.6) for x, y in [(0, 0), (0, 12), (11, -12), (22, 12), (33, 0), (44, -12), (44, 12),
                                         (58, 0), (68, -12), (80, 12), (100, 0)]]
    objs.append(sc.water(FRAME, "sprites/level6/water_l6.svg", lights,
                         [(0, 0), (22, 0), (44, 0), (68, 0), (88, 0), (100, 0)],
                         tint=(0.5, 0.95, 0.8), mote_colour=(0.7, 1, 0.9)))
    objs.append(sc.banks(FRAME, "sprites/level6/land_l6.svg", loops))
    objs.append(sc.stones(STONES))
    objs.append(sc.ripples(shadow=(0.15, 0.24, 0.2)))
    objs.append(sc.main_fish(-1, 0, "#shouhu1"))
    objs.append(sc.guide_arrows())
    flowers = [f"Flowers/Flower_{name[6:]}/Flower" for _, name, _, _, _ in FLOWERS]
    objs.append(sc.part("LevelPart1", 6, 1, flowers[:3], extra={
        "levelPartGroup": ["Groups/Group1", "Groups/Group2", "Groups/Group3"]}, actions=[
        sc.act("Freedom"), sc.act("DisableControl"), sc.act("MoveZoom", "#shouhu2", 3, 0),
        sc.act("SetSubtitle", "三朵花点亮三个齿轮，铁闸门才会打开"), sc.act("Delay", 3),
        sc.act("MoveZoom", "#shouhu3", 2.5, 0), sc.act("SetSubtitle", "别碰带电的水流"), sc.act("Delay", 2.5),
        sc.act("BackToMainFish"), sc.act("LookMainFish"), sc.act("SetSubtitle", "跟着小鱼，去找它们的花"),
        sc.act("Delay", 6), sc.act("SetSubtitle", "")]))
    objs.append(sc.part("LevelPart2", 6, 2, flowers[3:], puzzles=["ToadSpot"], actions=[
        sc.act("Freedom"), sc.act("DisableControl"), sc.act("MoveZoom", "#shouhu2", 3, 0), sc.act("Delay", 0.5),
        sc.act("Invoke", "Level6OpenFirstGate"), sc.act("Delay", 2.5), sc.act("MoveZoom", "#shouhu6", 3, 0),
        sc.act("SetSubtitle", "绿色的花会打开第二道闸门"), sc.act("Delay", 2.5), sc.act("MoveZoom", "#shouhu4", 3, 0),
        sc.act("SetSubtitle", "蛤蟆大叔在池塘里等你"), sc.act("Delay", 2.5),
        sc.act("BackToMainFish"), sc.act("LookMainFish"), sc.act("Delay", 4), sc.act("SetSubtitle", "")]))
    objs.append(sc.part("LevelPart3", 6, 3, actions=[
        sc.act("Freedom"), sc.act("DisableControl"), sc.act("MoveZoom", "#shouhu5", 3, 0),
        sc.act("Invoke", "Level6OpenSecondGate"), sc.act("Delay", 1.5), sc.act("SetSubtitle", "找到出口"),
        sc.act("Delay", 2.5), sc.act("BackToMainFish"), sc.act("LookMainFish"), sc.act("Delay", 4),
        sc.act("SetSubtitle", "")]))
    # Each flower group of the first maze lights its own gear the moment it blossoms. They stay
    # awake from the start, so lighting a gear never takes the controls away, and they are
    # switched off: only their script runs, while the part itself answers the hint button.
    groups = []
    for g in (1, 2, 3):
        sub = sc.part(f"Group{g}", 6, 0, actions=[sc.act("Invoke", f"Level6OpenGroup{g}"),
                                                  sc.act("SetSubtitle", "铁闸门上亮起了一个齿轮"), sc.act("Delay", 4),
                                                  sc.act("SetSubtitle", "")], active=True)
        sub["components"][0]["enabled"] = False
        groups.append(sub)
    objs.append({"name": "Groups", "children": groups})

    for name, (x, y, gears) in GATES.items():
        gate = sc.iron_gate(name, x, y, gears, gear_colours=((1, 0.34, 0.3), (1, 0.84, 0.24), (0.42, 0.66, 1))
                            if gears == 3 else ((0.42, 0.95, 0.55),))
        # The maze's ways are narrow: the three gears sit closer together, so a tour's frame
        # holds all of them.
        for child in gate["children"]:
            if child["name"].startswith("Gear") and child["name"] != "GearSound" and gears == 3:
                gy = child["transform"]["position"][1]
                child["transform"]["position"][1] = round(gy * 0.68, 2)
                child["transform"]["scale"] = 0.6
        objs.append(gate)
    objs.append(sc.game_events())
    objs.append(sc.marker("#shouhu1", -1, 0, 2))
    objs.append(sc.marker("#shouhu2", GATES["FirstGate"][0] - 3, 0, 2))
    objs.append(sc.marker("#shouhu3", 11, -13, 2))
    objs.append(sc.marker("#shouhu4", TOAD[0], TOAD[1] - 0.6, 2))
    objs.append(sc.marker("#shouhu5", GATES["SecondGate"][0] - 3, 0, 2))
    objs.append(sc.marker("#shouhu6", FLOWERS[3][2][0], FLOWERS[3][2][1] - 1, 2))
    objs.append(sc.puzzle_spot("ToadSpot", TOAD[0], TOAD[1], "ToadTalk", "toadPuzzle", look="spot_toad"))
    objs.append(gift())
    objs.append({"name": "Shocks", "children": [sc.shock_area(f"Shock{i}", x, y, r, colour=(0.7, 1, 0.95))
                                                for i, (x, y, r) in enumerate(SHOCKS)]})
    objs.append(duckweed())
    objs.append({"name": "Lamps", "children": [lamp(i, x, y) for i, (x, y) in enumerate(LAMPS)]})
    fl = []
    for i, (colour, name, (fx, fy), (gx, gy), group) in enumerate(FLOWERS):
        key = name[6:]
        fl.append(sc.flower(colour, gx, gy, group, name=f"Flower_{key}", fish_name=name))
        part_no = 1 if i < 3 else 2
        holder = sc.small_fish(colour, fx, fy, rotation=i * 90, holder=f"SmallFish_{key}", fish_name=name)
        holder["children"][1]["overrides"][0]["fields"]["fish"] = f"/Extras/Part{part_no}/SmallFish_{key}/{name}"
        extras[part_no - 1]["children"].append(holder)
    objs.append({"name": "Flowers", "children": fl})
    objs.append({"name": "Collectables", "children": [sc.collectable(*c) for c in COLLECT]})
    objs.append(sc.exit_area(EXIT[0], EXIT[1], "level7_part1", save=True))
    objs.append(sc.water_trail(22, 0))
    return objs


def main():
    field = geometry()
    settled(field)
    loops = field.outlines(FRAME.x0, FRAME.y0, FRAME.x0 + FRAME.width, FRAME.y0 + FRAME.height)
    os.makedirs(os.path.join(ROOT, "sprites", "level6"), exist_ok=True)
    with open(os.path.join(ROOT, "sprites", "level6", "land_l6.svg"), "w") as f:
        f.write(river.land_svg(FRAME, field, loops, PALETTE, seed=6,
                               extra_shapes=masonry(FRAME, field, loops, seed=66)))
    with open(os.path.join(ROOT, "sprites", "level6", "duckweed.svg"), "w") as f:
        f.write(duckweed_svg(seed=6))
    pools = [(N[k][0], N[k][1], r * 0.85) for k, r in POOLS.items()]
    with open(os.path.join(ROOT, "sprites", "level6", "water_l6.svg"), "w") as f:
        f.write(river.water_svg(FRAME, PALETTE, pools))
    sc.write(os.path.join(ROOT, "scenes", "level6_DAQ.json"),
             "Level 6: the maze; sparking currents at the turns, three flowers light the first gate's gears, "
             "Uncle Toad behind it, the green flower opens the second gate.", objects(loops))


if __name__ == "__main__":
    main()
