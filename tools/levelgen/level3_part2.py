"""Level three, second scene: "level3_part2". Two flowers by the start pool; the first gate opens
at once when they are open; one more flower beyond it; then the black fish at its post, the
charge, the white lotus that purifies it and melts the second gate, the white fish's word, and
the way out to level four.

    python3 tools/levelgen/level3_part2.py
"""

import os
import sys

sys.path.insert(0, os.path.dirname(__file__))
import river  # noqa: E402
import scene as sc  # noqa: E402
from level3 import PALETTE, ROOT, TINT, glow_gate  # noqa: E402

FRAME = river.Frame(-12, -18, 118, 36)

# (colour, fish name, fish position, flower position, group)
PART1 = [("yellow", "#fish_yellow", (5, 0.6), (-3.6, 4.8), 0),
         ("blue", "#fish_blue", (7.5, 2.4), (10.6, -7.2), 0)]
PART2 = [("pink", "#fish_pink", (30, 3.5), (32.5, 12.6), 1)]
COLLECT = [("star", 2, -4, -4.2), ("star", 3, 84, 11), ("piece", 3, 35, -2.2), ("piece", 4, 92, -4.4)]
STONES = [(14, 0.2, 0.7, 40, "a"), (27, 6.4, 0.8, 120, "c"), (40, 5.2, 0.7, 10, "b"), (56, 1.2, 0.9, 80, "a"),
          (64, -6.4, 0.8, 160, "c"), (80, -0.6, 0.7, 30, "b")]

SHOUHU1 = (20, 3)          # the first gate, opened at once
WHITE_FLOWER = (54.5, -2.4)
SHOUHU3 = (60.5, -3)       # the black fish's post
SHOUHU4 = (72, -3)         # the second gate, melted by the lotus
EXIT = (92, 0.5)


def geometry():
    w = river.Water(seed=32, wobble=0.75)
    w.pool(0, 0, 6.4, stretch=1.1, angle=20)
    w.channel([(4, 0, 3.0), (10, 2, 2.8), (16, 3, 2.6), (20, 3, 2.6), (24, 3.2, 2.8), (28, 3.6, 3.2)])
    w.channel([(8.6, 1, 2.4), (10, -3.5, 2.2), (10.5, -5.5, 2.6)]).pool(10.6, -7, 3.4, stretch=1.2, angle=-20)
    w.pool(34, 4, 7.0, stretch=1.2, angle=-10)
    w.channel([(33, 9, 2.4), (32.6, 11.5, 2.6)]).pool(32.5, 12.8, 3.2, stretch=1.2)
    w.channel([(40, 1.5, 3.0), (46, -1, 3.0), (52, -2.2, 3.2)])
    w.pool(60.5, -3, 6.2, stretch=1.25, angle=5)                                # the black fish's post
    w.channel([(66, -3, 3.0), (72, -3, 2.6), (78, -2, 3.0), (83, -0.5, 3.2)])
    w.channel([(84, 2, 2.4), (84.2, 7, 2.2), (84, 9.5, 2.6)]).pool(84, 11, 3.2)
    w.pool(90, 0, 6.2, stretch=1.15, angle=-15)
    return w


def settled(field):
    global PART1, PART2, STONES, COLLECT
    PART1 = field.settle_flowers(PART1)
    PART2 = field.settle_flowers(PART2)
    STONES = field.settle_stones(STONES)
    COLLECT = field.settle_collectables(COLLECT)


def black_fish_home():
    """The black fish waits out of sight until the charge part brings it to its post."""
    x, y = SHOUHU3[0] + 2.6, SHOUHU3[1]
    return {"name": "BlackFishHome", "active": False, "children": [
        {"prefab": "prefabs/mech/black_fish.json", "name": "#blackfish", "transform": {"position": [x, y, 0]},
         "overrides": [{"type": "BlackFishController", "fields": {"destPoint": "/#shouhu3"}}]},
        {"prefab": "prefabs/mech/black_fish_shadow.json", "transform": {"position": [x, y, 0.1]},
         "overrides": [{"type": "ShadowFollow", "fields": {"fish": "/BlackFishHome/#blackfish/Body"}}]}]}


