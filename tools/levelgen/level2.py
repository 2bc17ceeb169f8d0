"""Level two, first scene: "level2". Four flowers by the start pool; two fish sent up the two
arms of a fork; six flowers in three groups round the big pool wake the white bud; the black
fish at its post beyond; the charge, the white lotus, the talk, and the gate to the next scene.

    python3 tools/levelgen/level2.py     (writes the scene and its two pictures into assets/)
"""

import os
import sys

sys.path.insert(0, os.path.dirname(__file__))
import river  # noqa: E402
import scene as sc  # noqa: E402

ROOT = os.path.join(os.path.dirname(__file__), "..", "..", "assets")

PALETTE = {
    "land": ("#10262b", "#0c1e22", "#08161a"),
    "moss": "#1d3f3e",
    "glow": "#5fb3b0",
    "bank": "#1e4a48",
    "rim": "#8fd0c8",
    "tufts": ["#2f6a5c", "#3a7a66", "#285c50", "#47866e"],
    "pebble": "#5d7f78",
    "water": ("#124a5e", "#0d3b50", "#0a2f44"),
    "deep": "#03101a",
}

FRAME = river.Frame(-14, -18, 126, 36)


def geometry():
    w = river.Water(seed=21, wobble=0.9)
    w.pool(0, 0, 7.2, stretch=1.2, angle=15)
    w.channel([(5, 0.5, 3.2), (12, 1.8, 2.7), (18, 0.2, 3.0), (24, 0.2, 3.6)])
    w.channel([(23, 1, 2.4), (27, 4.2, 2.2), (30, 7.6, 2.5), (33, 9.8, 2.8)])
    w.pool(36.5, 10.2, 4.4, stretch=1.3, angle=-20)                            # the left arm
    w.channel([(23, -1, 2.4), (26.5, -4.6, 2.3), (31, -7.8, 2.4), (34, -9.4, 2.8)])
    w.pool(37, -9.8, 4.2, stretch=1.35, angle=25)                              # the right arm
    w.channel([(24, 0.2, 3.6), (31, 1.2, 2.8), (37, -0.6, 3.2), (42, 0, 3.8)])
    w.pool(51, 0.3, 9.2, stretch=1.15, angle=8).island(50.2, 1.2, 1.5)
    w.channel([(58, 0.5, 3.8), (63, -0.6, 3.2)])
    w.pool(69, -0.2, 6.0, stretch=1.2, angle=-10)                             # the black fish's post
    w.channel([(74, 0, 3.0), (79, -1.2, 2.3), (85, -0.4, 2.6), (91, 1.0, 2.8), (97, 0.4, 3.2)])
    w.pool(102, 0.2, 5.6, stretch=1.2)
    return w


# Partner fish and their flowers: (colour, fish name, fish position, flower position, group)
PART1 = [("red", "#fish_red", (9, 2.2), (-4.5, 5.6), 0),
         ("yellow", "#fish_yellow", (13.5, 0.4), (4.2, 5.9), 0),
         ("blue", "#fish_blue", (16, 2.4), (-4.8, -5.2), 0),
         ("green", "#fish_green", (19.5, -0.8), (4.6, -5.6), 0)]
PART2 = [("pink", "#fish_zuobian", (20, 2.0), (39.5, 12.6), 0),
         ("violet", "#fish_youbian", (20, -2.0), (40.5, -12.2), 0)]
PART3 = [("red", "#fish_red2", (44.5, 5.5), (47.5, 8.6), 1),
         ("yellow", "#fish_yellow2", (46, -4.8), (56.5, 7.4), 1),
         ("blue", "#fish_blue2", (54, 4.6), (44, -6.8), 2),
         ("green", "#fish_green2", (42.5, 2.5), (53, -8.6), 2),
         ("cyan", "#fish_cyan", (56.5, -3.5), (42.2, 5.8), 3),
         ("pink", "#fish_pink2", (49, -6.2), (58.6, -5.4), 3)]

WHITE_FLOWER = (59.6, 0.6)
SHOUHU3 = (69.5, -0.2)   # the black fish's post
SHOUHU4 = (80, -1.0)     # the gate to the lower river
EXIT = (104, 0.2)


def black_fish_home():
    """The black fish waits out of sight until the charge part brings it to its post."""
    return {"name": "BlackFishHome", "active": False,
            "children": sc.black_fish("#blackfish", SHOUHU3[0] + 2.6, SHOUHU3[1], "#shouhu3", rotation=90,
                                      parent="/BlackFishHome")}


def settled(field):
    """Every placement kept clear of the banks: flowers and their pads need the most room."""
    global PART1, PART2, PART3, STONES, COLLECT
    PART1, PART2, PART3 = field.settle_flowers(PART1), field.settle_flowers(PART2), field.settle_flowers(PART3)
    STONES = field.settle_stones(STONES, 0.9)
    COLLECT = field.settle_collectables(COLLECT)


STONES = [(8, -2.2, 0.7, 20, "a"), (27.5, 0.2, 0.9, 70, "b"), (33, 1.6, 0.6, 10, "c"),
          (61.5, 3.2, 0.7, 140, "a"), (65, -3.1, 0.8, 200, "c"), (88, -1.6, 0.6, 30, "b")]
COLLECT = [("star", 1, 41.5, 11.8), ("piece", 1, 41.2, -10.8), ("piece", 2, 50.2, 4.6)]


