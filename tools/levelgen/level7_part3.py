"""Level seven, third scene: "level7_part3", the chase. Past the second gate the river opens into
the black water upstream. Black fish pour in from every side; each catch leaves the white fish
weaker, and the fifth one closes the dark over it (the chase is meant to be lost: the level goes
on in "Level7_part4"). Far upstream the black water ends in fog at the edge of the world.

    python3 tools/levelgen/level7_part3.py
"""

import os
import sys

sys.path.insert(0, os.path.dirname(__file__))
import late_kit as kit  # noqa: E402
import river  # noqa: E402
import scene as sc  # noqa: E402

ROOT = kit.ROOT

# The black water: ash banks, a water of ink and slate with a cold teal light far down.
PALETTE = {
    "land": ("#0d0f11", "#0a0c0d", "#060708"),
    "moss": "#1a2226",
    "glow": "#4f6a70",
    "bank": "#1c2326",
    "rim": "#7d9297",
    "tufts": ["#243034", "#2c393c", "#1e282b", "#34423f"],
    "pebble": "#3e4547",
    "water": ("#34505a", "#2a444e", "#1f3540"),
    "deep": "#030708",
}

FRAME = river.Frame(-14, -26, 96, 52)
BOUNDS = (-9, -18, 68, 18)   # upstream and along the lake the water goes on past the world's edge
LAKE = (56, 0)
STONES = [(10, 5.2, 0.9, 30, "a"), (18, -5.8, 1.0, 110, "c"), (30, 6.5, 0.8, 60, "b"), (38, -7.5, 1.1, 160, "a"),
          (46, 3.0, 0.9, 20, "c"), (52, -11, 1.0, 80, "b"), (60, 9.5, 1.2, 140, "a"), (64, -4, 0.9, 200, "c")]


def geometry():
    w = river.Water(seed=73, wobble=0.9)
    w.pool(0, 0, 8.5, stretch=1.1, angle=5)
    w.channel([(5, 0, 7.5), (14, 1, 8.0), (24, -0.5, 8.5), (34, 0, 10)])
    w.pool(LAKE[0], LAKE[1], 21, stretch=1.3)
    return w


# Parts are numbered apart from a first part's 1: a first part closes the (here absent) title card
# and hands control back at once, which would let the fish swim off in the middle of the opening tour.
def objects(loops):
    objs = sc.core(level_num=7, save_level=6, save_part=2, parts=["LevelPart1:LevelPart"],
                   part_objects=["Extras/Part1"], music="audio/level_music_l7_chase.json", volume=0.6,
                   first_part=False, show_story=False, camera_at=(-2, 0))
    objs.append(sc.bounds(*BOUNDS))
    objs.append({"name": "Extras", "children": [{"name": "Part1", "active": False}]})
    lights = [(x, y, 1.6) for x, y in [(0, 0), (14, 2), (28, -3), (44, 4), (58, -6)]]
    objs.append(sc.water(FRAME, "sprites/level7/water_l7p3.svg", lights, [(4, 0), (24, 0), (44, 0), (60, 0)],
                         tint=(0.35, 0.55, 0.6), mote_colour=(0.55, 0.7, 0.75)))
    objs.append(sc.banks(FRAME, "sprites/level7/land_l7p3.svg", loops))
    objs.append(sc.stones(STONES))
    objs.append(sc.ripples(shadow=(0.12, 0.16, 0.18)))
    objs.append(sc.main_fish(-2, 0, "#shouhu1"))
    objs.append(sc.guide_arrows())
    # The opening looks up the black water to the fog, then the chase begins.
    objs.append(sc.part("LevelPart1", 703, 31, actions=[
        sc.act("Freedom"), sc.act("DisableControl"), sc.act("MoveZoom", "#shouhu2", 3, 0),
        sc.act("SetSubtitle", "上游的黑水里，有什么在游动"), sc.act("Delay", 2.5),
        sc.act("BackToMainFish"), sc.act("LookMainFish")]))
    objs.append({"name": "BlackGenerator", "components": [
        {"type": "BlackGeneratorController", "blackFish": "prefabs/mech/black_chaser.json",
         "blackFishShadow": "prefabs/mech/black_fish_shadow.json"},
        {"type": "ChaseStoryController"}]})
    objs.append(sc.marker("#shouhu1", -2, 0, 2))
    objs.append(sc.marker("#shouhu2", 60, 2, 3))
    # The edge of the world: the fog thickens over the last units inside the bounds and beyond.
    x0, y0, x1, y1 = BOUNDS
    edge = "sprites/level7/edge_fog.svg"
    objs.append({"name": "WorldEdge", "children": [
        kit.fog("FogUpstream", edge, x1 - 5, 0, 60, 9),
        kit.fog("FogNorth", edge, 53, y1 - 4, 40, 8, rotation=90),
        kit.fog("FogSouth", edge, 53, y0 + 4, 40, 8, rotation=-90)]})
    # The current runs down against the fish; dark water turns over in the lake.
    objs.append(kit.streaks("Current", "sprites/level7/streak_left.svg",
                            [(8, 3), (16, -3), (26, 2), (36, -4), (46, 3), (56, -2)], 90))
    # What moves in the black water: shapes of black fish far off, seen in the opening look. The
    # first two swim through that look's picture, between its black strips, clear of its line.
    objs.append(kit.lurkers([(57, 3.2, 1.3, "a", True), (63, 1.2, 1.1, "b", True), (54, 8, 0.9, "b", False),
                             (64, 9, 1.0, "a", True), (50, -7, 1.2, "a", False), (38, 4, 0.9, "b", True),
                             (24, -4, 0.8, "a", False)]))
    objs.append(kit.ink([(10, 0, 5), (30, 0, 7), (48, 6, 9), (50, -8, 9), (62, 0, 8)]))
    objs.append(kit.glows("sprites/level7/glow_cold.svg", [(-1, 0, 1.1, 0.5), (22, 3, 0.9, 0.3), (44, -3, 1.2, 0.25)]))
    return objs


def main():
    field = geometry()
    global STONES
    STONES = field.settle_stones(STONES)
    loops = field.outlines(FRAME.x0, FRAME.y0, FRAME.x0 + FRAME.width, FRAME.y0 + FRAME.height)
    kit.write_sprite("level7", "land_l7p3.svg", river.land_svg(FRAME, field, loops, PALETTE, seed=73))
    pools = [(0, 0, 6), (24, 0, 7), (LAKE[0], LAKE[1], 18)]
    kit.write_sprite("level7", "water_l7p3.svg", river.water_svg(FRAME, PALETTE, pools))
    kit.write_sprite("level7", "edge_fog.svg", kit.fog_svg())
    kit.write_sprite("level7", "streak_left.svg", kit.streak_svg())
    kit.write_sprite("level7", "glow_cold.svg", kit.glow_svg("#9fd6e0"))
    sc.write(os.path.join(ROOT, "scenes", "level7_part3.json"),
             "Level 7, scene 3: the chase in the black water, the world's edge, and the dark that falls.",
             objects(loops))


if __name__ == "__main__":
    main()
