"""Level three, first scene: "level3_part1". Three flowers round the start pool; a glowing gate
that melts when the first flowers are open; beyond it the broken flower, whose three petals lie
scattered in the bays and whose water comes back through the pipes; then a wide pool watched by
black fish, seen first from the safe lookout pool, and the way on to the second scene.

    python3 tools/levelgen/level3.py     (writes the scene and its two pictures into assets/)
"""

import copy
import json
import os
import sys

sys.path.insert(0, os.path.dirname(__file__))
import river  # noqa: E402
import scene as sc  # noqa: E402

ROOT = os.path.join(os.path.dirname(__file__), "..", "..", "assets")

# Level three's colour is a clear sky blue (39, 159, 219): cool slate banks, blue-green reeds,
# bright shallows.
PALETTE = {
    "land": ("#14222f", "#0f1b27", "#0a131d"),
    "moss": "#1d3a52",
    "glow": "#5fb7e6",
    "bank": "#1f4766",
    "rim": "#9fd8f5",
    "tufts": ["#2e6a7a", "#37808a", "#2a5a72", "#4a8fa0"],
    "pebble": "#6a8496",
    "water": ("#145a82", "#0f4a6e", "#0b3a5a"),
    "deep": "#041220",
}
TINT = (0.5, 0.85, 1.0)

FRAME = river.Frame(-14, -20, 128, 40)

# (colour, fish name, fish position, flower position, group)
PART1 = [("blue", "#fish_blue", (7, -1.8), (-3.8, 5.2), 0),
         ("yellow", "#fish_yellow", (11, -1.2), (4.2, 5.0), 0),
         ("red", "#fish_red", (15, -0.6), (-2.5, -5.4), 0)]
PART2 = [("green", "#fish_green", (44, -2.5), (35.6, 13.6), 1),
         ("pink", "#fish_pink", (46.5, 4.5), (46.5, -10.6), 1)]
PART3 = [("cyan", "#fish_cyan", (60.5, -2.4), (73, -13.6), 2),
         ("violet", "#fish_violet", (58.5, -5.8), (87, -9.6), 2)]

SHOUHU1 = (26, 2.2)        # the glowing gate
BROKEN = (40.5, 2.0)       # the broken flower
PIPES = (44.5, 5.6)        # where the pipes are opened
FRAGMENTS = [(33.5, 14.8), (47.5, -11.2), (34.5, -2.8)]
PATROL = [("#patrol1", 69, 5.4, 1.0), ("#patrol2", 80, 5.2, 1.0)]
EXIT = (103, -1)

STONES = [(9, 3.0, 0.7, 30, "b"), (20, -2.2, 0.6, 110, "a"), (37, 7.6, 0.8, 10, "c"), (49, -0.2, 0.7, 160, "a"),
          (62, -1.2, 0.9, 70, "b"), (74, 0.6, 1.1, 20, "c"), (84, 2.0, 0.8, 200, "a"), (95, -3.6, 0.7, 50, "b")]
COLLECT = [("star", 1, 37, 15), ("piece", 1, 45.2, -11.4), ("piece", 2, 71.5, -14.2)]


