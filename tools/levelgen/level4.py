"""Level four: "level4_part1", one river and two worlds. The upper river is bright and shallow:
a flower by the start, the toad in its pool and the singing tree, whose song draws back the roots. Past the roots
the river falls into the lower world, dark and wide, where a black fish keeps watch; the two
partner fish will not follow over the drop, so their flowers below must be opened from afar
or by going back for them.

    python3 tools/levelgen/level4.py     (writes the scene and its two pictures into assets/)
"""

import os
import sys

sys.path.insert(0, os.path.dirname(__file__))
import river  # noqa: E402
import scene as sc  # noqa: E402

ROOT = os.path.join(os.path.dirname(__file__), "..", "..", "assets")

# The level colour rgb(39,215,214): pale turquoise shallows above, a deep blue-green below.
PALETTE = {
    "land": ("#123a3c", "#0d2c30", "#071b1f"),
    "moss": "#1f5a55",
    "glow": "#27d7d6",
    "bank": "#216260",
    "rim": "#a6f2ee",
    "tufts": ["#2e8272", "#3b9a84", "#2a6f66", "#56b59a"],
    "pebble": "#6f9e96",
    "water": ("#1a6f7c", "#105566", "#08303f"),
    "deep": "#02121b",
}

FRAME = river.Frame(-12, -18, 130, 36)

# (colour, fish name, fish position, flower position, group)
UPPER = [("yellow", "#fish_yellow", (7, 1.5), (15.5, 6.5), 0)]
LOWER = [("blue", "#fish_blue", (41, 2.2), (84, 9), 0),
         ("violet", "#fish_violet", (43, -2.2), (94, -8), 0)]
STONES = [(6, -3, 0.8, 20, "a"), (22, 2.4, 0.9, 80, "b"), (38, -1.8, 0.7, 140, "c"), (60, 3.2, 1.0, 40, "a"),
          (78, -4, 0.9, 200, "b"), (100, 2.5, 0.8, 60, "c")]
COLLECT = [("star", 1, 30, 4.5), ("piece", 1, 24, -0.5), ("piece", 2, 34, 5.5), ("star", 2, 86, 11),
           ("piece", 3, 72, -10), ("piece", 4, 96, -10)]
TOAD = (17.4, -8)
TREE = (33, -0.5)
GIFT = ("star", 3)
ROOTS = (39, 0)
DROP = (50, 0)
WATCH = (72, 0.5)
EXIT = (110, 0)


def geometry():
    w = river.Water(seed=41, wobble=0.7)
    w.pool(0, 0, 6.0, stretch=1.2, angle=10)
    w.channel([(4, 0.5, 3.2), (10, 1.5, 3.4), (16, 0.5, 3.6), (22, 0.2, 3.4), (28, 0.4, 3.6)])
    w.channel([(10, 2, 2.2), (12.5, 4.8, 2.2), (15, 6.5, 2.8)]).pool(15.5, 6.6, 3.2, stretch=1.2)
    w.channel([(12, -1.5, 2.2), (15, -5, 2.2), (17, -7.2, 2.6)]).pool(17.4, -8.4, 3.6, stretch=1.2)  # the toad's pool
    w.pool(32, 0.5, 6.4, stretch=1.2, angle=-8)                                   # the tree's pool
    w.channel([(34, 4, 2.0), (34, 5.5, 2.2)])
    w.channel([(36, 0, 3.6), (42, 0, 3.8), (48, 0, 3.4), (54, 0.2, 3.2), (58, 0.5, 3.8)])  # over the drop
    w.pool(72, 0.5, 9.0, stretch=1.3)                                              # the watched pool
    w.channel([(72, 6, 2.4), (74, 9, 2.2)])
    w.channel([(66, -6, 2.0), (70, -9, 2.4)]).pool(72, -10, 2.6)
    w.channel([(80, 4, 3.0), (83, 8, 3.0)]).pool(84.5, 9.5, 3.6, stretch=1.2, angle=15)
    w.channel([(82, -0.5, 3.8), (90, -1, 3.6), (98, -0.5, 3.4), (104, 0, 3.4)])
    w.channel([(90, -2, 2.4), (93, -6, 2.6)]).pool(95, -8.5, 3.4, stretch=1.2, angle=-10)
    w.pool(110, 0, 5.0)
    return w


def settled(field):
    global UPPER, LOWER, STONES, COLLECT, TOAD, TREE
    UPPER, LOWER = field.settle_flowers(UPPER), field.settle_flowers(LOWER)
    STONES = field.settle_stones(STONES)
    COLLECT = field.settle_collectables(COLLECT)
    TOAD = field.settle(*TOAD, 1.5)
    TREE = field.settle(*TREE, 1.5)


LOWER_HOLDER = "/Extras/Part3"


