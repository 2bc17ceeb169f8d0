"""Building blocks of a level scene, as the scene loader reads them (assets/scenes/*.json).

Each function returns plain dicts; a level script lists the objects its scene holds and
writes the file. The objects the level runner, the camera and the HUD look up by name
("GamePlay", "GameDataManager", "CameraDragger", "BGM", "MainJoystick", "#shouhuN", ...)
come from here, so every level spells them the same way.
"""

import json

# The partner fish colours: the fish, its glow, and the flower's bud and petals follow it.
COLOURS = {
    "red": (1, 0.34, 0.3),
    "yellow": (1, 0.84, 0.24),
    "blue": (0.42, 0.66, 1),
    "green": (0.42, 0.95, 0.55),
    "pink": (1, 0.56, 0.78),
    "violet": (0.72, 0.5, 1),
    "cyan": (0.3, 0.95, 0.92),
}


def r3(v):
    return [round(c, 3) for c in v]


def core(level_num, save_level, save_part, parts, part_objects, music, volume=0.55, first_part=True,
         show_story=True, camera_at=(0, 0)):
    """The runner, the save manager, the camera, the HUD, the stick, the dragger and the music."""
    return [
        {"name": "GamePlay", "components": [{"type": "GamePlay", "levelParts": parts, "levelPartObject": part_objects,
                                              "levelNum": level_num, "showStory": show_story,
                                              "cameraDrager": "CameraDragger"}]},
        {"name": "GameDataManager", "components": [{"type": "GameDataManager", "isFirstPart": first_part,
                                                     "levelNumber": save_level, "partNumber": save_part}]},
        {"prefab": "prefabs/level/main_camera.json", "transform": {"position": [camera_at[0], camera_at[1], -10]}},
        {"prefab": "prefabs/level/hud.json"},
        {"name": "MainJoystick", "components": [{"type": "OnScreenJoystick", "enable": True}]},
        {"name": "CameraDragger", "transform": {"position": [camera_at[0], camera_at[1], 0]},
         "components": [{"type": "CamDragerController"}]},
        {"name": "BGM", "components": [{"type": "AudioSource", "clip": music, "loop": True, "playOnAwake": True,
                                         "volume": volume}]},
    ]


def bounds(x0, y0, x1, y1):
    return {"name": "Bounds", "transform": {"position": [round((x0 + x1) / 2, 3), round((y0 + y1) / 2, 3), 0]},
            "components": [{"type": "BoxCollider2D", "isTrigger": True, "size": [round(x1 - x0, 3), round(y1 - y0, 3)]}]}


def water(frame, bed_sprite, lights, motes, tint=(0.55, 0.95, 0.9), mote_colour=(0.75, 0.95, 1)):
    """The bed picture, drifting light patches, floating motes and a grid of caustics over the frame."""
    children = [{"name": "Bed", "transform": {"position": [frame.x0, frame.y0, 20]},
                 "components": [{"type": "SpriteRenderer", "sprite": bed_sprite, "sortingOrder": 0}]}]
    for i, (x, y, s) in enumerate(lights):
        children.append({"name": f"Light{i}", "transform": {"position": [x, y, 15]},
                         "components": [{"type": "Animator",
                                         "controller": f"anim/level/drift_{'ab'[i % 2]}.controller.json"}],
                         "children": [{"name": "Patch", "transform": {"scale": s},
                                       "components": [{"type": "SpriteRenderer",
                                                       "sprite": "sprites/level/light_patch.svg",
                                                       "sortingOrder": 1, "color": [1, 1, 1, 1]}]}]})
    for i, (x, y) in enumerate(motes):
        children.append({"name": f"Motes{i}", "transform": {"position": [x, y, 2]},
                         "components": [{"type": "ParticleSystem", "sprite": "sprites/level/mote.svg",
                                         "startLifetime": 7, "startSpeed": 0.12, "startSize": 0.07,
                                         "startColor": list(mote_colour) + [0.55],
                                         "colorOverLifetimeStart": [1, 1, 1, 1],
                                         "colorOverLifetimeEnd": [1, 1, 1, 0], "sizeOverLifetimeEnd": 1.6,
                                         "emissionRate": 2.5, "maxParticles": 120, "shape": "Circle",
                                         "shapeRadius": 5, "prewarm": True, "sortingOrder": 1}]})
    k = 0
    cols = max(1, int(frame.width / 14.2) + 1)
    for c in range(cols):
        for r in range(4):
            x = round(frame.x0 + 7 + c * 14.22, 2)
            y = round(frame.y0 + 4 + r * 8 * frame.height / 32, 2)
            ab = "ab"[(c + r) % 2]
            children.append({"name": f"Caustics{k}", "transform": {"position": [x, y, 14]},
                             "components": [{"type": "Animator",
                                             "controller": f"anim/level/caustic_drift_{ab}.controller.json"}],
                             "children": [{"name": "Patch", "components": [
                                 {"type": "SpriteRenderer", "sprite": f"sprites/water/caustics_{ab}.svg",
                                  "sortingOrder": 1, "color": list(tint) + [0.22]}], "transform": {"scale": 0.75}}]})
            k += 1
    return {"name": "Water", "children": children}


