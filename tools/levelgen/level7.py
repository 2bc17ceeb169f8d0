"""Level seven, first scene: "level7_part1", upstream against the currents. The river runs down
towards the start; its three flowers open in any order, each lighting the gear of its colour on
the first iron gate, which rolls up when all three burn. Behind it the gecko's cards hold the way
shut, and past one more run of fast water the second gate opens on the way to the race upstream.

    python3 tools/levelgen/level7.py
"""

import os
import sys

sys.path.insert(0, os.path.dirname(__file__))
import level7_kit as kit  # noqa: E402
import river  # noqa: E402
import scene as sc  # noqa: E402

ROOT = kit.ROOT
FRAME = river.Frame(-12, -20, 130, 40)

# (colour, fish name, fish position, flower position, group)
FLOWERS = [("red", "#fish_red", (5.5, -2.2), (-1.5, 11.2), 1),
           ("yellow", "#fish_yellow", (30, 3.2), (33.5, -12.8), 2),
           ("blue", "#fish_blue", (36, -2.8), (47.5, 11.4), 3)]
COLLECT = [("star", 1, 15.5, 6.9), ("piece", 1, 29, 5.2), ("piece", 2, 66.5, -11.6)]
STONES = [(3, -4.2, 0.8, 20, "a"), (10, 2.6, 0.6, 140, "b"), (24, -2.6, 0.7, 70, "c"), (38.5, 5.4, 0.8, 10, "a"),
          (44, -1.8, 0.6, 200, "b"), (62, 4.6, 0.8, 60, "c"), (71, -4.2, 0.7, 110, "a"), (83, 2.2, 0.6, 30, "b"),
          (96, -3.6, 0.8, 150, "c"), (104, 3.4, 0.7, 80, "a")]
# (x, y, length, width, push): centre, size and strength of each run of fast water.
CURRENTS = [(15, 0.4, 10, 5.4, 0.28), (45, 0.6, 8, 5.2, 0.34), (82.5, -0.4, 11, 5.0, 0.4)]
FIRST_GATE = (55.5, 0)
PAIR_SPOT = (68.5, 3.8)
GECKO_GATE = (75.5, -0.3)
SECOND_GATE = (92, 0)
EXIT = (106, 0)


def geometry():
    w = river.Water(seed=71, wobble=0.75)
    w.pool(0, 0, 6.6, stretch=1.15, angle=-8)                                    # the start pool
    w.channel([(1, 4, 2.3), (-0.5, 8, 2.1), (-1.2, 10.5, 2.5)]).pool(-1.5, 11.5, 3.4, stretch=1.2, angle=10)
    w.channel([(4, 0, 3.0), (10, 0.8, 2.8), (15, 0.4, 2.7), (20, -0.2, 2.8), (25, 0.4, 3.2)])
    w.channel([(15, 2, 1.8), (15.3, 4.5, 1.7)]).pool(15.5, 6.6, 2.5, stretch=1.2)  # the star's pocket, in sight
    w.pool(32, 0.5, 7.6, stretch=1.2, angle=6)                                   # the eddy
    w.channel([(32.5, -5, 2.3), (33, -9, 2.1), (33.4, -11.5, 2.6)]).pool(33.5, -12.8, 3.4, stretch=1.2)
    w.channel([(38, 0.5, 3.0), (42, 1.2, 2.8), (46, 0.6, 2.7), (50, 0, 2.8), (60, 0, 2.8)])
    w.channel([(46.5, 3, 2.1), (47, 7, 2.0), (47.4, 9.5, 2.4)]).pool(47.5, 11.4, 3.2, stretch=1.2, angle=-10)
    w.pool(66, 0, 7.4, stretch=1.15, angle=-6)                                  # the gecko's pool
    w.channel([(66, -5, 2.2), (66.3, -8.5, 2.0)]).pool(66.5, -11.4, 3.2, stretch=1.2)
    w.channel([(72, 0, 2.9), (77, -0.6, 2.7), (82, -0.4, 2.6), (88, 0, 2.8), (95, 0, 3.0)])
    w.pool(104, 0, 6.4, stretch=1.15, angle=8)
    return w


def settled(field):
    global FLOWERS, STONES, COLLECT
    FLOWERS = field.settle_flowers(FLOWERS)
    STONES = field.settle_stones(STONES)
    COLLECT = field.settle_collectables(COLLECT)


