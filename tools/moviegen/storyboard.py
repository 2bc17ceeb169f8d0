"""Building blocks of the game's movie storyboards (assets/movies/*.movie.json) and of the
scenes that play them: pictures with poses, fish that swim along paths or round a ring, and
the scene around a movie (surface, captions, skip prompt, music, save manager)."""

import json
import math
import random

W, H = 1280, 720
HOLD = 5  # seconds

# The partner fish colours of the game, 0-1.
RED = [252 / 255, 106 / 255, 55 / 255, 1]
BLUE = [82 / 255, 130 / 255, 251 / 255, 1]
GREEN = [0, 1, 138 / 255, 1]
PINK = [246 / 255, 142 / 255, 142 / 255, 1]
ROSE = [247 / 255, 84 / 255, 161 / 255, 1]
CYAN = [0, 1, 240 / 255, 1]
YELLOW = [247 / 255, 246 / 255, 84 / 255, 1]
WHITE = [1, 1, 1, 1]


def r2(v):
    return round(v, 2)


def pose(position, scale=1.0, rotation=0.0, opacity=1.0):
    p = {"position": [r2(position[0]), r2(position[1])]}
    if scale != 1:
        p["scale"] = r2(scale)
    if rotation:
        p["rotation"] = r2(rotation)
    if opacity != 1:
        p["opacity"] = r2(opacity)
    return p


class Movie:
    def __init__(self, length, background):
        self.length = length
        self.background = background
        self.pictures = []

    def pic(self, sprite, start, end, size, frm, to=None, fade_in=0, fade_out=0, ease=None, color=None):
        # What lasts to the end stays a little past it: the last frame holds while the scene changes.
        end = self.length + HOLD if end >= self.length else end
        item = {"sprite": "sprites/" + sprite, "start": r2(start), "end": r2(end),
                "size": [r2(size[0]), r2(size[1])], "from": frm}
        if to is not None:
            item["to"] = to
        if fade_in:
            item["fadeIn"] = r2(fade_in)
        if fade_out:
            item["fadeOut"] = r2(fade_out)
        if ease:
            item["ease"] = ease
        if color:
            item["color"] = [r2(c) for c in color]
        self.pictures.append(item)
        return item

    def full(self, sprite, start, end, o0, o1=None, color=None, drift=(0, 0), zoom=(1, 1), fade_in=0,
             fade_out=0, ease=None):
        """A picture covering the frame, fading from opacity o0 to o1 and drifting a little."""
        o1 = o0 if o1 is None else o1
        return self.pic(sprite, start, end, (W * 1.08, H * 1.08),
                        pose((W / 2, H / 2), zoom[0], 0, o0),
                        pose((W / 2 + drift[0], H / 2 + drift[1]), zoom[1], 0, o1),
                        fade_in, fade_out, ease, color)

    def json(self):
        return {"length": self.length, "size": [W, H], "background": self.background,
                "pictures": self.pictures}


def heading(a, b):
    """Screen rotation (degrees, counter-clockwise) of a right-facing sprite swimming a -> b."""
    return math.degrees(math.atan2(-(b[1] - a[1]), b[0] - a[0]))


def unwrap(prev, angle):
    while angle - prev > 180:
        angle -= 360
    while angle - prev < -180:
        angle += 360
    return angle


class Swimmer:
    """A fish made of layered pictures (glow, body) that swims from key to key.

    keys: [(time, (x, y), scale, opacity)], rotation follows the path unless `turn` is False."""

    def __init__(self, layers, turn=True, wiggle=0.0, max_tilt=None):
        self.layers = layers  # [(sprite, (w, h), color, opacity factor)]
        self.turn = turn
        self.wiggle = wiggle
        self.max_tilt = max_tilt  # swimming one way (upstream): lean at most this far off level

    def swim(self, movie, keys, ease="InOutSine", fade_in=0, fade_out=0):
        rot = None
        for i in range(len(keys) - 1):
            t0, p0, s0, o0 = keys[i]
            t1, p1, s1, o1 = keys[i + 1]
            if self.turn:
                h = heading(p0, p1) if (p0 != p1) else (rot or 0)
                rot = h if rot is None else unwrap(rot, h)
                if self.max_tilt is not None:
                    rot = max(-self.max_tilt, min(self.max_tilt, rot))
            else:
                rot = 0
            w0 = rot + (self.wiggle if i % 2 == 0 else -self.wiggle)
            w1 = rot + (-self.wiggle if i % 2 == 0 else self.wiggle)
            for sprite, size, color, factor in self.layers:
                movie.pic(sprite, t0, t1, size, pose(p0, s0, w0, o0 * factor), pose(p1, s1, w1, o1 * factor),
                          fade_in if i == 0 else 0, fade_out if i == len(keys) - 2 else 0,
                          ease if len(keys) == 2 else None, color)


