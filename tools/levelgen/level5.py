"""Level five: "level5", the call from the murky water. A sunken drain behind three iron gates:
the yellow flower opens the yellow gate; past a black fish's pool and a run of sparking
currents the white fish waits in the wide basin and speaks; the pink flower there opens the
white gate and lights the last gate's first gear; beyond, a second black fish keeps its light on
the basin where the blue flower grows, and its gear opens the last gate to the waterfall and the
way out.

    python3 tools/levelgen/level5.py
"""

import os
import sys

sys.path.insert(0, os.path.dirname(__file__))
import river  # noqa: E402
import scene as sc  # noqa: E402

ROOT = os.path.join(os.path.dirname(__file__), "..", "..", "assets")

# Murky: the banks are silt and rust, the water a thick green-grey over a dark bed.
PALETTE = {
    "land": ("#1b211c", "#151a16", "#0e120f"),
    "moss": "#2c3a2a",
    "glow": "#8a9a5c",
    "bank": "#313a2a",
    "rim": "#a9b889",
    "tufts": ["#4a5a36", "#5b6a3c", "#3d4a30", "#6b7446"],
    "pebble": "#6a6656",
    "water": ("#2b4a44", "#223d39", "#1a302e"),
    "deep": "#0b1413",
}

FRAME = river.Frame(-12, -20, 134, 40)

# (colour, fish name, fish position, flower position, group)
FLOWERS = [("yellow", "#fish_yellow", (9, -1.5), (8.5, 10), 0),
           ("pink", "#fish_pink", (55, 3.5), (61, -12), 0),
           ("blue", "#fish_blue", (78.5, -0.5), (84, 12), 0)]
STONES = [(3, -4.2, 0.8, 20, "a"), (14, 2.2, 0.7, 140, "b"), (26.5, -4.5, 0.9, 70, "c"), (37.5, 4.6, 0.8, 10, "a"),
          (52, -5.5, 1.0, 200, "b"), (66, 5.2, 0.8, 60, "c"), (88.5, -5.2, 0.9, 110, "a"), (103, 3.6, 0.7, 30, "b")]
COLLECT = [("star", 1, -3.5, -4.5), ("piece", 1, 11.5, 11.5), ("star", 2, 32, -5.2), ("piece", 2, 46, -1.8),
           ("piece", 3, 58.5, -13), ("star", 3, 86.5, 12.5), ("piece", 4, 108, -2.5)]
SHOCKS = [(42.5, 2.3, 0.8), (46.5, -2.3, 0.8), (50.5, 2.3, 0.8)]
PATROLS = [("#shouhu1", 32, 3.0, 1.5), ("#shouhu2", 84, -3.2, 1.5)]
WHITE_FISH = (61, 4.5)
GATES = {"YellowGate": (19.5, 0, 1), "WhiteGate": (71, 0, 1), "LastGate": (96, 0, 2)}
EXIT = (110, 0)
WATERFALL = (106, 5.6)


def geometry():
    w = river.Water(seed=55, wobble=0.8)
    w.pool(0, 0, 6.4, stretch=1.15, angle=-10)
    w.channel([(4, 0, 3.0), (10, -0.6, 3.2), (16, 0, 2.8), (24, 0, 3.0)])
    w.channel([(5, 2, 2.2), (6.5, 6, 2.0), (8.5, 9, 2.6)]).pool(9.5, 10.5, 3.6, stretch=1.3, angle=15)
    w.pool(32, 0, 7.8, stretch=1.2)                                   # the first black fish's pool
    w.channel([(38, 0, 3.4), (44, 0.4, 3.4), (50, -0.2, 3.4), (54, 0, 3.4)])
    w.pool(60, 0, 8.6, stretch=1.15, angle=5)                          # the white fish's basin
    w.channel([(60, -6, 2.2), (60.5, -9, 2.0), (61, -11.5, 2.6)]).pool(60.5, -12.5, 3.4, stretch=1.3)
    w.channel([(66, 0, 3.0), (72, 0, 2.8), (76, 0, 3.0)])
    w.pool(84, 0, 7.8, stretch=1.2)                                    # the second black fish's pool
    w.channel([(83, 6, 2.2), (83.5, 9, 2.0), (84, 11.5, 2.6)]).pool(84.5, 12.5, 3.4, stretch=1.3)
    w.channel([(90, 0, 3.0), (96, 0, 2.8), (102, 0, 3.0)])
    w.pool(108, 0, 5.4, stretch=1.1)
    return w


def settled(field):
    global FLOWERS, STONES, COLLECT
    FLOWERS = field.settle_flowers(FLOWERS)
    STONES = field.settle_stones(STONES)
    COLLECT = field.settle_collectables(COLLECT)


