"""Level 7's movie: the white fish and its friends swim upstream against the rapids, the black
fish close in behind, a light breaks through from upstream, the black fish lose their hold and
are swept away, and the little shoal swims on into the light towards the Lake of Stars.
Writes assets/movies/level7.movie.json, assets/audio/movie_upstream.json and
assets/scenes/level7_movie.json. Run from the repository root: python3 tools/moviegen/level7_movie.py"""

import os
import random
import sys

sys.path.insert(0, os.path.dirname(__file__))
from storyboard import (BLUE, GREEN, H, RED, W, YELLOW, Movie, black_fish, main_fish, motes, movie_scene,
                        pose, result_card, small_fish, write, write_movie)
import music

LENGTH = 54.0
LIGHT_END = 48.0  # the swim into the light; then the Lake of Stars at night and the result
rng = random.Random(7)
m = Movie(LENGTH, [0.01, 0.05, 0.06, 1])

# The river: murky, darker towards the black fish, clearing as the light comes.
m.full("water/bed.svg", 0, LENGTH, 1, 1, color=[0.42, 0.5, 0.46, 1], drift=(-60, 0), zoom=(1.05, 1.12))
m.full("water/bed.svg", 22, LENGTH, 0, 1, color=[0.85, 1, 1, 1], drift=(-40, 0), zoom=(1.09, 1.12))
m.full("water/caustics_a.svg", 0, 30, 0.12, 0.08, drift=(-80, 10))
m.full("water/caustics_b.svg", 28, LENGTH, 0.0, 0.3, drift=(-60, 0))
# The banks slide by downstream: the shoal is making way against the current.
m.pic("mech/bank.svg", 0, LIGHT_END, (2560, 72), pose((1280, 28), 1, 0, 0.95), pose((80, 28), 1, 0, 0.95))
m.pic("mech/bank.svg", 0, LIGHT_END, (2560, 72), pose((1180, H - 28), 1, 180, 0.95), pose((-20, H - 28), 1, 180, 0.95))
# The hope upstream: a faint light at the top right that grows all through the film.
m.pic("boot/glow.svg", 0, 26, (520, 520), pose((1180, 120), 0.8, 0, 0.18), pose((1160, 130), 1.1, 0, 0.3),
      fade_in=3, color=[1, 0.95, 0.8, 1])
m.pic("boot/glow.svg", 26, LENGTH, (520, 520), pose((1160, 130), 1.1, 0, 0.3), pose((1080, 170), 3.2, 0, 0.9),
      ease="OutQuad", color=[1, 0.97, 0.85, 1])
m.full("water/shafts.svg", 0, 26, 0.08, 0.2, drift=(20, 0))
m.full("water/shafts.svg", 26, LENGTH, 0.2, 0.75, drift=(30, 0), ease="OutQuad")

# The rapids: streaks racing downstream (right to left), thinning once the light breaks through.
t = 0.0
while t < 40:
    strength = 1.0 if t < 27 else max(0.15, 1 - (t - 27) / 10)
    y = rng.uniform(60, H - 60)
    life = rng.uniform(0.9, 1.6)
    x0 = rng.uniform(W * 0.6, W + 100)
    m.pic("mech/current_streak.svg", t, t + life, (10, rng.uniform(90, 170)),
          pose((x0, y), 1, 90, 0.45 * strength), pose((x0 - rng.uniform(700, 1000), y + rng.uniform(-20, 20)), 1, 90, 0),
          fade_in=0.3)
    t += rng.uniform(0.08, 0.16) / max(strength, 0.3)
motes(m, rng, 26, 0, LENGTH, rise=-60, opacity=0.45)

# The white fish: it fights its way up, is nearly caught, and swims into the light.
fish = main_fish(1.1)
fish.max_tilt = 22
fish.swim(m, [(0, (-90, 470), 1, 1), (3.5, (180, 440), 1, 1), (6, (300, 420), 1, 1), (8, (340, 430), 1, 1),
              (10, (360, 410), 1, 1), (12, (350, 425), 1, 1), (14, (390, 400), 1, 1), (16, (420, 415), 1, 1),
              (18, (440, 395), 1, 1), (20, (455, 410), 1, 1), (22, (470, 390), 1, 1), (24, (480, 400), 1, 1),
              (26, (490, 385), 1, 1), (28, (540, 360), 1.02, 1), (31, (640, 330), 1.04, 1), (34, (740, 300), 1, 1),
              (38, (880, 260), 0.92, 1), (42, (1010, 220), 0.82, 1), (46, (1120, 185), 0.7, 0.9),
              (LIGHT_END, (1170, 170), 0.62, 0.0)])
# Its friends, close behind it.
friends = [(RED, (-80, -45), 0.3), (YELLOW, (-120, 35), 0.7), (BLUE, (-170, -10), 1.1), (GREEN, (-60, 60), 0.5)]
base = [(0, (-90, 470)), (3.5, (180, 440)), (6, (300, 420)), (10, (360, 410)), (14, (390, 400)), (18, (440, 395)),
        (22, (470, 390)), (26, (490, 385)), (31, (640, 330)), (38, (880, 260)), (42, (1010, 220)), (46, (1120, 185)),
        (LIGHT_END, (1170, 170))]
for color, (dx, dy), lag in friends:
    keys = []
    for tt, (x, y) in base:
        shrink = 1 if tt < 34 else max(0.6, 1 - (tt - 34) / 30)
        keys.append((min(LIGHT_END, tt + lag * (1 if tt > 0 else 0)), (x + dx * shrink, y + dy * shrink), shrink,
                     0 if tt >= LIGHT_END else 1))
    keys[0] = (0, (keys[0][1][0] - 60, keys[0][1][1]), 1, 1)
    friend = small_fish(color)
    friend.max_tilt = 25
    friend.swim(m, keys)

