"""Level two, second scene: "level2_part2". Below the gate the river narrows between stones
where black fish keep watch; two flowers wait in the side pools along the way, the singing
tree stands in the last pool before the exit, and the last flower opens beside it.

    python3 tools/levelgen/level2_part2.py
"""

import os
import sys

sys.path.insert(0, os.path.dirname(__file__))
import river  # noqa: E402
import scene as sc  # noqa: E402
from level2 import PALETTE, ROOT  # noqa: E402

FRAME = river.Frame(-12, -18, 118, 36)

# (colour, fish name, fish position, flower position, group)
FLOWERS = [("yellow", "#fish_yellow", (14, 7), (19.5, 11.5), 0),
           ("blue", "#fish_blue", (44, -8.5), (49, -10), 0),
           ("violet", "#fish_violet", (74, 6), (82, 4), 0)]
STONES = [(8, -2.0, 0.9, 10, "a"), (25, -1.2, 1.0, 80, "b"), (32, -0.6, 0.8, 160, "c"), (38, 2.0, 1.1, 40, "a"),
          (49, -0.8, 0.9, 120, "b"), (56, -0.4, 1.0, 60, "c"), (62, 2.2, 0.8, 200, "a")]
COLLECT = [("star", 2, 21.5, 13), ("star", 3, 70, -8), ("piece", 3, 50.5, -11.5), ("piece", 4, 88, 6)]
PATROLS = [("#shouhu1", 28, 2.8, 1.5), ("#shouhu2", 52, 3.0, 1.5)]
TREE = (80, 0.5)
EXIT = (96, 0)


def geometry():
    w = river.Water(seed=22, wobble=0.8)
    w.pool(0, 0, 6.2, stretch=1.1)
    w.channel([(4, 0, 3.2), (12, -0.5, 3.6), (20, 0.4, 4.2), (30, -0.4, 4.4), (40, 0.3, 4.2), (50, -0.2, 4.4),
               (60, 0.4, 4.0), (68, 0, 4.2)])
    w.channel([(12, 2, 2.2), (14.5, 6, 2.0), (17.5, 9.5, 2.6)]).pool(19.5, 11.2, 3.6, stretch=1.3, angle=10)
    w.channel([(42, -2, 2.2), (45, -6, 2.0), (48, -9.5, 2.6)]).pool(49.5, -10.8, 3.6, stretch=1.3, angle=-10)
    w.channel([(64, -2, 2.0), (67, -5.5, 2.0), (70, -8, 2.4)]).pool(70.5, -8.5, 2.8)
    w.pool(28, 0, 7.6, stretch=1.2).pool(52, 0, 7.6, stretch=1.2)  # the watched pools: room to slip by
    w.pool(80, 1, 8.5, stretch=1.15, angle=10)
    w.channel([(86, 0.5, 3.2), (92, 0, 3.0)]).pool(96, 0, 4.8)
    return w


def settled(field):
    global FLOWERS, STONES, COLLECT
    FLOWERS = field.settle_flowers(FLOWERS)
    STONES = field.settle_stones(STONES)
    COLLECT = field.settle_collectables(COLLECT)