def main_fish(scale=1.0):
    return Swimmer([("fish/fish_glow.svg", (190 * scale, 110 * scale), None, 0.9),
                    ("fish/fish_body.svg", (96 * scale, 48 * scale), None, 1.0)], wiggle=3)


def small_fish(color, scale=1.0, glow=True):
    layers = []
    if glow:
        layers.append(("fish/fish_glow.svg", (96 * scale, 60 * scale), color, 0.55))
    layers.append(("fish/fish_small.svg", (58 * scale, 29 * scale), color, 1.0))
    return Swimmer(layers, wiggle=4)


def black_fish(scale=1.0):
    return Swimmer([("mech/blackfish_shadow.svg", (200 * scale, 100 * scale), None, 0.5),
                    ("mech/blackfish_body.svg", (180 * scale, 90 * scale), None, 1.0)], wiggle=2)


def ring(center, radius, t0, t1, phase, turns, step=0.5, squash=0.62, s=1.0, o=1.0):
    """Keys round an ellipse (a ring seen from above), `turns` times from `phase` (radians)."""
    keys = []
    n = max(2, int(round((t1 - t0) / step)) + 1)
    for k in range(n):
        u = k / (n - 1)
        a = phase + turns * 2 * math.pi * u
        keys.append((t0 + (t1 - t0) * u,
                     (center[0] + radius * math.cos(a), center[1] - radius * squash * math.sin(a)), s, o))
    return keys


def path(points, t0, t1, s=1.0, o=1.0):
    """Keys along a polyline, time shared out by length."""
    lengths = [math.dist(points[i], points[i + 1]) for i in range(len(points) - 1)]
    total = sum(lengths) or 1
    keys, t = [(t0, points[0], s, o)], t0
    for i, L in enumerate(lengths):
        t += (t1 - t0) * L / total
        keys.append((t, points[i + 1], s, o))
    return keys


def motes(movie, rng, count, start, end, color=None, rise=120, opacity=0.6):
    for _ in range(count):
        t0 = rng.uniform(start, end - 4)
        life = rng.uniform(5, 9)
        x, y = rng.uniform(40, W - 40), rng.uniform(120, H - 40)
        size = rng.uniform(8, 18)
        movie.pic("boot/mote.svg", t0, min(end, t0 + life), (size, size),
                  pose((x, y), 1, 0, opacity), pose((x + rng.uniform(-40, 40), y - rise * rng.uniform(0.6, 1.2)), 0.6, 0, 0),
                  fade_in=1.2, color=color)


# ---- the scene around a movie -------------------------------------------------------------

def rect(anchor_min, anchor_max, pos, size, pivot=(0.5, 0.5)):
    return {"anchorMin": list(anchor_min), "anchorMax": list(anchor_max), "anchoredPosition": list(pos),
            "sizeDelta": list(size), "pivot": list(pivot)}


FONT = "Fonts/MFYueHei-Light SDF"


def caption(name, text, start, end, y=96):
    return {
        "name": name,
        "rect": rect((0.5, 0), (0.5, 0), (0, y), (1600, 150)),
        "components": [
            {"type": "CanvasGroup", "alpha": 0, "blocksRaycasts": False},
            {"type": "Text", "text": text, "font": FONT, "fontSize": 42, "alignment": "MiddleCenter",
             "lineSpacing": 1.25, "color": [0.93, 0.98, 0.97, 1], "raycastTarget": False},
            {"type": "MovieCaption", "videoPlayer": "Movie:VideoPlayer", "start": start, "end": end,
             "fadeIn": 1.2, "fadeOut": 1.2},
        ],
    }