# The black fish: out of the dark behind, closing in, until the light makes them let go.
hunters = [((-260, 330), (340, 372), 13, 1.0), ((-300, 560), (290, 480), 15, 0.85), ((-240, 220), (265, 290), 17, 0.75)]
for (start, near, t0, s) in hunters:
    bf = black_fish(s)
    bf.max_tilt = 15
    bf.swim(m, [(t0, start, s, 0), (t0 + 3, (start[0] + 200, start[1] + 5), s, 1), (25.5, near, s, 1),
                (27, (near[0] + 25, near[1] - 5), s, 1)])
    # Lost hold: they stall, turn away and the rapids carry them off downstream, fading.
    drift_to = (near[0] - 420, near[1] + (90 if near[1] > 360 else -70))
    m.pic("mech/blackfish_body.svg", 27, 33, (180 * s, 90 * s), pose((near[0] + 25, near[1] - 5), s, 0, 1),
          pose(drift_to, s * 0.7, 160, 0), ease="InQuad", color=[0.75, 0.75, 0.8, 1])
# The light breaking through: a bloom of light round the white fish and a soft flash.
m.pic("boot/glow.svg", 26, 31, (300, 300), pose((490, 385), 0.4, 0, 0.95), pose((520, 370), 5, 0, 0),
      ease="OutQuad", color=[1, 1, 0.9, 1])
m.pic("water/ripple.svg", 26.3, 29.5, (200, 200), pose((495, 383), 0.3, 0, 0.8), pose((505, 380), 3.5, 0, 0),
      ease="OutQuad")
m.pic("fish/ring_inner.svg", 26.8, 30.5, (200, 200), pose((500, 382), 0.3, 0, 0.7), pose((520, 375), 2.6, 0, 0),
      ease="OutQuad")
m.full("boot/white.svg", 26, 29, 0.35, 0, color=[1, 0.98, 0.9, 1], ease="OutQuad")
# Upstream at last: the Lake of Stars glitters ahead...
for _ in range(22):
    t0 = rng.uniform(36, 45)
    x, y = rng.uniform(880, 1260), rng.uniform(40, 320)
    s = rng.uniform(10, 22)
    m.pic("flower/spark.svg", t0, t0 + rng.uniform(1.5, 3), (s, s), pose((x, y), 0.4, 0, 0),
          pose((x, y - 10), 1.2, 45, 0.9), fade_out=0.8, color=[1, 0.97, 0.8, 1])
m.full("water/vignette.svg", 0, LENGTH, 0.75, 0.45)
# ...and opens out: the lake at night, full of stars, where level 7's result is shown.
NIGHT = [0.02, 0.05, 0.11, 1]
m.full("boot/white.svg", 45, LENGTH, 0, 1, color=[1, 1, 0.95, 1], ease="InQuad", fade_out=0)
m.full("boot/white.svg", 46.5, LENGTH, 0, 1, color=NIGHT, ease="OutQuad")
m.pic("level/light_patch.svg", 47, LENGTH, (1400, 900), pose((640, 420), 0.8, 0, 0), pose((640, 400), 1.1, 0, 0.35),
      ease="OutQuad", color=[0.3, 0.5, 0.8, 1])
for _ in range(70):
    t0 = rng.uniform(47, 51)
    x, y = rng.uniform(20, W - 20), rng.uniform(20, H - 20)
    s = rng.uniform(6, 16)
    twinkle = rng.uniform(0.5, 1)
    m.pic("flower/spark.svg", t0, LENGTH, (s, s), pose((x, y), 0.3, 0, 0), pose((x, y + rng.uniform(-6, 6)), 1, 40, twinkle),
          ease="OutQuad", color=[0.85, 0.92, 1, 1])
for _ in range(14):
    t0 = rng.uniform(48, 52)
    x, y = rng.uniform(60, W - 60), rng.uniform(360, H - 40)
    m.pic("boot/mote.svg", t0, LENGTH, (14, 14), pose((x, y), 1, 0, 0.8), pose((x + rng.uniform(-30, 30), y - 80), 0.6, 0, 0),
          fade_in=1, color=[0.8, 0.95, 1, 1])

root = os.path.join(os.path.dirname(__file__), "..", "..", "assets")
write_movie(os.path.join(root, "movies", "level7.movie.json"), m)
write(os.path.join(root, "audio", "movie_upstream.json"), music.upstream())
write(os.path.join(root, "scenes", "level7_movie.json"), movie_scene(
    "Level 7's movie: upstream against the rapids, the black fish lose their hold in the light from upstream, "
    "and the shoal swims on towards the Lake of Stars. At its end (or a skip) level 7's record is saved with "
    "its completion star, then level 8 follows. Written by tools/moviegen/level7_movie.py.",
    "movies/level7.movie.json", "audio/movie_upstream.json", 6, 1, "level8",
    [("激流一次次把它推回，\n小白鱼却没有回头。", 2, 9.5),
     ("黑色的鱼群从身后追来，\n越来越近……", 13.5, 21.5),
     ("上游透来一束光。\n黑鱼们再也抓不住它，被激流卷走了。", 27, 35),
     ("希望就在水流的尽头，\n前方，是星海湖。", 37.5, 45.5)],
    extra=[result_card(6, "逆流而上的希望", 47.5, LENGTH)], skip_to=46.5))