def objects(loops):
    parts = [f"LevelPart{i}:LevelPart" for i in range(1, 7)]
    objs = sc.core(level_num=2, save_level=1, save_part=0, parts=parts,
                   part_objects=["Extras/Part1", "Extras/Part2", "Extras/Part3", "Extras/Part4", "FlyBeans", "Exit"],
                   music="audio/level_music_l2.json", camera_at=(-3, 0))
    objs.append(sc.bounds(-10, -16, 112, 16))
    # Parts that bring nothing of their own still name an object for the runner to switch on.
    objs.append({"name": "Extras", "children": [{"name": f"Part{i}", "active": False} for i in range(1, 5)]})
    lights = [(x, y, 2 + (i % 3) * 0.2) for i, (x, y) in enumerate(
        [(0, 0), (12, 1), (24, 0), (36, 9), (36, -9), (46, 2), (56, -2), (69, 0), (86, 0), (102, 0)])]
    motes = [(2, 0), (24, 0), (51, 0), (69, 0), (94, 0)]
    objs.append(sc.water(FRAME, "sprites/level2/water_l2p1.svg", lights, motes))
    objs.append(sc.banks(FRAME, "sprites/level2/land_l2p1.svg", loops))
    objs.append(sc.stones(STONES))
    objs.append(sc.ripples())
    objs.append(sc.main_fish(-3, 0, "#shouhu1"))
    objs.append(sc.guide_arrows())

    def part_flowers(table):
        return [f"Flowers/Flower_{name[6:]}/Flower" for _, name, _, _, _ in table]

    objs.append(sc.part("LevelPart1", 2, 1, part_flowers(PART1)))
    objs.append(sc.part("LevelPart2", 2, 2, part_flowers(PART2), actions=[
        sc.act("Freedom"), sc.act("DisableControl"), sc.act("MoveZoom", "#shouhu1", 3, 0),
        sc.act("Invoke", "Level2Part2"), sc.act("SetSubtitle", "跟着小鱼，去找它们的花"), sc.act("Delay", 3),
        sc.act("BackToMainFish"), sc.act("LookMainFish")]))
    objs.append(sc.part("LevelPart3", 2, 3, part_flowers(PART3), actions=[
        sc.act("Freedom"), sc.act("DisableControl"), sc.act("MoveZoom", "#shouhu2", 3, 0),
        sc.act("SetSubtitle", "每开一组花，白色的花苞就会长大一些"), sc.act("Delay", 3),
        sc.act("BackToMainFish"), sc.act("LookMainFish")]))
    objs.append(sc.part("LevelPart4", 2, 4, extra={"blackFish": "BlackFishHome/#blackfish"}))
    objs.append(sc.part("LevelPart5", 2, 5, extra={"blackFish": "BlackFishHome/#blackfish", "flyBeans": "FlyBeans"}))
    objs.append(sc.part("LevelPart6", 2, 6, extra={"blackFish": "BlackFishHome/#blackfish"}))

    objs.append({"name": "Part4", "children": [
        {"prefab": "prefabs/level/white_flower.json", "name": "WhiteFlower",
         "transform": {"position": [WHITE_FLOWER[0], WHITE_FLOWER[1], 0.4]}}]})
    objs.append({"name": "FlyBeans", "active": False, "transform": {"position": [WHITE_FLOWER[0], WHITE_FLOWER[1], 0]},
                 "components": [{"type": "FlyBeansController", "bean": "prefabs/level/bean.json"}]})

    objs.append(black_fish_home())
    objs.append(sc.game_events())
    objs.append(sc.glow_gate("Gate", SHOUHU4[0], SHOUHU4[1], 7.5))
    objs.append(sc.marker("#shouhu1", 24, 0.2, 3))
    objs.append(sc.marker("#shouhu2", 55, 0.5, 3))
    objs.append(sc.marker("#shouhu3", SHOUHU3[0], SHOUHU3[1], 2.6))
    objs.append(sc.marker("#shouhu4", SHOUHU4[0], SHOUHU4[1], 2))
    objs.append(sc.point("#zuobian", 36, 10))
    objs.append(sc.point("#youbian", 36.5, -9.6))

    flowers, fish = [], []
    for colour, name, (fx, fy), (gx, gy), group in PART1 + PART2 + PART3:
        key = name[6:]
        flowers.append(sc.flower(colour, gx, gy, group, name=f"Flower_{key}", fish_name=name))
        fish.append(sc.small_fish(colour, fx, fy, rotation=(len(fish) * 67) % 360, holder=f"SmallFish_{key}",
                                  fish_name=name))
    objs.append({"name": "Flowers", "children": flowers})
    objs.extend(fish)

    objs.append({"name": "Collectables", "children": [sc.collectable(*c) for c in COLLECT]})
    objs.append(sc.exit_area(EXIT[0], EXIT[1], "level2_part2", save=False))
    objs.append(sc.water_trail(50, 0))
    return objs


def main():
    field = geometry()
    settled(field)
    loops = field.outlines(FRAME.x0, FRAME.y0, FRAME.x0 + FRAME.width, FRAME.y0 + FRAME.height)
    os.makedirs(os.path.join(ROOT, "sprites", "level2"), exist_ok=True)
    with open(os.path.join(ROOT, "sprites", "level2", "land_l2p1.svg"), "w") as f:
        f.write(river.land_svg(FRAME, field, loops, PALETTE, seed=2))
    pools = [(0, 0, 6), (36, 9.5, 4), (36, -9.5, 4), (51, 0, 8), (69, 0, 5), (102, 0, 5)]
    with open(os.path.join(ROOT, "sprites", "level2", "water_l2p1.svg"), "w") as f:
        f.write(river.water_svg(FRAME, PALETTE, pools))
    sc.write(os.path.join(ROOT, "scenes", "level2.json"),
             "Level 2, scene 1: the sleeping flowers, the white bud and the black fish at its post.", objects(loops))


if __name__ == "__main__":
    main()
