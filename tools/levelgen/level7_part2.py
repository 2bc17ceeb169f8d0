"""Level seven, second scene: "level7_part2", the race upstream. The river winds up through three
runs of fast water with a calm pool after each; the green fish and its flower wait in the first.
A quiet clock counts the seconds from the start: three minutes is what the river allows, and a
careful swimmer is through well before. The exit at the top leads
on to the next stretch of the level without a result screen.

    python3 tools/levelgen/level7_part2.py
"""

import os
import sys

sys.path.insert(0, os.path.dirname(__file__))
import level7_kit as kit  # noqa: E402
import river  # noqa: E402
import scene as sc  # noqa: E402

ROOT = kit.ROOT
FRAME = river.Frame(-12, -22, 128, 42)

# (colour, fish name, fish position, flower position, group)
FLOWERS = [("green", "#fish_green", (30.5, 6.2), (36.5, -0.6), 0)]
COLLECT = [("star", 2, 66.5, 5.4), ("piece", 3, 85, 6.9)]
STONES = [(2.5, -3.8, 0.7, 40, "b"), (14, 3.6, 0.6, 120, "a"), (23, 4.2, 0.7, 10, "c"), (38, 1.2, 0.8, 70, "a"),
          (47, 0.8, 0.6, 160, "b"), (56, -4.6, 0.7, 30, "c"), (70, -2.2, 0.8, 200, "a"), (79, -0.2, 0.6, 90, "b"),
          (90, 1.0, 0.7, 140, "c"), (98, 5.4, 0.8, 20, "a")]
# (x, y, length, width, push)
CURRENTS = [(17.5, 3.2, 13, 5.6, 0.3), (50, -1.6, 13, 6.0, 0.36), (82, -0.2, 14, 6.4, 0.42)]
EXIT = (106, 3.2)


def geometry():
    w = river.Water(seed=72, wobble=0.7)
    w.pool(0, 0, 6.2, stretch=1.1, angle=15)                                     # the start pool
    w.channel([(4, 0.5, 2.9), (10, 2.4, 2.7), (17, 3.6, 2.6), (24, 4.2, 2.7), (29, 4.2, 3.0)])
    w.pool(34, 3.6, 6.4, stretch=1.2, angle=-8)                                  # the first calm
    w.channel([(39, 2.5, 3.0), (45, 0.2, 2.8), (51, -2, 2.7), (56, -3.4, 2.8), (60, -3.8, 3.0)])
    w.pool(66, -3.4, 6.6, stretch=1.2, angle=6)                                  # the second calm
    w.pool(66.5, 4.8, 2.5, stretch=1.2)                                          # the star's pocket
    w.channel([(71, -3.2, 2.9), (76, -1.6, 2.8), (82, 0, 2.7), (88, 1.6, 2.8), (95, 3, 3.0)])
    w.channel([(84.2, 2.5, 1.8), (84.6, 4.5, 1.7)]).pool(85, 6.6, 2.5, stretch=1.2)  # the piece's pocket
    w.pool(103, 3.2, 6.6, stretch=1.15, angle=-6)                                # the upper river
    return w


def settled(field):
    global FLOWERS, STONES, COLLECT
    FLOWERS = field.settle_flowers(FLOWERS)
    STONES = field.settle_stones(STONES)
    COLLECT = field.settle_collectables(COLLECT)


def clock():
    """The race clock in the top corner of the screen, out of the way of the subtitles."""
    return {"name": "RaceClock",
            "components": [{"type": "Text", "text": "0:00", "font": "resources/Fonts/MFYueHei-Light SDF",
                            "fontSize": 46, "alignment": "MiddleLeft", "horizontalOverflow": "Overflow",
                            "color": [0.88, 0.96, 0.95, 0], "raycastTarget": False},
                           {"type": "RaceClock", "limitSeconds": 180, "warnSeconds": 30, "opacity": 0.72}],
            "rect": {"anchorMin": [0, 1], "anchorMax": [0, 1], "anchoredPosition": [150, -82],
                     "sizeDelta": [220, 70]}}