def banks(frame, land_sprite, loops):
    """The land picture and a closed shore collider along each drawn bank line."""
    children = [{"name": "Land", "transform": {"position": [frame.x0, frame.y0, -1]},
                 "components": [{"type": "SpriteRenderer", "sprite": land_sprite, "sortingOrder": 0}]}]
    for i, loop in enumerate(loops):
        points = [list(p) for p in loop] + [list(loop[0])]
        children.append({"name": f"Shore{i}", "components": [{"type": "EdgeCollider2D", "points": points}]})
    return {"name": "Banks", "children": children}


def stones(items):
    out = []
    for i, (x, y, scale, rot, kind) in enumerate(items):
        out.append({"prefab": "prefabs/level/stone.json", "name": f"Stone{i}",
                    "transform": {"position": [x, y, -0.8], "scale": scale, "rotation": rot},
                    "overrides": [{"type": "SpriteRenderer", "fields": {"sprite": f"sprites/level/stone_{kind}.svg"}}]})
    return {"name": "Stones", "children": out}


def ripples(shadow=(0.19, 0.5, 0.77)):
    return {"name": "Ripples", "components": [
        {"type": "RippleController", "ripplePrefab": "prefabs/level/ripple.json", "shadowColor": list(shadow) + [1],
         "rippleSound": ["audio/level_ripple.json"]},
        {"type": "AudioSource", "playOnAwake": False, "volume": 0.18}]}


def main_fish(x, y, patrol_point):
    return {"prefab": "prefabs/level/fish_main.json", "transform": {"position": [x, y, 0]},
            "overrides": [{"path": "#fish_zhuyu", "type": "FishController", "fields": {"destPoint": "/" + patrol_point}}]}


def marker(name, x, y, radius=3):
    return {"name": name, "transform": {"position": [x, y, 0]},
            "components": [{"type": "ShouhuProperties", "radius": radius}]}


def point(name, x, y):
    return {"name": name, "transform": {"position": [x, y, 0]}}


def flower(colour, x, y, group=0, scale=1.0, name=None, fish_name=None):
    r, g, b = COLOURS[colour]
    bud = (0.55 + 0.25 * r, 0.45 + 0.25 * g, 0.45 + 0.25 * b)
    inner = (r + (1 - r) * 0.4, g + (1 - g) * 0.4, b + (1 - b) * 0.4)
    return {"prefab": "prefabs/level/flower.json", "name": name or f"Flower_{colour}",
            "transform": {"position": [x, y, 0.5], "scale": scale},
            "overrides": [
                {"path": "Flower", "type": "FlowerController",
                 "fields": {"smallFishName": fish_name or f"#fish_{colour}", "flowerGroupNum": group}},
                {"path": "Flower/Bud", "type": "SpriteRenderer", "fields": {"color": r3(bud) + [1]}},
                {"path": "Flower/Petals/Outer", "type": "SpriteRenderer", "fields": {"color": [r, g, b, 1]}},
                {"path": "Flower/Petals/Inner", "type": "SpriteRenderer", "fields": {"color": r3(inner) + [1]}},
                {"path": "flowerWhiteLight", "type": "SpriteRenderer", "fields": {"color": r3(inner) + [0.25]}}]}