def timed(start, end, fade_in=1.2, fade_out=1.2):
    """The components that show an object from `start` to `end` seconds into the movie."""
    return [{"type": "CanvasGroup", "alpha": 0, "blocksRaycasts": False},
            {"type": "MovieCaption", "videoPlayer": "Movie:VideoPlayer", "start": start, "end": end,
             "fadeIn": fade_in, "fadeOut": fade_out}]


def result_card(level, title, start, end):
    """The level's result at the end of its movie: its title, its stars (lit one by one) and the share found."""
    stars = []
    for i in range(4):
        x = (i - 1.5) * 150
        stars.append({"name": "Slot%d" % (i + 1), "rect": rect((0.5, 0.5), (0.5, 0.5), (x, -10), (104, 104)),
                      "components": [{"type": "Image", "raycastTarget": False, "sprite": "sprites/ui/star_slot.svg",
                                      "color": [1, 1, 1, 0.8]}]})
        stars.append({"name": "Star%d" % (i + 1), "rect": rect((0.5, 0.5), (0.5, 0.5), (x, -10), (118, 118)),
                      "components": [{"type": "Image", "raycastTarget": False, "sprite": "sprites/ui/star_white.svg",
                                      "color": [1, 1, 1, 1]}] + timed(start + 0.9 + 0.55 * i, end, 0.45, 1.2)})
    return {
        "name": "Result",
        "rect": rect((0.5, 0.5), (0.5, 0.5), (0, 80), (1000, 420)),
        "components": timed(start, end) + [
            {"type": "MovieLevelResult", "levelNumber": level,
             "stars": ["Canvas/Result/Star%d:Image" % (i + 1) for i in range(4)],
             "yellowStar": "sprites/ui/star_yellow.svg", "percent": "Canvas/Result/Found/Value:Text"}],
        "children": [
            {"name": "Title", "rect": rect((0.5, 0.5), (0.5, 0.5), (0, 140), (1000, 90)),
             "components": [{"type": "Text", "text": title, "font": FONT, "fontSize": 58,
                             "alignment": "MiddleCenter", "color": [0.95, 0.98, 0.97, 1], "raycastTarget": False}]},
            {"name": "Line", "rect": rect((0.5, 0.5), (0.5, 0.5), (0, 88), (300, 3)),
             "components": [{"type": "Image", "raycastTarget": False, "color": [0.75, 0.92, 0.9, 0.6]}]},
        ] + stars + [
            {"name": "Found", "rect": rect((0.5, 0.5), (0.5, 0.5), (0, -125), (600, 60)),
             "children": [
                 {"name": "Label", "rect": rect((0.5, 0.5), (0.5, 0.5), (-20, 0), (300, 60), (1, 0.5)),
                  "components": [{"type": "Text", "text": "完成度", "font": FONT, "fontSize": 34,
                                  "alignment": "MiddleRight", "color": [0.8, 0.93, 0.91, 1],
                                  "raycastTarget": False}]},
                 {"name": "Value", "rect": rect((0.5, 0.5), (0.5, 0.5), (0, 0), (300, 60), (0, 0.5)),
                  "components": [{"type": "Text", "text": "0%", "font": FONT, "fontSize": 34,
                                  "alignment": "MiddleLeft", "color": [1, 0.93, 0.7, 1],
                                  "raycastTarget": False}]},
             ]},
        ],
    }