def talk_hud():
    """The HUD with the talk panel, spoken by the white fish instead of the toad."""
    hud = sc.puzzle_hud(["ToadTalk"])
    for child in hud["children"]:
        if child["name"] != "ToadTalk":
            continue
        for comp in child["components"]:
            if comp["type"] == "TalkPuzzleController":
                comp.update({"puzzleController": "WhiteFishSpot", "isToad": False})
                comp.pop("giveSomething", None)
        for sub in child.get("children", []):
            if sub["name"] == "Portrait":
                sub["components"][0]["sprite"] = "sprites/fish/fish_small.svg"
                sub["components"][0]["color"] = [0.92, 0.97, 1, 1]
    return hud


def white_fish():
    """The white fish, tired at the side of the basin; the talk opens when the main fish comes by."""
    spot = sc.talk_spot("WhiteFishSpot", WHITE_FISH[0], WHITE_FISH[1], look="spot_toad")
    spot["children"] = [
        {"name": "Look", "transform": {"rotation": 200, "scale": 1.3},
         "components": [{"type": "SpriteRenderer", "sprite": "sprites/fish/fish_small.svg", "sortingOrder": 12,
                         "color": [0.92, 0.97, 1, 1]}]},
        {"name": "Glow", "transform": {"scale": 1.6},
         "components": [{"type": "SpriteRenderer", "sprite": "sprites/fish/fish_glow.svg", "sortingOrder": 11,
                         "color": [0.85, 1, 0.95, 0.45]}]}]
    return spot