def small_fish(colour, x, y, rotation=0, holder=None, fish_name=None):
    r, g, b = COLOURS[colour]
    holder = holder or f"SmallFish_{colour}"
    fish_name = fish_name or f"#fish_{colour}"
    return {"name": holder, "transform": {"position": [x, y, 0]}, "children": [
        {"prefab": "prefabs/level/fish_small.json", "name": fish_name,
         "transform": {"position": [0, 0, 0], "rotation": rotation},
         "overrides": [{"type": "SpriteRenderer", "fields": {"color": [r, g, b, 1]}},
                       {"path": "Glow", "type": "SpriteRenderer", "fields": {"color": [r, g, b, 0.5]}}]},
        {"prefab": "prefabs/level/fish_small_shadow.json", "name": "Shadow", "transform": {"position": [0.5, -0.5, 0.1]},
         "overrides": [{"type": "ShadowFollow", "fields": {"fish": f"/{holder}/{fish_name}"}}]}]}


def part(name, level, number, flowers=(), kind="LevelPart", actions=(), active=False, puzzles=(), triggers=(),
         extra=None):
    comp = {"type": kind, "levelNumber": level, "partNumber": number}
    if flowers:
        comp["flowers"] = list(flowers)
    if puzzles:
        comp["puzzles"] = list(puzzles)
    if triggers:
        comp["triggers"] = list(triggers)
    if actions:
        comp["cameraAction"] = list(actions)
    if extra:
        comp.update(extra)
    return {"name": name, "components": [comp, {"type": "AudioSource", "playOnAwake": False}], "active": active}


def act(kind, *params):
    a = {"actionType": kind}
    if params:
        a["parameters"] = [str(p) for p in params]
    return a


def tour(marker_name, subtitle=None, hold=2):
    """The usual opening: out to a marker, an optional line, back to the fish."""
    steps = [act("Freedom"), act("DisableControl"), act("MoveZoom", marker_name, 3, 0)]
    if subtitle:
        steps.append(act("SetSubtitle", subtitle))
    steps += [act("Delay", hold), act("BackToMainFish"), act("LookMainFish")]
    return steps


def exit_area(x, y, next_scene, save=True, active=False):
    return {"prefab": "prefabs/level/exit.json", "name": "Exit", "transform": {"position": [x, y, 0.2]},
            "overrides": [{"type": "LevelPassController", "fields": {"nextSceneName": next_scene,
                                                                     "saveLevelData": save}}],
            "active": active}


def write(path, comment, objects):
    with open(path, "w", encoding="utf-8") as f:
        f.write(json.dumps({"comment": comment, "objects": objects}, ensure_ascii=False, indent=1) + "\n")


def collectable(kind, ident, x, y):
    """A star (kind "star") or a puzzle piece ("piece"), numbered within its level."""
    prefab = "prefabs/level/star.json" if kind == "star" else "prefabs/level/puzzle_piece.json"
    name = ("Star" if kind == "star" else "Piece") + str(ident)
    return {"prefab": prefab, "name": name, "transform": {"position": [x, y, -0.5]},
            "overrides": [{"type": "StarAndPuzzle",
                           "fields": {"id": ident, "type": "ctStar" if kind == "star" else "ctPuzzle"}}]}


def guide_arrows():
    return {"prefab": "prefabs/level/guide_arrow.json"}


