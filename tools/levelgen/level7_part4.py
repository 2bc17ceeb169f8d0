"""Level seven, fourth scene: "Level7_part4", the spring. After the dark the white fish wakes in the
clear pools where the river begins: one last partner fish and its flower, the toad at the spring,
who gives the last puzzle piece of the level, a star up the side stream, and the way on into the
level's movie (which saves the level: this exit only hands the scene's record on).

    python3 tools/levelgen/level7_part4.py
"""

import os
import sys

sys.path.insert(0, os.path.dirname(__file__))
import late_kit as kit  # noqa: E402
import river  # noqa: E402
import scene as sc  # noqa: E402

ROOT = kit.ROOT

# Dawn at the spring: grey-green stone banks warming to moss, pale clear water over sand.
PALETTE = {
    "land": ("#1f2a28", "#18211f", "#101716"),
    "moss": "#3b5a44",
    "glow": "#cfe6c8",
    "bank": "#3a4a40",
    "rim": "#e8f3dc",
    "tufts": ["#557a52", "#6a8f5c", "#4a6a4a", "#86a86a"],
    "pebble": "#8a8f80",
    "water": ("#4f8f94", "#3f7a82", "#2f646e"),
    "deep": "#12303a",
}

FRAME = river.Frame(-12, -20, 82, 40)
BOUNDS = (-8, -16, 64, 16)

# (colour, fish name, fish position, flower position, group)
FLOWERS = [("cyan", "#fish_cyan", (9, 2.5), (15, -9.5), 0)]
COLLECT = [("star", 3, 28.5, 11)]
STONES = [(6, -3.8, 0.7, 40, "a"), (20, 3.6, 0.8, 120, "b"), (32.5, 2.4, 0.7, 10, "c"), (44, 3.2, 0.9, 70, "a"),
          (50, -4.0, 0.7, 160, "b")]
TOAD = (38, -9)
EXIT = (58, 0)


def geometry():
    w = river.Water(seed=74, wobble=0.6)
    w.pool(0, 0, 6.8, stretch=1.1, angle=-10)
    w.channel([(4, 0, 3.2), (12, 0.5, 3.4), (20, 0, 3.2), (28, 0.5, 3.4), (36, 0, 3.4), (46, 0, 3.2)])
    w.channel([(11, -2, 2.2), (13, -6, 2.2), (14.5, -8.5, 2.6)]).pool(15, -9.5, 3.8, stretch=1.25, angle=15)
    w.channel([(26, 2, 2.0), (27.5, 6.5, 2.0), (28.5, 9.5, 2.4)]).pool(28.5, 10.8, 3.2, stretch=1.2)
    w.channel([(36, -2, 2.2), (37, -6, 2.2)]).pool(38, -9, 4.2, stretch=1.3, angle=-10)  # the toad's spring
    w.pool(55, 0, 6.4, stretch=1.15)
    return w


def settled(field):
    global FLOWERS, STONES, COLLECT
    FLOWERS = field.settle_flowers(FLOWERS)
    STONES = field.settle_stones(STONES)
    COLLECT = field.settle_collectables(COLLECT)