def objects(loops):
    parts = ["LevelPart1:LevelPart", "LevelPart2:LevelPart", "LevelPart3:LevelPart", "LevelPart4:LevelPart"]
    objs = sc.core(level_num=5, save_level=4, save_part=0, parts=parts,
                   part_objects=["Extras/Part1", "Extras/Part2", "Extras/Part3", "Exit"],
                   music="audio/level_music_l5.json", camera_at=(-2, 0))
    objs[3] = talk_hud()
    objs.append(sc.bounds(-8, -18, 118, 18))
    # Each part's partner fish swims in only when its part begins, so no one chases a fish behind a shut gate.
    extras = [{"name": f"Part{i}", "active": False, "children": []} for i in (1, 2, 3)]
    objs.append({"name": "Extras", "children": extras})
    lights = [(x, y, 1.8) for x, y in [(0, 0), (10, 10), (32, 0), (46, 0), (60, 0), (60, -12), (84, 0), (84, 12),
                                         (108, 0)]]
    objs.append(sc.water(FRAME, "sprites/level5/water_l5.svg", lights, [(2, 0), (32, 0), (60, 0), (84, 0), (106, 0)],
                         tint=(0.55, 0.75, 0.6), mote_colour=(0.8, 0.9, 0.7)))
    objs.append(sc.banks(FRAME, "sprites/level5/land_l5.svg", loops))
    objs.append(sc.stones(STONES))
    objs.append(sc.ripples(shadow=(0.2, 0.33, 0.3)))
    objs.append(sc.main_fish(-2, 0, "#shouhu3"))
    objs.append(sc.guide_arrows())
    flowers = [f"Flowers/Flower_{name[6:]}/Flower" for _, name, _, _, _ in FLOWERS]
    gy = GATES["YellowGate"]
    objs.append(sc.part("LevelPart1", 5, 1, flowers[:1], actions=[
        sc.act("Freedom"), sc.act("DisableControl"), sc.act("MoveZoom", "#shouhu4", 3, 0),
        sc.act("SetSubtitle", "黄色的花能打开黄色的闸门"), sc.act("Delay", 3),
        sc.act("BackToMainFish"), sc.act("LookMainFish")]))
    objs.append(sc.part("LevelPart2", 5, 2, flowers[1:2], puzzles=["WhiteFishSpot"], actions=[
        sc.act("Freedom"), sc.act("DisableControl"), sc.act("MoveZoom", "#shouhu4", 3, 0),
        sc.act("Invoke", "Level5OpenYellow"), sc.act("Delay", 2.5), sc.act("MoveZoom", "#shouhu1", 3, 0),
        sc.act("SetSubtitle", "别让黑鱼的光照到你"), sc.act("Delay", 2.5), sc.act("MoveZoom", "#shouhu5", 3, 0),
        sc.act("Invoke", "Level5LookWhite"), sc.act("SetSubtitle", "有谁在污水深处呼唤"), sc.act("Delay", 3),
        sc.act("BackToMainFish"), sc.act("LookMainFish")]))
    objs.append(sc.part("LevelPart3", 5, 3, flowers[2:], actions=[
        sc.act("Freedom"), sc.act("DisableControl"), sc.act("MoveZoom", "#shouhu7", 3, 0),
        sc.act("Invoke", "Level5OpenGroup1"), sc.act("SetSubtitle", "每开一朵花，最后的闸门就亮起一个齿轮"),
        sc.act("Delay", 3), sc.act("MoveZoom", "#shouhu6", 3, 0), sc.act("Invoke", "Level5OpenWhiteGate"),
        sc.act("Delay", 2.5), sc.act("BackToMainFish"), sc.act("LookMainFish")]))
    objs.append(sc.part("LevelPart4", 5, 4, actions=[
        sc.act("Freedom"), sc.act("DisableControl"), sc.act("MoveZoom", "#shouhu7", 3, 0),
        sc.act("Invoke", "Level5OpenGroup2"), sc.act("Delay", 1.5), sc.act("Invoke", "Level5OpenLastGate"),
        sc.act("SetSubtitle", "找到出口"), sc.act("Delay", 3), sc.act("BackToMainFish"), sc.act("LookMainFish")]))

    for name, (x, y, gears) in GATES.items():
        objs.append(sc.iron_gate(name, x, y, gears))
    objs.append(sc.game_events())
    objs += sc.black_fish("#blackfish", PATROLS[0][1], PATROLS[0][2] + 1.5, PATROLS[0][0], rotation=180)
    # The second black fish sleeps dark until the main fish comes through the white gate.
    dark = sc.black_fish("#blackfish2", PATROLS[1][1], PATROLS[1][2] - 1.5, PATROLS[1][0], rotation=0)
    dark[0]["overrides"].append({"path": "2DLight", "active": False})
    objs += dark
    # Woken by the call from the last pool: it comes up behind the gates the fish has left.
    objs.append({"name": "Sleepers", "children": sc.black_fish("#blackfish3", 60, -4, "#shouhu5", active=False,
                                                                parent="/Sleepers")})
    for name, x, y, r in PATROLS:
        objs.append(sc.marker(name, x, y, r))
    objs.append(sc.marker("#shouhu3", -2, 0, 2))
    objs.append(sc.marker("#shouhu4", gy[0], gy[1], 2))
    objs.append(sc.marker("#shouhu5", WHITE_FISH[0], WHITE_FISH[1] - 3, 2))
    objs.append(sc.marker("#shouhu6", GATES["WhiteGate"][0], 0, 2))
    objs.append(sc.marker("#shouhu7", GATES["LastGate"][0], 0, 2))
    objs.append(white_fish())
    objs.append({"name": "Shocks", "children": [sc.shock_area(f"Shock{i}", x, y, r, colour=(0.85, 1, 0.7))
                                                for i, (x, y, r) in enumerate(SHOCKS)]})
    # Through the white gate the second black fish opens its eye and the first one, left behind,
    # closes its own; past the last gate the call wakes the sleeper in the basin behind.
    objs.append({"name": "LightArea", "transform": {"position": [74, 0, 0]},
                 "components": [{"type": "BoxCollider2D", "isTrigger": True, "size": [1, 5]},
                                {"type": "Level5Trigger2Controller", "blackfishes2Open": ["#blackfish2"],
                                 "blackfishes2Close": ["#blackfish"]}]})
    objs.append({"name": "WakeArea", "transform": {"position": [100, 0, 0]},
                 "components": [{"type": "BoxCollider2D", "isTrigger": True, "size": [1, 6]},
                                {"type": "Level5TriggerController", "blackfishes": ["Sleepers/#blackfish3",
                                                                                    "Sleepers/#blackfish3Shadow"]}]})
    objs.append(sc.waterfall("Waterfall", WATERFALL[0], WATERFALL[1], push=1.5))
    fl, fish = [], []
    for colour, name, (fx, fy), (gx, gy2), group in FLOWERS:
        key = name[6:]
        fl.append(sc.flower(colour, gx, gy2, group, name=f"Flower_{key}", fish_name=name))
        holder = sc.small_fish(colour, fx, fy, rotation=len(fish) * 90, holder=f"SmallFish_{key}", fish_name=name)
        holder["children"][1]["overrides"][0]["fields"]["fish"] = f"/Extras/Part{len(fish) + 1}/SmallFish_{key}/{name}"
        extras[len(fish)]["children"].append(holder)
        fish.append(holder)
    objs.append({"name": "Flowers", "children": fl})
    objs.append({"name": "Collectables", "children": [sc.collectable(*c) for c in COLLECT]})
    objs.append(sc.exit_area(EXIT[0], EXIT[1], "level6_DAQ", save=True))
    objs.append(sc.water_trail(46, 0))
    return objs


def main():
    field = geometry()
    settled(field)
    loops = field.outlines(FRAME.x0, FRAME.y0, FRAME.x0 + FRAME.width, FRAME.y0 + FRAME.height)
    os.makedirs(os.path.join(ROOT, "sprites", "level5"), exist_ok=True)
    with open(os.path.join(ROOT, "sprites", "level5", "land_l5.svg"), "w") as f:
        f.write(river.land_svg(FRAME, field, loops, PALETTE, seed=5))
    pools = [(0, 0, 5), (9.5, 10.5, 3), (32, 0, 6), (60, 0, 7), (60.5, -12.5, 3), (84, 0, 6), (84.5, 12.5, 3),
             (108, 0, 4)]
    with open(os.path.join(ROOT, "sprites", "level5", "water_l5.svg"), "w") as f:
        f.write(river.water_svg(FRAME, PALETTE, pools))
    sc.write(os.path.join(ROOT, "scenes", "level5.json"),
             "Level 5: the call from the murky water, three iron gates, two black fish and the white fish's talk.",
             objects(loops))


if __name__ == "__main__":
    main()
