"""Level nine: "level9", the last river. After all the dark the water runs calm and full of light:
four puzzle pieces rest in its bays, the old tree at the bend sings once more and draws back its
roots, and beyond them the river runs home into the ending.

    python3 tools/levelgen/level9.py
"""

import os
import sys

sys.path.insert(0, os.path.dirname(__file__))
import late_kit as kit  # noqa: E402
import river  # noqa: E402
import scene as sc  # noqa: E402

ROOT = kit.ROOT

# Luminous: pale sand banks under soft green, a bright turquoise river with golden deeps.
PALETTE = {
    "land": ("#1d3a3c", "#173133", "#112628"),
    "moss": "#3f7a63",
    "glow": "#bff7e8",
    "bank": "#3f6f68",
    "rim": "#f4fff4",
    "tufts": ["#5fa07a", "#78b886", "#4f8c70", "#9fd39a"],
    "pebble": "#a8b8a4",
    "water": ("#3fb6c4", "#2f9db0", "#23849a"),
    "deep": "#0e4f64",
}

FRAME = river.Frame(-12, -20, 120, 40)
BOUNDS = (-8, -16, 104, 16)

COLLECT = [("piece", 1, 13.5, 9.5), ("piece", 2, 30.5, -10), ("piece", 3, 46, 10), ("piece", 4, 84.5, -9.5)]
STONES = [(8, -3.4, 0.7, 20, "b"), (22, 3.0, 0.6, 100, "a"), (38, -3.0, 0.7, 150, "c"), (54, 3.2, 0.6, 60, "b"),
          (78, 3.0, 0.8, 10, "a"), (90, -2.8, 0.7, 120, "c")]
TREE = (62, 1)
ROOTS = (70.5, 0.5)
EXIT = (98, 0)
# Past the roots the fish of the earlier levels wait to swim home with the white fish (no flowers:
# they only follow).
HOMECOMING = [("red", (75.5, 0.2), 200), ("yellow", (81, -0.6), 160), ("violet", (90, 0.2), 220)]


def geometry():
    w = river.Water(seed=91, wobble=0.6)
    w.pool(0, 0, 6.6, stretch=1.1)
    w.channel([(4, 0, 3.4), (14, 0.8, 3.6), (24, -0.4, 3.6), (34, 0.4, 3.6), (44, 0, 3.6), (54, 0.6, 3.8)])
    w.channel([(12, 2, 2.2), (13, 6, 2.0), (13.5, 8.5, 2.4)]).pool(13.5, 9.8, 3.0, stretch=1.2, angle=10)
    w.channel([(29, -2, 2.2), (30, -6.5, 2.0), (30.5, -9, 2.4)]).pool(30.5, -10.2, 3.0, stretch=1.2, angle=-10)
    w.channel([(45, 2, 2.2), (45.5, 6.5, 2.0), (46, 9, 2.4)]).pool(46, 10.2, 3.0, stretch=1.2)
    w.pool(TREE[0], 0, 7.4, stretch=1.15, angle=5)       # the tree's bend
    w.channel([(68, 0.5, 3.2), (76, 0, 3.4), (86, 0, 3.4), (92, 0, 3.4)])
    w.channel([(83, -2, 2.2), (84, -6.5, 2.0), (84.5, -8.5, 2.4)]).pool(84.5, -9.8, 3.0, stretch=1.2)
    w.pool(EXIT[0], 0, 5.8, stretch=1.1)
    return w


def settled(field):
    global STONES, COLLECT
    STONES = field.settle_stones(STONES)
    COLLECT = field.settle_collectables(COLLECT)