def objects(loops):
    parts = [f"LevelPart{i}:LevelPart" for i in range(1, 4)]
    objs = sc.core(level_num=7, save_level=6, save_part=0, parts=parts,
                   part_objects=["Extras/Part1", "Extras/Part2", "Exit"],
                   music=kit.MUSIC, camera_at=(-2, 0))
    objs[3] = sc.puzzle_hud(["PairPuzzle"])
    objs.insert(2, sc.game_events())
    objs.insert(2, {"name": "GameCommon", "components": [{"type": "GameCommonController"}]})
    objs.append(sc.bounds(-8, -18, 114, 18))
    extras = [{"name": f"Part{i}", "active": False, "children": []} for i in (1, 2)]
    objs.append({"name": "Extras", "children": extras})
    lights = [(x, y, 1.9 + (i % 3) * 0.2) for i, (x, y) in enumerate(
        [(0, 0), (-1.5, 11.5), (15, 0), (15.5, 6.6), (32, 0.5), (33.5, -12.8), (45, 0.5), (47.5, 11.4), (66, 0),
         (66.5, -11.4), (82, 0), (104, 0)])]
    objs.append(sc.water(FRAME, "sprites/level7/water_l7p1.svg", lights, [(2, 0), (32, 0.5), (66, 0), (102, 0)],
                         tint=kit.TINT, mote_colour=kit.MOTES))
    objs.append(kit.lamps([(100, 1, 2.6), (108, -1.5, 2.2), (94, 0.5, 1.8)]))
    objs.append(sc.banks(FRAME, "sprites/level7/land_l7p1.svg", loops))
    objs.append(sc.stones(STONES))
    objs.append(sc.ripples(shadow=kit.SHADOW))
    objs.append(kit.currents(CURRENTS))
    objs.append(sc.main_fish(-2, 0, "#shouhu5"))
    objs.append(sc.guide_arrows())
    flowers = [f"Flowers/Flower_{name[6:]}/Flower" for _, name, _, _, _ in FLOWERS]

    def back():
        return [sc.act("BackToMainFish"), sc.act("LookMainFish")]

    def clear(after):
        """A line read, the screen is the river's again."""
        return [sc.act("Delay", after), sc.act("SetSubtitle", "")]

    start = [sc.act("Freedom"), sc.act("DisableControl")]
    # The three flowers open in any order; each is a group of its own, and the group's part lights
    # the gear of the flower's colour.
    gear_parts = [f"GearGroup{g}" for g in (1, 2, 3)]
    # No tour behind the title card: the opening only speaks, and each line stays until the next.
    objs.append(sc.part("LevelPart1", 7, 1, flowers, actions=[
        sc.act("Delay", 1.5), sc.act("SetSubtitle", "每开一朵花，就亮起一个齿轮"), sc.act("Delay", 9),
        sc.act("SetSubtitle", "逆着水流不要停下，水会把你推回去")], extra={"levelPartGroup": gear_parts}))
    for g, name in enumerate(gear_parts, start=1):
        objs.append(sc.part(name, 7, 10 + g, actions=start + [
            sc.act("MoveZoom", "#shouhu1", 3, 0), sc.act("Invoke", f"Level7p1OpenGroup{g}"),
            sc.act("SetSubtitle", "三个齿轮都亮起，铁闸门才会打开"), sc.act("Delay", 2.5)] + back() + clear(2)))
    # The last flower's gear tour is still at the gate when this part begins: the gate rolls up
    # while it looks (its gear lights 7 s in), and the gecko's line follows once the tour is back
    # and its line is cleared.
    objs.append(sc.part("LevelPart2", 7, 2, puzzles=["PairSpot"], actions=[
        sc.act("Delay", 7.3), sc.act("Invoke", "Level7p1OpenFirstGate"), sc.act("Delay", 8),
        sc.act("SetSubtitle", "壁虎守着上游的路，翻出相同的卡片")]))
    objs.append(sc.part("LevelPart3", 7, 3, actions=start + [
        sc.act("MoveZoom", "#shouhu3", 3, 0), sc.act("Invoke", "Level7p1OpenLightGate"),
        sc.act("Invoke", "Level7p1OpenSecondGate"), sc.act("SetSubtitle", "闸门开了，继续向上游"),
        sc.act("Delay", 2.5)] + back() + clear(3)))

    objs.append(kit.close_gears(sc.iron_gate("FirstGate", *FIRST_GATE, gears=3, gear_colours=(
        sc.COLOURS["red"], sc.COLOURS["yellow"], sc.COLOURS["blue"]))))
    objs.append(kit.gearless_gate("SecondGate", *SECOND_GATE))
    objs.append(sc.puzzle_spot("PairSpot", *PAIR_SPOT, "PairPuzzle", "pairTheCard", obstacle="GeckoGate",
                               look="spot_gecko"))
    objs.append(kit.gecko_gate("GeckoGate", *GECKO_GATE, 10))
    objs.append(sc.marker("#shouhu1", FIRST_GATE[0], FIRST_GATE[1], 2))
    objs.append(sc.marker("#shouhu3", SECOND_GATE[0], SECOND_GATE[1], 2))
    objs.append(sc.marker("#shouhu5", -2, 0, 2))

    holders = {name: {"object": extras[0], "path": "Extras/Part1"} for _, name, _, _, _ in FLOWERS}
    fl, loose = kit.flowers_and_fish(FLOWERS, holders)
    objs.append(fl)
    objs.extend(loose)
    objs.append({"name": "Collectables", "children": [sc.collectable(*c) for c in COLLECT]})
    objs.append(sc.exit_area(EXIT[0], EXIT[1], "level7_part2", save=False))
    objs.append(sc.water_trail(32, 0.5))
    return objs


def main():
    field = geometry()
    settled(field)
    loops = field.outlines(FRAME.x0, FRAME.y0, FRAME.x0 + FRAME.width, FRAME.y0 + FRAME.height)
    kit.write_streak_sprite()
    kit.write_vine_sprite()
    with open(os.path.join(ROOT, "sprites", "level7", "land_l7p1.svg"), "w") as f:
        f.write(river.land_svg(FRAME, field, loops, kit.PALETTE, seed=71,
                               extra_shapes=kit.shore_plants(
                                   FRAME, field, seed=71, keep_clear=[FIRST_GATE, GECKO_GATE, SECOND_GATE])))
    pools = [(0, 0, 5), (-1.5, 11.5, 3), (15.5, 6.6, 2), (32, 0.5, 6), (33.5, -12.8, 3), (47.5, 11.4, 3), (66, 0, 6),
             (66.5, -11.4, 3), (104, 0, 5)]
    with open(os.path.join(ROOT, "sprites", "level7", "water_l7p1.svg"), "w") as f:
        f.write(river.water_svg(FRAME, kit.PALETTE, pools))
    sc.write(os.path.join(ROOT, "scenes", "level7_part1.json"),
             "Level 7, scene 1: upstream against the currents, the three-gear gate, the gecko's cards.",
             objects(loops))


if __name__ == "__main__":
    main()