def water_trail(x, y, delay=2):
    return {"name": "WaterTrailer", "transform": {"position": [x, y, 1.5]},
            "components": [{"type": "WaterTrailController", "trailPrefab": "prefabs/level/water_trail.json",
                            "trailDelay": delay}]}


def game_events():
    """The scene's open-gate hub: the level scripts open every listening gate through it."""
    return {"name": "GameEvents", "components": [{"type": "GameEvents"}]}


def black_fish(name, x, y, post, route=(), rotation=0, active=True, parent=""):
    """A black fish circling `post` (a "#shouhuN" marker), or patrolling the markers of `route`,
    with its shadow."""
    fields = {"destPoint": "/" + post}
    if route:
        fields["destinationArray"] = ["/" + r for r in route]
    return [{"prefab": "prefabs/mech/black_fish.json", "name": name, "active": active,
             "transform": {"position": [x, y, 0], "rotation": rotation},
             "overrides": [{"type": "BlackFishController", "fields": fields}]},
            {"prefab": "prefabs/mech/black_fish_shadow.json", "name": name + "Shadow", "active": active,
             "transform": {"position": [x, y, 0.1]},
             "overrides": [{"type": "ShadowFollow", "fields": {"fish": f"{parent}/{name}/Body"}}]}]


def glow_gate(name, x, y, height, tint=(0.6, 1, 0.9)):
    """A dissolving gate across the river: it burns away when the gate event reaches it."""
    post = round(height / 4, 3)
    scale = [0.6, round(0.75 * height / 9.6, 3)]
    return {"name": name, "transform": {"position": [x, y, 0]},
            "components": [{"type": "OpenGateController", "gate": f"{name}/Top", "gate2": f"{name}/Bottom",
                            "sfx0": f"{name}/Start:AudioSource", "sfx": f"{name}/Done:AudioSource",
                            "gateCollider": f"{name}/Blocker", "openParticle": f"{name}/Embers:ParticleSystem",
                            "particleOpen": f"{name}/Motes:ParticleSystem"}],
            "children": [
                {"name": "Top", "transform": {"position": [0, post, 0], "scale": scale},
                 "components": [{"type": "SpriteRenderer", "sprite": "sprites/mech/glow_gate.svg", "sortingOrder": 40,
                                 "materialProperties": {"_FX": 1, "_HDR": 1.5, "_ColorHDR": list(tint) + [1]}}]},
                {"name": "Bottom", "transform": {"position": [0, -post, 0], "scale": scale},
                 "components": [{"type": "SpriteRenderer", "sprite": "sprites/mech/glow_gate.svg", "sortingOrder": 40,
                                 "flipY": True}]},
                {"name": "Blocker", "components": [{"type": "BoxCollider2D", "size": [0.9, height]}]},
                {"name": "Start", "components": [{"type": "AudioSource", "clip": "audio/gate_dissolve.json",
                                                  "playOnAwake": False, "spatialBlend": 0.5, "maxDistance": 30}]},
                {"name": "Done", "components": [{"type": "AudioSource", "clip": "audio/gate_open_done.json",
                                                 "playOnAwake": False, "spatialBlend": 0.5, "maxDistance": 30}]},
                {"name": "Embers", "components": [{"type": "ParticleSystem", "sprite": "sprites/level/mote.svg",
                                                   "playOnAwake": False, "looping": False, "duration": 2.5,
                                                   "startLifetime": 2, "startSpeed": 1.2, "startSize": 0.12,
                                                   "startColor": [1, 0.8, 0.4, 1], "colorOverLifetimeEnd": [1, 0.3, 0, 0],
                                                   "emissionRate": 60, "maxParticles": 200, "shape": "Circle",
                                                   "shapeRadius": height / 2.4, "gravityModifier": -0.05,
                                                   "sortingOrder": 45}]},
                {"name": "Motes", "components": [{"type": "ParticleSystem", "sprite": "sprites/level/mote.svg",
                                                  "playOnAwake": False, "looping": False, "duration": 1,
                                                  "startLifetime": 3, "startSpeed": 0.4, "startSize": 0.25,
                                                  "startColor": list(tint) + [0.8],
                                                  "colorOverLifetimeEnd": [0.6, 1, 1, 0],
                                                  "bursts": [{"time": 0, "count": 50}], "emissionRate": 0,
                                                  "maxParticles": 80, "shape": "Circle", "shapeRadius": height / 2.3,
                                                  "sortingOrder": 44}]}]}