def movie_scene(comment, movie_path, music_path, level, part, next_scene, captions, music_volume=0.8,
                extra=(), skip_to=0):
    canvas_children = [
        {"name": "Surface", "rect": rect((0, 0), (1, 1), (0, 0), (0, 0)),
         "components": [{"type": "RawImage", "raycastTarget": False, "color": [1, 1, 1, 1]}]},
        {"name": "shadeBottom", "rect": rect((0, 0), (1, 0), (0, 150), (0, 300)),
         "components": [{"type": "Image", "raycastTarget": False, "sprite": "sprites/movie/caption_shade.svg",
                         "color": [1, 1, 1, 1]}]},
    ]
    for i, (text, start, end) in enumerate(captions):
        canvas_children.append(caption("Caption%d" % (i + 1), text, start, end))
    canvas_children.extend(extra)
    canvas_children.append({
        "name": "SkipHint",
        "rect": rect((1, 0), (1, 0), (-170, 56), (260, 60)),
        "components": [{"type": "CanvasGroup", "alpha": 0, "blocksRaycasts": False}],
        "children": [
            {"name": "Button", "rect": rect((0.5, 0.5), (0.5, 0.5), (-60, 0), (44, 44)),
             "components": [{"type": "Image", "raycastTarget": False, "sprite": "resources/button_o.svg",
                             "color": [1, 1, 1, 0.85]},
                            {"type": "ButtonIcon", "action": "Submit"}]},
            {"name": "Label", "rect": rect((0.5, 0.5), (0.5, 0.5), (40, 0), (140, 50)),
             "components": [{"type": "Text", "text": "跳过", "font": FONT, "fontSize": 28,
                             "alignment": "MiddleLeft", "horizontalOverflow": "Overflow",
                             "color": [0.82, 0.95, 0.93, 0.85], "raycastTarget": False}]},
        ],
    })
    canvas_children.append({"name": "whitemask", "rect": rect((0, 0), (1, 1), (0, 0), (0, 0)),
                            "components": [{"type": "Image", "raycastTarget": False, "color": [1, 1, 1, 1]}]})
    return {
        "comment": comment,
        "objects": [
            {"name": "Main Camera", "transform": {"position": [0, 0, -10]}, "tag": "MainCamera",
             "components": [
                 {"type": "Camera", "orthographicSize": 5, "backgroundColor": [0, 0, 0, 1], "depth": 0},
                 {"type": "AudioListener"},
                 {"type": "CameraController", "whitemask": "Canvas/whitemask:Image"},
                 {"type": "InputUpdater"},
                 {"type": "TouchGestureController"},
             ]},
            {"name": "Canvas",
             "components": [{"type": "Canvas", "sortingOrder": 0, "uiScaleMode": "ScaleWithScreenSize",
                             "referenceResolution": [1920, 1080], "matchWidthOrHeight": 1}],
             "children": canvas_children},
            {"name": "Movie",
             "components": [
                 {"type": "VideoPlayer", "movie": movie_path, "playOnAwake": True, "isLooping": False,
                  "timeUpdateMode": "UnscaledGameTime", "targetImage": "Canvas/Surface:RawImage"},
                 {"type": "PlayMovieController", "moviePath": movie_path, "nextSceneName": next_scene,
                  "videoPlayer": "Movie:VideoPlayer"},
                 {"type": "MovieSkipController", "videoPlayer": "Movie:VideoPlayer",
                  "hint": "Canvas/SkipHint:CanvasGroup", "delay": 1, "skipTo": skip_to,
                  "music": "BGM:AudioSource"},
             ]},
            {"name": "GameDataManager",
             "components": [
                 {"type": "GameDataManager", "isFirstPart": False, "levelNumber": level, "partNumber": part},
                 {"type": "LevelPassController", "nextSceneName": next_scene, "saveLevelData": True},
             ]},
            {"name": "PadloomTest", "components": [{"type": "PadloomTest", "usePadloom": True}]},
            {"name": "GameCommon", "components": [{"type": "GameCommonController"}]},
            {"name": "BGM", "components": [{"type": "AudioSource", "clip": music_path, "volume": music_volume,
                                            "loop": False, "playOnAwake": True}]},
        ],
    }


def write_movie(path, movie):
    """One picture a line: a storyboard of a thousand pictures stays readable and diffable."""
    doc = movie.json()
    lines = ['{"length": %s, "size": %s, "background": %s,' % (json.dumps(doc["length"]), json.dumps(doc["size"]),
                                                                json.dumps(doc["background"])),
             ' "pictures": [']
    items = [json.dumps(p, ensure_ascii=False) for p in doc["pictures"]]
    lines += ["  " + item + ("," if i + 1 < len(items) else "") for i, item in enumerate(items)]
    lines.append(" ]}")
    with open(path, "w", encoding="utf-8") as f:
        f.write("\n".join(lines) + "\n")


def write(path, doc):
    with open(path, "w", encoding="utf-8") as f:
        json.dump(doc, f, ensure_ascii=False, indent=1)
        f.write("\n")