def geometry():
    w = river.Water(seed=31, wobble=0.8)
    w.pool(0, 0, 7.0, stretch=1.15, angle=-10)
    w.channel([(5, 0, 3.0), (11, -1.6, 2.8), (17, -0.8, 2.7), (22, 1.6, 2.6), (28, 2.2, 2.6), (33, 2.0, 3.2)])
    w.pool(40.5, 2, 7.6, stretch=1.2, angle=15)                                  # the broken flower's pool
    w.channel([(38, 7, 2.4), (36.5, 10.5, 2.2), (35.6, 13, 2.6)]).pool(35.5, 14.2, 3.6, stretch=1.2, angle=10)
    w.channel([(43, -3.5, 2.4), (45, -7.5, 2.2), (46.4, -9.8, 2.6)]).pool(46.5, -10.8, 3.6, stretch=1.2, angle=-15)
    w.channel([(46, -0.5, 3.0), (52, -3.2, 2.6), (57, -4.2, 3.0)])
    w.pool(60, -4, 4.6, stretch=1.1)                                            # the lookout
    w.channel([(63, -4, 3.0), (67, -4, 3.2)])
    w.pool(75, 0, 9.0, stretch=1.3, angle=0)                                    # the watched pool
    w.channel([(72.5, -7, 2.4), (73, -10.5, 2.2)]).pool(73, -13.2, 3.6, stretch=1.2)
    w.channel([(84, -3.5, 3.0), (90, -4.2, 2.8), (97, -2.2, 3.0)])
    w.channel([(86.5, -4, 2.2), (87, -7.5, 2.2)]).pool(87, -9.4, 3.2)
    w.pool(102, -1, 5.4, stretch=1.15, angle=10)
    return w


def settled(field):
    """Every placement kept clear of the banks: flowers and their pads need the most room."""
    global PART1, PART2, PART3, STONES, COLLECT, FRAGMENTS
    PART1, PART2, PART3 = field.settle_flowers(PART1), field.settle_flowers(PART2), field.settle_flowers(PART3)
    STONES = field.settle_stones(STONES, 0.9)
    COLLECT = field.settle_collectables(COLLECT)
    FRAGMENTS = [field.settle(x, y, 1.2) for x, y in FRAGMENTS]


def showcase_object(name, showcase="puzzle_showcase"):
    """An object copied from a showcase scene, where each mechanic is set up once."""
    with open(os.path.join(ROOT, "scenes", showcase + ".json"), encoding="utf-8") as f:
        for o in json.load(f)["objects"]:
            if o.get("name", o.get("prefab")) == name:
                return copy.deepcopy(o)
    raise KeyError(name)


def hud_with_pipes():
    """The HUD with the puzzle wrapper holding only the pipe puzzle, as the showcase builds it."""
    hud = showcase_object("prefabs/level/hud.json")
    wrapper = next(c for c in hud["children"] if c["name"] == "PuzzleWrapper")
    wrapper["children"] = [c for c in wrapper["children"] if c["name"] == "WaterPipePuzzle"]
    hud["children"] = [wrapper]
    return hud


def glow_gate(name, x, y):
    """A gate of light that melts when the level's gate event fires (or when told to open)."""
    gate = showcase_object("GlowGate", "mechanics_showcase")
    gate["name"] = name
    gate["transform"]["position"] = [x, y, 0]
    comp = gate["components"][0]
    for key in ("gate", "gate2", "sfx0", "sfx", "gateCollider", "openParticle", "particleOpen"):
        comp[key] = comp[key].replace("GlowGate", name, 1)
    for child in gate["children"]:
        if child["name"] in ("Top", "Bottom"):
            child["components"][0].setdefault("materialProperties", {})["_ColorHDR"] = [0.55, 0.85, 1, 1]
    return gate