def objects(loops):
    parts = ["LevelPart1:LevelPart", "LevelPart2:LevelPart", "LevelPart3:LevelPart"]
    objs = sc.core(level_num=2, save_level=1, save_part=1, parts=parts,
                   part_objects=["Extras/Part1", "Extras/Part2", "Exit"],
                   music="audio/level_music_l2.json", first_part=False, show_story=False, camera_at=(-2, 0))
    objs[3] = sc.puzzle_hud(["TreePuzzle"])
    objs.append(sc.bounds(-8, -16, 104, 16))
    objs.append({"name": "Extras", "children": [{"name": f"Part{i}", "active": False} for i in (1, 2)]})
    lights = [(x, y, 2.1) for x, y in [(0, 0), (14, 0), (26, 10), (30, 0), (46, 0), (50, -10), (62, 0), (80, 1),
                                         (96, 0)]]
    objs.append(sc.water(FRAME, "sprites/level2/water_l2p2.svg", lights, [(4, 0), (30, 0), (56, 0), (80, 0)]))
    objs.append(sc.banks(FRAME, "sprites/level2/land_l2p2.svg", loops))
    objs.append(sc.stones(STONES))
    objs.append(sc.ripples())
    objs.append(sc.main_fish(-2, 0, "#shouhu3"))
    objs.append(sc.guide_arrows())
    flowers = [f"Flowers/Flower_{name[6:]}/Flower" for _, name, _, _, _ in FLOWERS]
    objs.append(sc.part("LevelPart1", 2, 7, flowers[:2], actions=[
        sc.act("Freedom"), sc.act("DisableControl"), sc.act("MoveZoom", "#shouhu1", 3, 0),
        sc.act("SetSubtitle", "别让黑鱼的光照到你"), sc.act("Delay", 3), sc.act("MoveZoom", "#shouhu2", 3, 0),
        sc.act("Delay", 2), sc.act("BackToMainFish"), sc.act("LookMainFish")]))
    objs.append(sc.part("LevelPart2", 2, 8, flowers[2:], puzzles=["TreeSpot"],
                        actions=sc.tour("#shouhu5", "听大树唱一遍，再照着唱给它听", hold=3)))
    objs.append(sc.part("LevelPart3", 2, 9, actions=sc.tour("#shouhu4", "找到出口")))
    objs.append(sc.puzzle_spot("TreeSpot", TREE[0], TREE[1], "TreePuzzle", "treePuzzle", obstacle="RootWall"))
    objs.append(sc.root_wall("RootWall", 87.5, 0.6, 7.5))
    objs.append(sc.marker("#shouhu5", TREE[0], TREE[1], 2))
    objs.append(sc.game_events())
    objs += sc.black_fish("#blackfish", PATROLS[0][1], PATROLS[0][2] + 1.5, PATROLS[0][0], rotation=180)
    objs += sc.black_fish("#blackfish2", PATROLS[1][1], PATROLS[1][2] + 1.5, PATROLS[1][0], rotation=0)
    for name, x, y, r in PATROLS:
        objs.append(sc.marker(name, x, y, r))
    objs.append(sc.marker("#shouhu3", -2, 0, 2))
    objs.append(sc.marker("#shouhu4", EXIT[0], EXIT[1], 2))
    fl, fish = [], []
    for colour, name, (fx, fy), (gx, gy), group in FLOWERS:
        key = name[6:]
        fl.append(sc.flower(colour, gx, gy, group, name=f"Flower_{key}", fish_name=name))
        fish.append(sc.small_fish(colour, fx, fy, rotation=len(fish) * 90, holder=f"SmallFish_{key}",
                                  fish_name=name))
    objs.append({"name": "Flowers", "children": fl})
    objs.extend(fish)
    objs.append({"name": "Collectables", "children": [sc.collectable(*c) for c in COLLECT]})
    objs.append(sc.exit_area(EXIT[0], EXIT[1], "level3_part1", save=True))
    objs.append(sc.water_trail(40, 0))
    return objs


def main():
    field = geometry()
    settled(field)
    loops = field.outlines(FRAME.x0, FRAME.y0, FRAME.x0 + FRAME.width, FRAME.y0 + FRAME.height)
    with open(os.path.join(ROOT, "sprites", "level2", "land_l2p2.svg"), "w") as f:
        f.write(river.land_svg(FRAME, field, loops, PALETTE, seed=3))
    pools = [(0, 0, 5), (19.5, 11.2, 3), (28, 0, 6), (49.5, -10.8, 3), (52, 0, 6), (80, 1, 7), (96, 0, 4)]
    with open(os.path.join(ROOT, "sprites", "level2", "water_l2p2.svg"), "w") as f:
        f.write(river.water_svg(FRAME, PALETTE, pools))
    sc.write(os.path.join(ROOT, "scenes", "level2_part2.json"),
             "Level 2, scene 2: past the black fish's watch to the singing tree and the way out.", objects(loops))


if __name__ == "__main__":
    main()