def objects(loops):
    parts = ["LevelPart1:LevelPart", "LevelPart2:LevelPart"]
    objs = sc.core(level_num=7, save_level=6, save_part=1, parts=parts, part_objects=["Extras/Part1", "Exit"],
                   music=kit.MUSIC, first_part=False, show_story=False, camera_at=(-2, 0))
    objs[3] = {"prefab": "prefabs/level/hud.json", "children": [clock()]}
    objs.insert(2, {"name": "GameCommon", "components": [{"type": "GameCommonController"}]})
    # The race is timed from the moment the scene is there.
    objs.insert(3, {"name": "RaceTimer", "components": [{"type": "Level7Part2TimerController"}]})
    objs.append(sc.bounds(-8, -20, 114, 20))
    extras = [{"name": "Part1", "active": False, "children": []}]
    objs.append({"name": "Extras", "children": extras})
    lights = [(x, y, 1.9 + (i % 3) * 0.2) for i, (x, y) in enumerate(
        [(0, 0), (17, 3.5), (34, 3.6), (36.5, -0.6), (50, -1.5), (66, -3.4), (66.5, 4.8), (82, 0), (85, 6.6),
         (103, 3.2)])]
    objs.append(sc.water(FRAME, "sprites/level7/water_l7p2.svg", lights, [(2, 0), (34, 3.6), (66, -3.4), (101, 3)],
                         tint=kit.TINT, mote_colour=kit.MOTES))
    objs.append(kit.lamps([(101, 4, 2.8), (108, 2, 2.3), (94, 3, 1.8), (66, -3.4, 1.4)]))
    objs.append(sc.banks(FRAME, "sprites/level7/land_l7p2.svg", loops))
    objs.append(sc.stones(STONES))
    objs.append(sc.ripples(shadow=kit.SHADOW))
    objs.append(kit.currents(CURRENTS))
    objs.append(sc.main_fish(-2, 0, "#shouhu5"))
    objs.append(sc.guide_arrows())
    flowers = [f"Flowers/Flower_{name[6:]}/Flower" for _, name, _, _, _ in FLOWERS]
    objs.append(sc.part("LevelPart1", 7, 1, flowers, actions=[
        sc.act("Delay", 0.5), sc.act("SetSubtitle", "水流越来越急，三分钟内游到上游"), sc.act("Delay", 7),
        sc.act("SetSubtitle", "")]))
    objs.append(sc.part("LevelPart2", 7, 2, actions=[
        sc.act("Delay", 0.5), sc.act("SetSubtitle", "别停下，上游的光在等你"), sc.act("Delay", 5), sc.act("SetSubtitle", "")]))
    objs.append(sc.marker("#shouhu4", EXIT[0], EXIT[1], 2))
    objs.append(sc.marker("#shouhu5", -2, 0, 2))
    fl, loose = kit.flowers_and_fish(FLOWERS, {"#fish_green": {"object": extras[0], "path": "Extras/Part1"}})
    objs.append(fl)
    objs.extend(loose)
    objs.append({"name": "Collectables", "children": [sc.collectable(*c) for c in COLLECT]})
    objs.append(sc.exit_area(EXIT[0], EXIT[1], "level7_part3", save=False))
    objs.append(sc.water_trail(34, 3.6))
    return objs


def main():
    field = geometry()
    settled(field)
    loops = field.outlines(FRAME.x0, FRAME.y0, FRAME.x0 + FRAME.width, FRAME.y0 + FRAME.height)
    kit.write_streak_sprite()
    with open(os.path.join(ROOT, "sprites", "level7", "land_l7p2.svg"), "w") as f:
        f.write(river.land_svg(FRAME, field, loops, kit.PALETTE, seed=72,
                               extra_shapes=kit.shore_plants(FRAME, field, seed=72)))
    pools = [(0, 0, 5), (34, 3.6, 5), (66, -3.4, 5), (66.5, 4.8, 2), (85, 6.6, 2), (103, 3.2, 5)]
    with open(os.path.join(ROOT, "sprites", "level7", "water_l7p2.svg"), "w") as f:
        f.write(river.water_svg(FRAME, kit.PALETTE, pools))
    sc.write(os.path.join(ROOT, "scenes", "level7_part2.json"),
             "Level 7, scene 2: the timed race upstream through three runs of fast water.", objects(loops))


if __name__ == "__main__":
    main()