def broken_flower():
    x, y = BROKEN
    slots = [(-0.9, 0.7), (0.95, 0.55), (0.05, -1.0)]
    flower = {"name": "BrokenFlower", "transform": {"position": [x, y, 0.5]},
              "components": [{"type": "BrokenFlowerController",
                              "slots": [f"BrokenFlower/Slot{i}" for i in range(3)],
                              "goodFlower": "MendedFlower", "openTouchButton": "prefabs/level/open_prompt.json",
                              "particleCombine": "prefabs/level/flower_open.json"},
                             {"type": "AudioSource", "clip": "audio/blossom_chime.json", "playOnAwake": False,
                              "loop": False, "volume": 0.8}],
              "children": [{"name": "Look", "components": [{"type": "SpriteRenderer",
                                                            "sprite": "sprites/puzzles/broken_flower.svg",
                                                            "sortingOrder": 12}]}]
              + [{"name": f"Slot{i}", "transform": {"position": [sx, sy, 0]}} for i, (sx, sy) in enumerate(slots)]}
    mended = showcase_object("MendedFlower")
    mended["transform"]["position"] = [x, y, 0.5]
    mended["children"][0]["components"][0]["color"] = [0.55, 0.82, 1, 1]
    fragments = []
    for i, (fx, fy) in enumerate(FRAGMENTS):
        fragments.append({"name": f"Petal{i}", "transform": {"position": [fx, fy, 0.4], "rotation": 40 + 110 * i},
                          "components": [{"type": "SpriteRenderer", "sprite": "sprites/level3/petal_fragment.svg",
                                          "sortingOrder": 13},
                                         {"type": "FlowerFragmentController", "brokenFlower": "BrokenFlower"},
                                         {"type": "AudioSource", "clip": "audio/blossom_chime.json",
                                          "playOnAwake": False, "volume": 0.45}]})
    pipes = showcase_object("PipeSpot")
    pipes["transform"]["position"] = [PIPES[0], PIPES[1], 0.5]
    return [flower, mended, {"name": "Petals", "children": fragments}, pipes]


def black_fish():
    """Two black fish keep the upper half of the wide pool; the lower half is the way through."""
    out = []
    for i, (a, b) in enumerate([(0, 1), (1, 0)]):
        start = PATROL[a]
        name = f"#blackfish{i + 1}"
        out.append({"prefab": "prefabs/mech/black_fish.json", "name": name,
                    "transform": {"position": [start[1], start[2], 0]},
                    "overrides": [{"type": "BlackFishController",
                                   "fields": {"destPoint": "/" + PATROL[b][0],
                                              "destinationArray": ["/" + PATROL[a][0], "/" + PATROL[b][0]]}}]})
        out.append({"prefab": "prefabs/mech/black_fish_shadow.json",
                    "transform": {"position": [start[1], start[2], 0.1]},
                    "overrides": [{"type": "ShadowFollow", "fields": {"fish": f"/{name}/Body"}}]})
    return out


