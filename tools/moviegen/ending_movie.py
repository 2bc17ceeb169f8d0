"""The ending's movie: the white fish comes home to the dark pond where it all began; the light
it carries spreads and washes the water clean; every sleeping flower opens, one after another;
the lost fish and the purified white fish swim in from everywhere and circle together round
it; the pond is awake. Writes assets/movies/ending.movie.json, assets/audio/movie_ending.json
and assets/scenes/ending_movie.json. Run from the repository root: python3 tools/moviegen/ending_movie.py"""

import math
import os
import random
import sys

sys.path.insert(0, os.path.dirname(__file__))
from storyboard import (BLUE, CYAN, GREEN, H, PINK, RED, ROSE, W, WHITE, YELLOW, Movie, main_fish, motes,
                        movie_scene, path, pose, ring, small_fish, write, write_movie)
import music

LENGTH = 74.0
rng = random.Random(9)
m = Movie(LENGTH, [0.01, 0.04, 0.05, 1])
CENTER = (640, 380)

# The pond: murky and still at first; the light washes it clean from 14 s to 30 s.
m.full("water/bed.svg", 0, LENGTH, 1, 1, color=[0.36, 0.4, 0.36, 1], zoom=(1.12, 1.04))
m.full("water/bed.svg", 14, LENGTH, 0, 1, color=[1, 1, 1, 1], zoom=(1.09, 1.03), ease="InOutSine")
m.full("water/caustics_a.svg", 18, LENGTH, 0, 0.32, drift=(-30, 10), ease="InOutSine")
m.full("water/caustics_b.svg", 24, LENGTH, 0, 0.22, drift=(30, -10), ease="InOutSine")
m.full("water/shafts.svg", 20, LENGTH, 0, 0.55, drift=(-20, 0), ease="InOutSine")
m.pic("level/light_patch.svg", 14, LENGTH, (900, 900), pose(CENTER, 0.2, 0, 0.0), pose(CENTER, 1.6, 0, 0.35),
      ease="OutQuad", color=[0.85, 1, 0.95, 1])

# Pads and the flowers asleep on them; each opens in turn. The two nearest the bottom keep above
# the captions, which are read over them for most of the movie.
FLOWERS = [((250, 200), RED, 0.9), ((1040, 190), YELLOW, 0.95), ((1120, 520), BLUE, 1.0), ((180, 540), GREEN, 0.95),
           ((640, 120), PINK, 0.85), ((470, 530), CYAN, 0.8), ((860, 535), ROSE, 0.85), ((380, 360), WHITE, 0.7),
           ((920, 360), [1, 0.75, 0.4, 1], 0.7)]
BLOOM_AT = [27 + i * 1.7 for i in range(len(FLOWERS))]
for ((x, y), color, s), t in zip(FLOWERS, BLOOM_AT):
    rot = rng.uniform(0, 360)
    # The pad: dull while the pond sleeps, green once it is clean.
    m.pic("flower/pad.svg", 0, LENGTH, (190 * s, 190 * s), pose((x, y + 8), 1, rot, 0.5), pose((x, y + 8), 1, rot + 8, 0.5),
          fade_in=2, color=[0.45, 0.5, 0.45, 1])
    m.pic("flower/pad.svg", 16, LENGTH, (190 * s, 190 * s), pose((x, y + 8), 1, rot + 1.7, 0), pose((x, y + 8), 1, rot + 8, 1),
          ease="InOutSine")
    # The bud, grey and closed, until it opens.
    m.pic("flower/bud.svg", 0, t + 0.6, (70 * s, 88 * s), pose((x, y - 10), 1, 0, 0.8), pose((x, y - 10), 1.05, 0, 0.8),
          fade_in=2, fade_out=0.6, color=[0.62, 0.64, 0.66, 1])
    # Opening: glow, outer and inner petals in the flower's colour, the heart, a spark.
    m.pic("flower/flower_glow.svg", t, LENGTH, (260 * s, 260 * s), pose((x, y), 0.3, 0, 0), pose((x, y), 1.2, 0, 0.55),
          ease="OutQuad", color=color)
    m.pic("flower/petals_outer.svg", t, LENGTH, (170 * s, 170 * s), pose((x, y), 0.15, -30, 0.2), pose((x, y), 1, 25, 1),
          ease="OutBack", color=[0.6 + 0.4 * color[0], 0.6 + 0.4 * color[1], 0.6 + 0.4 * color[2], 1])
    m.pic("flower/petals_inner.svg", t + 0.3, LENGTH, (120 * s, 120 * s), pose((x, y), 0.1, 20, 0.2),
          pose((x, y), 1, -10, 1), ease="OutBack", color=color)
    m.pic("flower/core.svg", t + 0.5, LENGTH, (50 * s, 50 * s), pose((x, y), 0.1, 0, 0.5), pose((x, y), 1, 60, 1),
          ease="OutBack")
    m.pic("flower/spark.svg", t + 0.2, t + 1.8, (90 * s, 90 * s), pose((x, y), 0.2, 0, 1), pose((x, y), 1.6, 90, 0),
          ease="OutQuad")
    # Beans of light drifting up from it.
    for k in range(3):
        bt = t + 0.6 + k * 0.5
        m.pic("flower/bean.svg", bt, bt + 3, (18, 18), pose((x, y), 0.5, 0, 0.9),
              pose((x + rng.uniform(-50, 50), y - rng.uniform(60, 110)), 1, 0, 0), color=color)