# Parts are numbered apart from a first part's 1: a first part closes the (here absent) title card
# and hands control back at once, which would let the fish swim off in the middle of the opening tour.
def objects(loops):
    parts = ["LevelPart1:LevelPart", "LevelPart2:LevelPart"]
    objs = sc.core(level_num=9, save_level=8, save_part=0, parts=parts, part_objects=["Extras/Part1", "Homecoming"],
                   music="audio/level_music_l9.json", camera_at=(-2, 0))
    objs[3] = sc.puzzle_hud(["TreePuzzle"])
    objs.append(sc.bounds(*BOUNDS))
    objs.append({"name": "Extras", "children": [{"name": "Part1", "active": False}]})
    lights = [(x, y, 2.4) for x, y in [(0, 0), (13.5, 9.8), (22, 0), (30.5, -10), (40, 0), (46, 10), (62, 0),
                                         (80, 0), (84.5, -9.8), (98, 0)]]
    objs.append(sc.water(FRAME, "sprites/level9/water_l9.svg", lights,
                         [(2, 0), (20, 0), (40, 0), (62, 0), (80, 0), (96, 0)],
                         tint=(0.85, 1, 0.9), mote_colour=(1, 0.95, 0.7)))
    objs.append(sc.banks(FRAME, "sprites/level9/land_l9.svg", loops))
    objs.append(sc.stones(STONES))
    objs.append(sc.ripples(shadow=(0.15, 0.5, 0.6)))
    objs.append(sc.main_fish(-2, 0, "#shouhu1"))
    objs.append(sc.guide_arrows())
    objs.append(sc.part("LevelPart1", 9, 91, puzzles=["TreeSpot"], actions=[
        sc.act("Freedom"), sc.act("DisableControl"), sc.act("Delay", 1),
        sc.act("SetSubtitle", "最后的河，流满了光"), sc.act("Delay", 3), sc.act("MoveZoom", "#shouhu2", 4, 0),
        sc.act("SetSubtitle", "听大树唱一遍，再照着唱给它听"), sc.act("Delay", 3),
        sc.act("BackToMainFish"), sc.act("LookMainFish"), sc.act("SetSubtitle", "最后的四块拼图藏在河湾里")]))
    objs.append(sc.part("LevelPart2", 9, 92, actions=sc.tour("#shouhu3", "池塘在等你回家", hold=3)))
    objs.append(sc.puzzle_spot("TreeSpot", TREE[0], TREE[1], "TreePuzzle", "treePuzzle", obstacle="RootWall"))
    objs.append(sc.root_wall("RootWall", ROOTS[0], ROOTS[1], 7.5))
    objs.append(sc.marker("#shouhu1", -2, 0, 2))
    objs.append(sc.marker("#shouhu2", TREE[0], TREE[1], 2))
    objs.append(sc.marker("#shouhu3", EXIT[0], EXIT[1], 2))
    objs.append(sc.game_events())
    objs.append({"name": "Collectables", "children": [sc.collectable(*c) for c in COLLECT]})
    # The way home opens with the last part: the fish waiting there and the exit come with it, so
    # the hint arrow points at nobody behind the roots before the tree has sung.
    home = [sc.exit_area(EXIT[0], EXIT[1], "ending_movie", save=False, active=True)]
    for colour, (x, y), rotation in HOMECOMING:
        fish = sc.small_fish(colour, x, y, rotation=rotation)
        fish["children"][1]["overrides"][0]["fields"]["fish"] = f"/Homecoming/SmallFish_{colour}/#fish_{colour}"
        home.append(fish)
    objs.append({"name": "Homecoming", "active": False, "children": home})
    objs.append(kit.glows("sprites/level9/glow_home.svg",
                          [(0, 0, 1.2, 0.5), (13.5, 9.8, 0.8, 0.45), (30.5, -10, 0.8, 0.45), (46, 10, 0.8, 0.45),
                           (62, 0, 1.4, 0.5), (84.5, -9.8, 0.8, 0.45), (98, 0, 1.4, 0.7)]))
    objs.append(kit.fireflies([(0, 0, 5), (14, 6, 4), (30, -6, 4), (46, 6, 4), (62, 0, 6), (80, 0, 5), (98, 0, 5)]))
    objs.append(sc.water_trail(24, 0))
    return objs


def main():
    field = geometry()
    settled(field)
    loops = field.outlines(FRAME.x0, FRAME.y0, FRAME.x0 + FRAME.width, FRAME.y0 + FRAME.height)
    kit.write_sprite("level9", "land_l9.svg", river.land_svg(FRAME, field, loops, PALETTE, seed=91))
    pools = [(0, 0, 5), (13.5, 9.8, 2.4), (30.5, -10.2, 2.4), (46, 10.2, 2.4), (TREE[0], 0, 6), (84.5, -9.8, 2.4),
             (EXIT[0], 0, 4.6)]
    kit.write_sprite("level9", "water_l9.svg", river.water_svg(FRAME, PALETTE, pools))
    kit.write_sprite("level9", "glow_home.svg", kit.glow_svg("#fff6d0"))
    sc.write(os.path.join(ROOT, "scenes", "level9.json"),
             "Level 9: the last river, full of light: four puzzle pieces, the tree's last song, the way home.",
             objects(loops))


if __name__ == "__main__":
    main()
