"""Pieces shared by the late scenes (level seven's chase and spring, level nine): the fog at the
world's edge, a soft glow of light over the water, and the toad's gift.

The fog is drawn over the fish, so a fish that swims into the edge of the world fades into it.
"""

import os

import scene as sc

ROOT = os.path.join(os.path.dirname(__file__), "..", "..", "assets")


def fog_svg(colour="#020405"):
    """A band of darkness, clear on its left edge and black on its right (one unit is 32 px)."""
    return ('<svg xmlns="http://www.w3.org/2000/svg" width="256" height="256" viewBox="0 0 256 256" '
            'data-ppu="32" data-pivot="0 0.5">\n<defs>\n'
            '<linearGradient id="f" x1="0%" y1="0%" x2="100%" y2="0%">'
            f'<stop offset="0" stop-color="{colour}" stop-opacity="0"/>'
            f'<stop offset="0.3" stop-color="{colour}" stop-opacity="0.5"/>'
            f'<stop offset="0.6" stop-color="{colour}" stop-opacity="0.88"/>'
            f'<stop offset="1" stop-color="{colour}" stop-opacity="0.97"/></linearGradient>\n'
            '</defs>\n<rect x="0" y="0" width="256" height="256" fill="url(#f)"/>\n</svg>\n')


def glow_svg(colour):
    """A round soft light (radius 4 units) for the luminous water."""
    return ('<svg xmlns="http://www.w3.org/2000/svg" width="256" height="256" viewBox="0 0 256 256" '
            'data-ppu="32">\n<defs>\n<radialGradient id="g" cx="50%" cy="50%" r="50%">'
            f'<stop offset="0" stop-color="{colour}" stop-opacity="0.55"/>'
            f'<stop offset="0.4" stop-color="{colour}" stop-opacity="0.22"/>'
            f'<stop offset="1" stop-color="{colour}" stop-opacity="0"/></radialGradient>\n</defs>\n'
            '<circle cx="128" cy="128" r="128" fill="url(#g)"/>\n</svg>\n')


def streak_svg():
    """A pale streak lying along the water, its head on the left (the way the current runs)."""
    return ('<svg xmlns="http://www.w3.org/2000/svg" width="96" height="16" viewBox="0 0 96 16" data-ppu="80">\n'
            '<defs><linearGradient id="s" x1="0%" y1="0%" x2="100%" y2="0%"><stop offset="0" stop-color="#ffffff" '
            'stop-opacity="0.9"/><stop offset="1" stop-color="#ffffff" stop-opacity="0"/></linearGradient></defs>\n'
            '<rect x="0" y="5" width="96" height="6" rx="3" fill="url(#s)"/>\n</svg>\n')


def write_sprite(folder, name, text):
    os.makedirs(os.path.join(ROOT, "sprites", folder), exist_ok=True)
    with open(os.path.join(ROOT, "sprites", folder, name), "w") as f:
        f.write(text)


def fog(name, sprite, x, y, length, depth, rotation=0):
    """A fog band whose clear edge lies at (x, y), thickening over `depth` units outwards
    (rotation 0: towards +x), `length` units long."""
    return {"name": name, "transform": {"position": [x, y, -2], "rotation": rotation,
                                        "scale": [round(depth / 8, 3), round(length / 8, 3)]},
            "components": [{"type": "SpriteRenderer", "sprite": sprite, "sortingOrder": 60}]}


def glows(sprite, spots, order=3):
    """Soft lights resting on the water: (x, y, scale, alpha)."""
    return {"name": "Glows", "children": [
        {"name": f"Glow{i}", "transform": {"position": [x, y, 10], "scale": s},
         "components": [{"type": "SpriteRenderer", "sprite": sprite, "sortingOrder": order,
                         "color": [1, 1, 1, a]}]} for i, (x, y, s, a) in enumerate(spots)]}


def gift(kind, ident, x, y):
    """What the toad gives when the talk is over: hidden until then."""
    g = sc.collectable(kind, ident, x, y)
    g["name"] = "Gift"
    g["active"] = False
    return g