def objects(loops):
    parts = [f"LevelPart{i}:LevelPart" for i in range(1, 5)]
    objs = sc.core(level_num=3, save_level=2, save_part=0, parts=parts,
                   part_objects=["Extras/Part1", "Extras/Part2", "Extras/Part3", "Exit"],
                   music="audio/level_music_l3.json", camera_at=(-2, 0))
    objs = [hud_with_pipes() if o.get("prefab") == "prefabs/level/hud.json" else o for o in objs]
    objs.insert(2, {"name": "GameCommon", "components": [{"type": "GameCommonController"}]})
    objs.insert(3, {"name": "GameEvents", "components": [{"type": "GameEvents"}]})
    objs.append(sc.bounds(-10, -18, 110, 18))
    objs.append({"name": "Extras", "children": [{"name": f"Part{i}", "active": False} for i in range(1, 4)]})
    lights = [(x, y, 2 + (i % 3) * 0.25) for i, (x, y) in enumerate(
        [(0, 0), (13, -1), (28, 2), (40, 2), (36, 14), (46, -10), (60, -4), (72, 0), (80, -4), (88, -9),
         (102, -1)])]
    motes = [(0, 0), (26, 2), (40, 2), (60, -4), (75, 0), (100, -1)]
    objs.append(sc.water(FRAME, "sprites/level3/water_l3p1.svg", lights, motes, tint=TINT,
                         mote_colour=(0.8, 0.92, 1)))
    objs.append(sc.banks(FRAME, "sprites/level3/land_l3p1.svg", loops))
    objs.append(sc.stones(STONES))
    objs.append(sc.ripples(shadow=(39 / 255, 159 / 255, 219 / 255)))
    objs.append(sc.main_fish(-2, 0, "#shouhu5"))
    objs.append(sc.guide_arrows())

    def part_flowers(table):
        return [f"Flowers/Flower_{name[6:]}/Flower" for _, name, _, _, _ in table]

    objs.append(sc.part("LevelPart1", 3, 1, part_flowers(PART1), actions=[
        sc.act("Delay", 1), sc.act("SetSubtitle", "用相同颜色的鱼，开启对应颜色的花")]))
    # The gate tour of this part is the level's own; the petals' line follows once it is over.
    objs.append(sc.part("LevelPart2", 3, 2, part_flowers(PART2), puzzles=["PipeSpot"], actions=[
        sc.act("Delay", 17), sc.act("SetSubtitle", "找回碎花的三片花瓣，再接通水管")]))
    objs.append(sc.part("LevelPart3", 3, 3, part_flowers(PART3), actions=[
        sc.act("Freedom"), sc.act("DisableControl"), sc.act("MoveZoom", "#shouhu2", 3, 0),
        sc.act("SetSubtitle", "别让黑鱼的光照到你"), sc.act("Delay", 4), sc.act("BackToMainFish"),
        sc.act("LookMainFish")]))
    objs.append(sc.part("LevelPart4", 3, 4, actions=sc.tour("#shouhu4", "找到出口")))

    objs.append(glow_gate("GlowGate", *SHOUHU1))
    objs.extend(broken_flower())
    objs.extend(black_fish())
    objs.append(sc.marker("#shouhu1", SHOUHU1[0], SHOUHU1[1], 2))
    objs.append(sc.marker("#shouhu2", 74.5, 3.5, 3))
    objs.append(sc.marker("#shouhu4", EXIT[0], EXIT[1], 2))
    objs.append(sc.marker("#shouhu5", -2, 0, 2))
    for name, x, y, r in PATROL:
        objs.append(sc.marker(name, x, y, r))

    flowers, fish = [], []
    for colour, name, (fx, fy), (gx, gy), group in PART1 + PART2 + PART3:
        key = name[6:]
        flowers.append(sc.flower(colour, gx, gy, group, name=f"Flower_{key}", fish_name=name))
        fish.append(sc.small_fish(colour, fx, fy, rotation=(len(fish) * 71) % 360, holder=f"SmallFish_{key}",
                                  fish_name=name))
    objs.append({"name": "Flowers", "children": flowers})
    # The fish of the watched pool wait until its tour has shown the black fish.
    later = fish[len(PART1) + len(PART2):]
    for holder in later:
        shadow = holder["children"][1]["overrides"][0]["fields"]
        shadow["fish"] = "/Extras/Part3" + shadow["fish"]
    objs.extend(fish[:len(PART1) + len(PART2)])
    extras = next(o for o in objs if o.get("name") == "Extras")
    extras["children"][2]["children"] = later
    objs.append({"name": "Collectables", "children": [sc.collectable(*c) for c in COLLECT]})
    objs.append(sc.exit_area(EXIT[0], EXIT[1], "level3_part2", save=False))
    objs.append(sc.water_trail(40, 2))
    return objs


def main():
    field = geometry()
    settled(field)
    loops = field.outlines(FRAME.x0, FRAME.y0, FRAME.x0 + FRAME.width, FRAME.y0 + FRAME.height)
    os.makedirs(os.path.join(ROOT, "sprites", "level3"), exist_ok=True)
    with open(os.path.join(ROOT, "sprites", "level3", "land_l3p1.svg"), "w") as f:
        f.write(river.land_svg(FRAME, field, loops, PALETTE, seed=31))
    pools = [(0, 0, 6), (40.5, 2, 7), (35.5, 14, 3), (46.5, -10.8, 3), (60, -4, 4), (75, 0, 8), (73, -13, 3),
             (87, -9.4, 3), (102, -1, 5)]
    with open(os.path.join(ROOT, "sprites", "level3", "water_l3p1.svg"), "w") as f:
        f.write(river.water_svg(FRAME, PALETTE, pools))
    sc.write(os.path.join(ROOT, "scenes", "level3_part1.json"),
             "Level 3, scene 1: the glowing gate, the broken flower and its pipes, the watched pool.",
             objects(loops))


if __name__ == "__main__":
    main()