def lower_fish(i, colour, name, at, flower, group):
    holder = sc.small_fish(colour, at[0], at[1], rotation=150 + 60 * i, holder=f"SmallFish_{name[6:]}",
                           fish_name=name)
    for child in holder["children"]:
        for o in child.get("overrides", []):
            if o.get("type") == "ShadowFollow":
                o["fields"]["fish"] = f"{LOWER_HOLDER}/SmallFish_{name[6:]}/{name}"
    return holder


def drop_trigger():
    """The lip of the fall: the partner fish that reach it stay above."""
    fish = [f"{LOWER_HOLDER}/SmallFish_{name[6:]}/{name}" for _, name, _, _, _ in LOWER]
    return {"name": "Drop", "transform": {"position": [DROP[0], DROP[1], 0]},
            "components": [{"type": "BoxCollider2D", "isTrigger": True, "size": [1.5, 9]},
                           {"type": "Level4DropFishTrigger", "smallFishes": fish},
                           {"type": "AudioSource", "clip": "audio/waterfall_rush.json", "loop": True,
                            "playOnAwake": True, "volume": 0.7, "spatialBlend": 1, "maxDistance": 22}]}


def gift():
    g = sc.collectable(GIFT[0], GIFT[1], TOAD[0], TOAD[1] + 1.4)
    g["name"] = "Gift"
    g["active"] = False
    return g


def objects(loops):
    parts = [f"LevelPart{i}:LevelPart" for i in range(1, 5)]
    objs = sc.core(level_num=4, save_level=3, save_part=0, parts=parts,
                   part_objects=["Extras/Part1", "Extras/Part2", "Extras/Part3", "Exit"],
                   music="audio/level_music_l4.json", camera_at=(-2, 0))
    objs[3] = sc.puzzle_hud(["TreePuzzle", "ToadTalk"])
    objs.append(sc.bounds(-8, -16, 118, 16))
    # The two fish of the lower flowers swim in only when the roots are gone, so nobody chases
    # them through the roots before the tree has sung.
    extras = [{"name": f"Part{i}", "active": False} for i in (1, 2, 3)]
    extras[2]["children"] = [lower_fish(i, *row) for i, row in enumerate(LOWER)]
    objs.append({"name": "Extras", "children": extras})
    # Light plays on the shallows above; below the drop only a few patches reach the bed.
    lights = [(x, y, 2.3) for x, y in [(0, 0), (10, 2), (16, 6), (22, 0), (32, 0), (42, 0)]]
    lights += [(x, y, 1.5) for x, y in [(72, 0), (86, 9), (108, 0)]]
    objs.append(sc.water(FRAME, "sprites/level4/water_l4p1.svg", lights, [(4, 0), (30, 0), (72, 0), (96, 0)],
                         tint=(0.5, 0.98, 0.95), mote_colour=(0.7, 1, 0.98)))
    objs.append(sc.banks(FRAME, "sprites/level4/land_l4p1.svg", loops))
    objs.append(sc.stones(STONES))
    objs.append(sc.ripples(shadow=(0.15, 0.55, 0.6)))
    objs.append(sc.main_fish(-2, 0, "#shouhu1"))
    objs.append(sc.guide_arrows())
    flowers = [f"Flowers/Flower_{name[6:]}/Flower" for _, name, _, _, _ in UPPER + LOWER]
    # The title card covers the opening, so the first part has no tour: the yellow fish is close by.
    objs.append(sc.part("LevelPart1", 4, 1, flowers[:1]))
    objs.append(sc.part("LevelPart2", 4, 2, puzzles=["ToadSpot", "TreeSpot"], actions=[
        sc.act("Freedom"), sc.act("DisableControl"), sc.act("MoveZoom", "#shouhu3", 3, 0),
        sc.act("SetSubtitle", "蛤蟆大叔在池塘里等你"), sc.act("Delay", 3), sc.act("MoveZoom", "#shouhu7", 3, 0),
        sc.act("SetSubtitle", "听大树唱一遍，再照着唱给它听"), sc.act("Delay", 3),
        sc.act("BackToMainFish"), sc.act("LookMainFish")]))
    objs.append(sc.part("LevelPart3", 4, 3, flowers[1:], actions=[
        sc.act("Freedom"), sc.act("DisableControl"), sc.act("MoveZoom", "#shouhu2", 3, 0),
        sc.act("SetSubtitle", "小鱼不敢跳下去，它们的花在下面"), sc.act("Delay", 2), sc.act("MoveZoom", "#shouhu4", 3, 0),
        sc.act("Delay", 1),
        sc.act("MoveZoom", "#shouhu5", 3, 0), sc.act("SetSubtitle", "别让黑鱼的光照到你"), sc.act("Delay", 3),
        sc.act("BackToMainFish"), sc.act("LookMainFish")]))
    objs.append(sc.part("LevelPart4", 4, 4, actions=sc.tour("#shouhu6", "找到出口")))
    objs.append(sc.puzzle_spot("ToadSpot", TOAD[0], TOAD[1], "ToadTalk", "toadPuzzle", look="spot_toad"))
    objs.append(sc.puzzle_spot("TreeSpot", TREE[0], TREE[1], "TreePuzzle", "treePuzzle", obstacle="RootWall"))
    objs.append(gift())
    objs.append(sc.root_wall("RootWall", ROOTS[0], ROOTS[1], 7.5))
    objs.append(drop_trigger())
    objs.append(sc.game_events())
    objs += sc.black_fish("#blackfish", WATCH[0], WATCH[1] + 4, "#shouhu5", rotation=180)
    objs.append(sc.marker("#shouhu1", -2, 0, 2))
    objs.append(sc.marker("#shouhu2", DROP[0] + 1, 0, 3))
    objs.append(sc.marker("#shouhu3", TOAD[0], TOAD[1], 2))
    objs.append(sc.marker("#shouhu4", 88, 0, 3))
    objs.append(sc.marker("#shouhu5", WATCH[0], WATCH[1] + 2.5, 1.5))
    objs.append(sc.marker("#shouhu6", EXIT[0], EXIT[1], 2))
    objs.append(sc.marker("#shouhu7", TREE[0], TREE[1], 2))
    fl, fish = [], []
    for colour, name, (fx, fy), (gx, gy), group in UPPER + LOWER:
        fl.append(sc.flower(colour, gx, gy, group, name=f"Flower_{name[6:]}", fish_name=name))
    for colour, name, (fx, fy), _, _ in UPPER:
        fish.append(sc.small_fish(colour, fx, fy, holder=f"SmallFish_{name[6:]}", fish_name=name))
    objs.append({"name": "Flowers", "children": fl})
    objs.extend(fish)
    objs.append({"name": "Collectables", "children": [sc.collectable(*c) for c in COLLECT]})
    objs.append(sc.exit_area(EXIT[0], EXIT[1], "level5", save=True))
    objs.append(sc.water_trail(50, 0))
    return objs