def objects(loops):
    parts = [f"LevelPart{i}:LevelPart" for i in range(1, 6)]
    objs = sc.core(level_num=301, save_level=2, save_part=1, parts=parts,
                   part_objects=["Extras/Part1", "Extras/Part2", "Extras/Part3", "FlyBeans", "Exit"],
                   music="audio/level_music_l3.json", first_part=False, show_story=False, camera_at=(-2, 0))
    objs.insert(2, {"name": "GameEvents", "components": [{"type": "GameEvents"}]})
    objs.append(sc.bounds(-8, -16, 104, 16))
    objs.append({"name": "Extras", "children": [{"name": f"Part{i}", "active": False} for i in range(1, 4)]})
    lights = [(x, y, 2.1 + (i % 2) * 0.2) for i, (x, y) in enumerate(
        [(0, 0), (11, -7), (20, 3), (34, 4), (32, 12.5), (46, -1), (60, -3), (74, -3), (84, 11), (90, 0)])]
    objs.append(sc.water(FRAME, "sprites/level3/water_l3p2.svg", lights, [(2, 0), (34, 4), (60, -3), (88, 0)],
                         tint=TINT, mote_colour=(0.8, 0.92, 1)))
    objs.append(sc.banks(FRAME, "sprites/level3/land_l3p2.svg", loops))
    objs.append(sc.stones(STONES))
    objs.append(sc.ripples(shadow=(39 / 255, 159 / 255, 219 / 255)))
    objs.append(sc.main_fish(-2, 0, "#shouhu5"))
    objs.append(sc.guide_arrows())

    def part_flowers(table):
        return [f"Flowers/Flower_{name[6:]}/Flower" for _, name, _, _, _ in table]

    objs.append(sc.part("LevelPart1", 301, 1, part_flowers(PART1), actions=[
        sc.act("Delay", 1), sc.act("SetSubtitle", "跟着小鱼，去找它们的花")]))
    objs.append(sc.part("LevelPart2", 301, 2, part_flowers(PART2)))
    objs.append(sc.part("LevelPart3", 301, 3, extra={"blackFish": "BlackFishHome/#blackfish"}))
    objs.append(sc.part("LevelPart4", 301, 4, extra={"blackFish": "BlackFishHome/#blackfish", "flyBeans": "FlyBeans"}))
    objs.append(sc.part("LevelPart5", 301, 5, extra={"blackFish": "BlackFishHome/#blackfish"}))

    objs.append(glow_gate("Gate1", *SHOUHU1))
    objs.append(glow_gate("Gate2", *SHOUHU4))
    # The lotus stands in the always-shown scenery the lotus part looks for.
    objs.append({"name": "Part4", "children": [
        {"prefab": "prefabs/level/white_flower.json", "name": "WhiteFlower",
         "transform": {"position": [WHITE_FLOWER[0], WHITE_FLOWER[1], 0.4]}}]})
    objs.append({"name": "FlyBeans", "active": False,
                 "transform": {"position": [WHITE_FLOWER[0], WHITE_FLOWER[1], 0]},
                 "components": [{"type": "FlyBeansController", "bean": "prefabs/level/bean.json"}]})
    objs.append(black_fish_home())
    objs.append(sc.marker("#shouhu1", SHOUHU1[0], SHOUHU1[1], 2))
    objs.append(sc.marker("#shouhu3", SHOUHU3[0], SHOUHU3[1], 2.6))
    objs.append(sc.marker("#shouhu4", SHOUHU4[0], SHOUHU4[1], 2))
    objs.append(sc.marker("#shouhu5", -2, 0, 2))

    fl, fish = [], []
    for colour, name, (fx, fy), (gx, gy), group in PART1 + PART2:
        key = name[6:]
        fl.append(sc.flower(colour, gx, gy, group, name=f"Flower_{key}", fish_name=name))
        fish.append(sc.small_fish(colour, fx, fy, rotation=len(fish) * 100, holder=f"SmallFish_{key}",
                                  fish_name=name))
    objs.append({"name": "Flowers", "children": fl})
    objs.extend(fish)
    objs.append({"name": "Collectables", "children": [sc.collectable(*c) for c in COLLECT]})
    objs.append(sc.exit_area(EXIT[0], EXIT[1], "level4_part1", save=True))
    objs.append(sc.water_trail(34, 4))
    return objs


def main():
    field = geometry()
    settled(field)
    loops = field.outlines(FRAME.x0, FRAME.y0, FRAME.x0 + FRAME.width, FRAME.y0 + FRAME.height)
    with open(os.path.join(ROOT, "sprites", "level3", "land_l3p2.svg"), "w") as f:
        f.write(river.land_svg(FRAME, field, loops, PALETTE, seed=32))
    pools = [(0, 0, 5), (10.6, -7, 3), (34, 4, 6), (32.5, 12.8, 3), (60.5, -3, 5), (84, 11, 3), (90, 0, 5)]
    with open(os.path.join(ROOT, "sprites", "level3", "water_l3p2.svg"), "w") as f:
        f.write(river.water_svg(FRAME, PALETTE, pools))
    sc.write(os.path.join(ROOT, "scenes", "level3_part2.json"),
             "Level 3, scene 2: the open gate, the charge, the white lotus and the way to level four.",
             objects(loops))


if __name__ == "__main__":
    main()