def puzzle_hud(panels, extra=()):
    """The HUD with the puzzle panels this scene opens: each panel ("TreePuzzle",
    "WaterPipePuzzle", "PairPuzzle", and "ToadTalk" beside the wrapper) is taken from the puzzle
    showcase, which holds the one tuned copy of every panel."""
    import copy
    import os
    here = os.path.dirname(__file__)
    with open(os.path.join(here, "..", "..", "assets", "scenes", "puzzle_showcase.json"), encoding="utf-8") as f:
        show = json.load(f)
    hud = next(o for o in show["objects"] if o.get("prefab") == "prefabs/level/hud.json")
    wrapper = copy.deepcopy(next(c for c in hud["children"] if c["name"] == "PuzzleWrapper"))
    wrapper["children"] = [c for c in wrapper["children"] if c["name"] in panels]
    children = [wrapper] + [copy.deepcopy(c) for c in hud["children"] if c["name"] in panels and c is not wrapper]
    return {"prefab": "prefabs/level/hud.json", "children": children + list(extra)}


def puzzle_spot(name, x, y, panel, kind, obstacle=None, look="spot_tree"):
    comp = {"type": "PuzzleController", "puzzleObject": f"Canvas/PuzzleWrapper/{panel}" if panel != "ToadTalk"
            else "Canvas/ToadTalk", "openTouchButton": "prefabs/level/open_prompt.json", "puzzleType": kind}
    if obstacle:
        comp["zhangai_shuzhi"] = obstacle
    return {"name": name, "transform": {"position": [x, y, 0.5]}, "components": [comp],
            "children": [{"name": "Look", "components": [{"type": "SpriteRenderer",
                                                           "sprite": f"sprites/puzzles/{look}.svg",
                                                           "sortingOrder": 12}]}]}


def root_wall(name, x, y, height):
    """Roots across the river that the tree draws back once its song is sung."""
    return {"name": name, "transform": {"position": [x, y, 0]},
            "components": [{"type": "BoxCollider2D", "size": [0.6, height]}],
            "children": [{"name": "Look", "transform": {"scale": [1, round(height / 11, 3)]},
                          "components": [{"type": "SpriteRenderer", "sprite": "sprites/puzzles/barrier_roots.svg",
                                          "sortingOrder": 40}]}]}


def iron_gate(name, x, y, gears=1, gear_colours=((0.95, 0.8, 0.3), (0.85, 0.95, 1), (0.4, 0.9, 0.7))):
    """An iron gate with up to three gears beside it; each lit gear is one flower group woken,
    and the gate rolls up when the level script opens it."""
    comp = {"type": "OpenIronGateController", "gateAnim": f"{name}:Animator", "gateCollider": f"{name}/Blocker"}
    ys = [2.6, 0, -2.6][:gears] if gears > 1 else [0]
    children = [{"name": "Bars", "children": [
        {"name": "Upper", "transform": {"position": [0, 2.4, 0], "scale": [1, 0.8]},
         "components": [{"type": "SpriteRenderer", "sprite": "sprites/mech/iron_gate.svg", "sortingOrder": 40}]},
        {"name": "Lower", "transform": {"position": [0, -2.4, 0], "scale": [1, 0.8]},
         "components": [{"type": "SpriteRenderer", "sprite": "sprites/mech/iron_gate.svg", "sortingOrder": 40,
                         "flipY": True}]}]}]
    for i, gy in enumerate(ys):
        comp[f"gear{i + 1}"] = f"{name}/Gear{i + 1}"
        comp[f"gear{i + 1}Color"] = list(gear_colours[i]) + [1]
        children.append({"name": f"Gear{i + 1}", "transform": {"position": [-1.2, gy, -0.1], "scale": 0.75},
                         "components": [{"type": "SpriteRenderer", "sprite": "sprites/mech/gear.svg",
                                         "sortingOrder": 43}]})
    children.append({"name": "GearSound", "components": [{"type": "AudioSource", "clip": "audio/gear_light.json",
                                                          "playOnAwake": False, "spatialBlend": 0.5,
                                                          "maxDistance": 30}]})
    children.append({"name": "Blocker", "components": [{"type": "BoxCollider2D", "size": [0.9, 9.6]}]})
    return {"name": name, "transform": {"position": [x, y, 0]},
            "components": [{"type": "Animator", "controller": "anim/mech/iron_gate.controller.json"},
                           {"type": "AudioSource", "clip": "audio/iron_gate.json", "playOnAwake": False,
                            "spatialBlend": 0.5, "maxDistance": 30}, comp],
            "children": children}