def lower_world(frame):
    """Below the drop the whole river sinks into shade, and foam marks the lip of the fall."""
    u0, _ = frame.px(DROP[0] - 1.5, 0)
    u1, _ = frame.px(DROP[0] + 5, 0)
    w, h = frame.px(frame.x0 + frame.width, frame.y0)
    shade = (f'<defs><linearGradient id="lower" x1="{u0:.0f}" y1="0" x2="{u1:.0f}" y2="0" '
             f'gradientUnits="userSpaceOnUse"><stop offset="0" stop-color="#010a12" stop-opacity="0"/>'
             f'<stop offset="1" stop-color="#010a12" stop-opacity="0.5"/></linearGradient></defs>'
             f'<rect x="{u0:.0f}" y="0" width="{w - u0:.0f}" height="{h:.0f}" fill="url(#lower)"/>')
    foam = []
    for i in range(9):
        y = -3.2 + i * 0.8
        a, b = frame.px(DROP[0] + 0.3 * (i % 2), y), frame.px(DROP[0] + 0.9 + 0.3 * (i % 3), y - 0.25)
        foam.append(f'<path d="M{a[0]:.0f} {a[1]:.0f} Q{(a[0] + b[0]) / 2:.0f} {a[1] - 6:.0f} {b[0]:.0f} {b[1]:.0f}" '
                    f'stroke="#dffcf8" stroke-opacity="0.55" stroke-width="5" fill="none" stroke-linecap="round"/>')
    return shade + "".join(foam)


def main():
    field = geometry()
    settled(field)
    loops = field.outlines(FRAME.x0, FRAME.y0, FRAME.x0 + FRAME.width, FRAME.y0 + FRAME.height)
    os.makedirs(os.path.join(ROOT, "sprites", "level4"), exist_ok=True)
    with open(os.path.join(ROOT, "sprites", "level4", "land_l4p1.svg"), "w") as f:
        f.write(river.land_svg(FRAME, field, loops, PALETTE, seed=4,
                               extra_shapes=lower_world(FRAME)))
    pools = [(0, 0, 5), (15.5, 6.6, 3), (17.4, -8.4, 3), (32, 0.5, 5), (72, 0.5, 8), (84.5, 9.5, 3), (95, -8.5, 3), (110, 0, 4)]
    with open(os.path.join(ROOT, "sprites", "level4", "water_l4p1.svg"), "w") as f:
        f.write(river.water_svg(FRAME, PALETTE, pools))
    sc.write(os.path.join(ROOT, "scenes", "level4_part1.json"),
             "Level 4: one river, two worlds; the toad's roots, the drop the partner fish will not cross, "
             "the black fish's wide pool below.", objects(loops))


if __name__ == "__main__":
    main()