# The white fish comes home and rests in the middle; its light spreads in rings.
fish = main_fish(1.15)
HOME = ring(CENTER, 70, 13, 14, math.pi * 1.05, 0)[0][1]
fish.swim(m, path([(-120, 470), (200, 430), (420, 400), (540, 392)], 0, 11) + [(13, HOME, 1, 1)])
m.pic("boot/glow.svg", 11, 16, (300, 300), pose(HOME, 0.5, 0, 0.0), pose(HOME, 1.6, 0, 0.8),
      ease="InOutSine", color=[1, 1, 0.92, 1])
for k in range(4):
    t0 = 14 + k * 2.8
    m.pic("water/ripple.svg", t0, t0 + 4.5, (220, 220), pose(HOME, 0.3, 0, 0.8), pose(HOME, 5.5, 0, 0),
          ease="OutQuad")
m.pic("boot/glow.svg", 16, 26, (300, 300), pose(HOME, 1.6, 0, 0.8), pose(CENTER, 6, 0, 0), ease="OutQuad",
      color=[1, 1, 0.92, 1])
# While the flowers open it turns slow circles in the middle of the pond.
fish.swim(m, ring(CENTER, 70, 13, 42, math.pi * 1.05, 1.0, step=0.7))
# The reunion: friends from every side join it and they circle together.
fish.swim(m, ring(CENTER, 70, 42, LENGTH, math.pi * 1.05, 1.6, step=0.7))

COLORS = [RED, YELLOW, BLUE, GREEN, PINK, ROSE, CYAN, [1, 0.75, 0.4, 1]]
for i, color in enumerate(COLORS):
    a = 2 * math.pi * i / len(COLORS)
    edge = (CENTER[0] + 820 * math.cos(a), CENTER[1] - 480 * math.sin(a))
    t0 = 43 + i * 0.7
    radius = 150 + (i % 3) * 45
    phase = a
    entry = ring(CENTER, radius, t0 + 5, LENGTH, phase, 1.2 + 0.1 * (i % 3), step=0.7)
    small_fish(color).swim(m, [(t0, edge, 1, 1)] + entry)
# The purified white fish, who were black fish once.
for i in range(5):
    a = 2 * math.pi * (i + 0.5) / 5
    edge = (CENTER[0] + 820 * math.cos(a), CENTER[1] - 500 * math.sin(a))
    t0 = 47 + i * 0.9
    entry = ring(CENTER, 270 + 25 * (i % 2), t0 + 5.5, LENGTH, a, -0.9, step=0.8)
    small_fish(WHITE, 0.9).swim(m, [(t0, edge, 0.9, 1)] + entry)

motes(m, rng, 40, 20, LENGTH, color=[1, 1, 0.9, 1], rise=140, opacity=0.7)
# The last moments: brighter and brighter, into the white of the credits.
m.full("boot/white.svg", 69, LENGTH, 0, 1, color=[1, 1, 1, 1], ease="InQuad")
m.full("water/vignette.svg", 0, LENGTH, 0.85, 0.35, ease="InOutSine")

root = os.path.join(os.path.dirname(__file__), "..", "..", "assets")
write_movie(os.path.join(root, "movies", "ending.movie.json"), m)
write(os.path.join(root, "audio", "movie_ending.json"), music.ending([t * 2 for t in BLOOM_AT]))
write(os.path.join(root, "scenes", "ending_movie.json"), movie_scene(
    "The ending's movie: the white fish comes home, the pond is washed clean, every flower opens and the fish "
    "are together again. At its end (or a skip) level 9's record is saved with its completion star, the game "
    "is marked finished and the credits follow. Written by tools/moviegen/ending_movie.py.",
    "movies/ending.movie.json", "audio/movie_ending.json", 8, 0, "",
    [("小白鱼回到了一切开始的池塘。", 2.5, 10.5),
     ("它带回的光，\n一点一点洗净了池水。", 15, 23),
     ("每一朵沉睡的花，\n都重新开放了。", 28, 37),
     ("走散的鱼儿们，\n终于再次相聚。", 45, 54),
     ("池塘醒来了。\n谢谢你，陪它游完了这一程。", 58, 68)]))