def shock_area(name, x, y, radius=1.1, colour=(0.8, 0.9, 1)):
    """A drifting knot of current that stuns the fish that touches it."""
    return {"name": name, "transform": {"position": [x, y, 0]},
            "components": [{"type": "CircleCollider2D", "isTrigger": True, "radius": radius},
                           {"type": "EnemyController"},
                           {"type": "AudioSource", "clip": "audio/shock_zap.json", "playOnAwake": False,
                            "spatialBlend": 0.5, "maxDistance": 25}],
            "children": [
                {"name": "Glow", "transform": {"scale": round(0.8 * radius / 1.1, 3)},
                 "components": [{"type": "SpriteRenderer", "sprite": "sprites/mech/shock_area.svg", "sortingOrder": 42,
                                 "color": list(colour) + [0.9]}, {"type": "Spin", "degreesPerSecond": 35}]},
                {"name": "Sparks", "components": [{"type": "ParticleSystem", "sprite": "sprites/level/mote.svg",
                                                   "startLifetime": 0.5, "startSpeed": 2.5, "startSize": 0.08,
                                                   "startColor": list(colour) + [1],
                                                   "colorOverLifetimeEnd": [0.4, 0.5, 1, 0], "emissionRate": 25,
                                                   "shape": "Circle", "shapeRadius": 0.3, "sortingOrder": 43}]}]}


def waterfall(name, x, y, push=2):
    """Water falling in over the bank, tinted by the level's colour, pushing what swims under it."""
    return {"name": name, "transform": {"position": [x, y, 0]},
            "components": [{"type": "SpriteRenderer", "sprite": "sprites/mech/waterfall.svg", "sortingOrder": 45,
                            "color": [1, 1, 1, 0.85]}, {"type": "WaterfallColorInit"}],
            "children": [
                {"name": "Foam", "transform": {"position": [0, -2.6, 0]},
                 "components": [{"type": "ParticleSystem", "sprite": "sprites/level/mote.svg", "startLifetime": 1.2,
                                 "startSpeed": 0.8, "startSize": 0.3, "startColor": [1, 1, 1, 0.5],
                                 "colorOverLifetimeEnd": [1, 1, 1, 0], "emissionRate": 20, "shape": "Circle",
                                 "shapeRadius": 0.9, "sortingOrder": 46}]},
                {"name": "Push", "transform": {"position": [0, -1.5, 0]},
                 "components": [{"type": "BoxCollider2D", "isTrigger": True, "size": [2.2, 4]},
                                {"type": "AreaEffector2D", "forceAngle": -90, "useGlobalAngle": True,
                                 "forceMagnitude": push}]}]}


def talk_spot(name, x, y, panel="ToadTalk", look="spot_toad"):
    """Where a talk opens: the frame of the toad's kind, which counts the talk and gives control
    back when it is over, whoever speaks."""
    return puzzle_spot(name, x, y, panel, "toadPuzzle", look=look)