# Parts are numbered apart from a first part's 1: a first part closes the (here absent) title card
# and hands control back at once, which would let the fish swim off in the middle of the opening tour.
def objects(loops):
    parts = ["LevelPart1:LevelPart", "LevelPart2:LevelPart"]
    objs = sc.core(level_num=7, save_level=6, save_part=3, parts=parts, part_objects=["Extras/Part1", "Exit"],
                   music="audio/level_music_l7_spring.json", first_part=False, show_story=False, camera_at=(-2, 0))
    objs[3] = sc.puzzle_hud(["ToadTalk"])
    objs.append(sc.bounds(*BOUNDS))
    objs.append({"name": "Extras", "children": [{"name": "Part1", "active": False}]})
    lights = [(x, y, 2.2) for x, y in [(0, 0), (12, 0), (15, -9.5), (28, 10.5), (30, 0), (38, -9), (55, 0)]]
    objs.append(sc.water(FRAME, "sprites/level7/water_l7p4.svg", lights, [(2, 0), (20, 0), (38, -8), (54, 0)],
                         tint=(0.75, 1, 0.9), mote_colour=(1, 0.96, 0.8)))
    objs.append(sc.banks(FRAME, "sprites/level7/land_l7p4.svg", loops))
    objs.append(sc.stones(STONES))
    objs.append(sc.ripples(shadow=(0.2, 0.4, 0.42)))
    objs.append(sc.main_fish(-2, 0, "#shouhu1"))
    objs.append(sc.guide_arrows())
    flowers = [f"Flowers/Flower_{name[6:]}/Flower" for _, name, _, _, _ in FLOWERS]
    # The white fish wakes where the dark let it go; the first look is the spring and its toad.
    objs.append(sc.part("LevelPart1", 704, 41, flowers, puzzles=["ToadSpot"], actions=[
        sc.act("Freedom"), sc.act("DisableControl"), sc.act("Delay", 1),
        sc.act("SetSubtitle", "你醒了过来，水变清了"), sc.act("Delay", 3), sc.act("MoveZoom", "#shouhu2", 3, 0),
        sc.act("SetSubtitle", "蛤蟆大叔在池塘里等你"), sc.act("Delay", 3),
        sc.act("BackToMainFish"), sc.act("LookMainFish"), sc.act("SetSubtitle", "跟着小鱼，去找它们的花")]))
    objs.append(sc.part("LevelPart2", 704, 42, actions=sc.tour("#shouhu3", "泉水的尽头，光在等你")))
    objs.append(sc.talk_spot("ToadSpot", TOAD[0], TOAD[1]))
    objs.append(kit.gift("piece", 4, TOAD[0], TOAD[1] + 1.4))
    objs.append(sc.marker("#shouhu1", -2, 0, 2))
    objs.append(sc.marker("#shouhu2", TOAD[0], TOAD[1] + 1, 2))
    objs.append(sc.marker("#shouhu3", EXIT[0], EXIT[1], 2))
    fl, fish = [], []
    for colour, name, (fx, fy), (gx, gy), group in FLOWERS:
        key = name[6:]
        fl.append(sc.flower(colour, gx, gy, group, name=f"Flower_{key}", fish_name=name))
        fish.append(sc.small_fish(colour, fx, fy, rotation=200, holder=f"SmallFish_{key}", fish_name=name))
    objs.append({"name": "Flowers", "children": fl})
    objs.extend(fish)
    objs.append({"name": "Collectables", "children": [sc.collectable(*c) for c in COLLECT]})
    objs.append(sc.exit_area(EXIT[0], EXIT[1], "level7_movie", save=False))
    objs.append(kit.glows("sprites/level7/glow_dawn.svg", [(-2, 0, 1.2, 0.45), (38, -9, 1.1, 0.5), (57, 0, 1.3, 0.6)]))
    objs.append(kit.fireflies([(0, 0, 4), (38, -9, 3.5), (55, 0, 5)], colour=(0.95, 1, 0.85, 0.7), size=0.1))
    objs.append(sc.water_trail(20, 0))
    return objs


def main():
    field = geometry()
    settled(field)
    loops = field.outlines(FRAME.x0, FRAME.y0, FRAME.x0 + FRAME.width, FRAME.y0 + FRAME.height)
    kit.write_sprite("level7", "land_l7p4.svg", river.land_svg(FRAME, field, loops, PALETTE, seed=74))
    pools = [(0, 0, 5), (15, -9.5, 3), (28.5, 10.8, 2.6), (38, -9, 3.4), (55, 0, 5)]
    kit.write_sprite("level7", "water_l7p4.svg", river.water_svg(FRAME, PALETTE, pools))
    kit.write_sprite("level7", "glow_dawn.svg", kit.glow_svg("#fff2c8"))
    sc.write(os.path.join(ROOT, "scenes", "Level7_part4.json"),
             "Level 7, scene 4: the spring after the dark, the last flower, the toad's gift and the way to the movie.",
             objects(loops))


if __name__ == "__main__":
    main()