def streaks(name, sprite, spots, rotation, colour=(0.7, 0.9, 1, 0.25)):
    """Pale streaks of current drifting with the water (no push: only the look of it), from each
    (x, y) in the direction `rotation` turns the emitter to."""
    return {"name": name, "children": [
        {"name": f"Streak{i}", "transform": {"position": [x, y, 0], "rotation": rotation},
         "components": [{"type": "ParticleSystem", "sprite": sprite, "startLifetime": 4,
                         "startSpeed": 2.4, "startSize": 0.9, "startColor": list(colour),
                         "colorOverLifetimeStart": [1, 1, 1, 1], "colorOverLifetimeEnd": [1, 1, 1, 0],
                         "emissionRate": 1.2, "maxParticles": 16, "shape": "Cone", "coneAngle": 6,
                         "shapeRadius": 2.5, "prewarm": True, "sortingOrder": 6}]}
        for i, (x, y) in enumerate(spots)]}


def ink(spots, colour=(0.02, 0.04, 0.05, 0.4)):
    """Slow clouds of dark water turning over in the deeps."""
    return {"name": "Ink", "children": [
        {"name": f"Ink{i}", "transform": {"position": [x, y, 3]},
         "components": [{"type": "ParticleSystem", "sprite": "sprites/level/light_patch.svg", "startLifetime": 9,
                         "startSpeed": 0.15, "startSize": 2.6, "startColor": list(colour),
                         "colorOverLifetimeStart": [1, 1, 1, 1], "colorOverLifetimeEnd": [1, 1, 1, 0],
                         "sizeOverLifetimeStart": 0.3, "sizeOverLifetimeEnd": 1.8, "emissionRate": 0.8,
                         "maxParticles": 12, "shape": "Circle",
                         "shapeRadius": r, "prewarm": True, "sortingOrder": 2}]}
        for i, (x, y, r) in enumerate(spots)]}


def fireflies(spots, colour=(1, 0.92, 0.62, 0.85), size=0.13):
    """Points of light drifting up from the water: (x, y, radius) clouds of them."""
    return {"name": "Fireflies", "children": [
        {"name": f"Fireflies{i}", "transform": {"position": [x, y, 1]},
         "components": [{"type": "ParticleSystem", "sprite": "sprites/level/mote.svg", "startLifetime": 5,
                         "startSpeed": 0.25, "startSize": size, "startColor": list(colour),
                         "colorOverLifetimeStart": [1, 1, 1, 1], "colorOverLifetimeEnd": [1, 1, 1, 0],
                         "sizeOverLifetimeStart": 0.6, "sizeOverLifetimeEnd": 1.4, "emissionRate": 2.5,
                         "maxParticles": 20, "shape": "Circle", "shapeRadius": r, "gravityModifier": -0.02,
                         "prewarm": True, "sortingOrder": 44}]}
        for i, (x, y, r) in enumerate(spots)]}


def lurkers(spots, colour=(0.02, 0.03, 0.04, 0.55)):
    """Black fish glimpsed far off in the dark water, sliding past and fading: (x, y, scale, kind,
    facing left). Only a look: they have no body and catch nobody."""
    out = []
    for i, (x, y, s, kind, left) in enumerate(spots):
        # A left-facing one is the whole drift mirrored, so it swims the way it faces.
        out.append({"name": f"Lurker{i}", "transform": {"position": [x, y, 4], "scale": [-1 if left else 1, 1]},
                    "components": [{"type": "Animator", "controller": f"anim/level/lurker_{kind}.controller.json"}],
                    "children": [{"name": "Shape", "transform": {"scale": s},
                                  "components": [{"type": "SpriteRenderer",
                                                  "sprite": "sprites/mech/blackfish_body.svg", "sortingOrder": 5,
                                                  "color": list(colour)}]}]})
    return {"name": "Lurkers", "children": out}
