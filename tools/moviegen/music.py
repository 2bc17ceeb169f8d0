"""The movies' soundtracks: synth patches in the voice of the game's own music (the drone, the
soft pads, the bells and the glints of the menu and trailer themes), written to last as long
as their movie and to turn where the story turns. 60 bpm, two steps a beat: a step is 0.5 s."""

import copy
import json
import os

_here = os.path.dirname(__file__)
with open(os.path.join(_here, "..", "..", "assets", "audio", "trailer_music.json"), encoding="utf-8") as f:
    _TRAILER = json.load(f)
_TRACKS = {t["name"]: t for t in _TRAILER["sequence"]["tracks"]}


def _track(name, gain, events):
    t = copy.deepcopy(_TRACKS[name])
    t["gain"] = gain
    t["events"] = events
    return t


def _pulse(events):
    """A low, soft heartbeat for the chase."""
    return {
        "name": "pulse",
        "gain": 0.5,
        "layers": [
            {"osc": "sine", "gain": 0.6, "envelope": {"attack": 0.01, "decay": 0.35, "sustain": 0.0,
                                                      "release": 0.3, "curve": 3}},
            {"osc": "triangle", "gain": 0.12, "ratio": 2, "envelope": {"attack": 0.01, "decay": 0.2,
                                                                       "sustain": 0.0, "release": 0.2,
                                                                       "curve": 3}, "filter": {
                "type": "lowpass", "cutoff": 500, "poles": 2}},
        ],
        "events": events,
    }


def _song(name, comment, steps, tracks, seed):
    return {
        "comment": comment,
        "name": name,
        "loop": False,
        # The last chord rings on into the scene change, which fades it out.
        "length": steps * 0.5 + 4,
        "normalize": 0.55,
        "seed": seed,
        "sequence": {"tempo": 60, "stepsPerBeat": 2, "loopSteps": steps, "tracks": tracks},
        "effects": copy.deepcopy(_TRAILER["effects"]),
    }


def _bells(notes):
    return [{"step": s, "length": 0.05, "note": n, "gain": g} for s, n, g in notes]


def upstream():
    # 54 s = 108 steps. D minor while the rapids push back and the black fish close in (0-26 s),
    # the light breaks through on F major (26 s), and it rises through C and B-flat to a bright
    # open F as the shoal swims into the light.
    chords = [(0, 15, "D3 A3 D4 F4"), (16, 15, "A#2 F3 A#3 D4"), (32, 9, "G2 D3 A#3 D4"),
              (42, 9, "A2 E3 A3 C#4"), (52, 11, "F3 A3 C4 F4"), (64, 11, "C3 G3 C4 E4"),
              (76, 9, "A#2 F3 D4 F4"), (86, 8, "F3 C4 F4 A4"), (94, 14, "A#2 F3 D4 A4")]
    drone = [{"step": 0, "length": 26, "note": "D2"}, {"step": 26, "length": 26, "note": "A1"},
             {"step": 52, "length": 42, "note": "F2"}, {"step": 94, "length": 14, "note": "A#1"}]
    pulse = [{"step": s, "length": 0.3, "note": "D2", "gain": 0.55 + 0.02 * (s - 26)} for s in range(26, 52, 2)]
    pulse += [{"step": s + 1, "length": 0.2, "note": "D2", "gain": 0.3} for s in range(38, 52, 2)]
    bells = _bells([(3, "A4", 0.6), (6, "D5", 0.55), (9, "F5", 0.5), (13, "E5", 0.45),
                    (19, "F5", 0.5), (22, "D5", 0.45), (25, "A#4", 0.45), (29, "A4", 0.45),
                    (53, "C5", 0.8), (54, "F5", 0.8), (55, "A5", 0.85), (58, "G5", 0.6), (61, "F5", 0.6),
                    (65, "E5", 0.7), (67, "G5", 0.65), (70, "C6", 0.7), (73, "A5", 0.55),
                    (77, "D6", 0.65), (80, "C6", 0.6), (83, "A#5", 0.55), (86, "A5", 0.7), (88, "C6", 0.6),
                    (90, "F6", 0.55)])
    glints = [{"step": s, "length": 0.05, "note": n, "gain": g} for s, n, g in
              [(52.5, "A6", 0.6), (57, "C7", 0.45), (66.5, "G6", 0.45), (74, "E7", 0.4), (81.5, "F6", 0.45),
               (84, "A6", 0.4), (87, "C7", 0.45), (89.5, "F7", 0.4), (91, "A6", 0.35),
               # the stars over the lake and the result's stars, one by one
               (95, "D7", 0.35), (96.5, "F7", 0.3), (97.5, "A6", 0.45), (98.5, "C7", 0.45), (99.5, "D7", 0.45),
               (100.5, "F7", 0.5), (103, "A6", 0.3), (105, "D7", 0.25)]]
    return _song("movie_upstream",
                 "Level 7's movie: the menu's instruments in D minor against the rapids, a soft heartbeat while "
                 "the black fish close in, then the light from upstream turns it to F major and it climbs to a "
                 "bright open chord as the shoal swims into the light; the stars of the lake and of the level's "
                 "result glint over a last B-flat chord. 54 s, played once. Written by "
                 "tools/moviegen/music.py.",
                 108, [_track("drone", 0.42, drone), _track("pads", 0.38, [
                     {"step": s, "length": l, "chord": c} for s, l, c in chords]), _pulse(pulse),
                      _track("bells", 0.5, bells), _track("glints", 0.2, glints)], 71)


def ending(bloom_steps):
    # 74 s = 148 steps in D major: a hushed B minor pond (0-12 s), the light spreading (G, D),
    # a glint for every flower as it opens, then the reunion's warm walk (D, Bm, G, A) and a long
    # last D that fades into the credits.
    chords = [(0, 23, "B2 F#3 B3 D4"), (24, 15, "G2 D3 B3 D4"), (40, 15, "D3 A3 D4 F#4"),
              (56, 15, "A2 E3 A3 C#4"), (72, 15, "G2 D3 B3 D4"), (88, 15, "D3 A3 D4 F#4"),
              (104, 7, "B2 F#3 B3 D4"), (112, 7, "G2 D3 B3 D4"), (120, 7, "A2 E3 A3 C#4"),
              (128, 20, "D3 A3 D4 F#4 A4")]
    drone = [{"step": 0, "length": 40, "note": "B1"}, {"step": 40, "length": 64, "note": "D2"},
             {"step": 104, "length": 44, "note": "D2"}]
    bells = _bells([(5, "F#4", 0.45), (9, "B4", 0.4), (16, "D5", 0.4), (21, "C#5", 0.35),
                    (26, "D5", 0.5), (29, "B4", 0.45), (33, "G4", 0.4), (42, "A4", 0.55), (45, "D5", 0.55),
                    (48, "F#5", 0.6), (58, "E5", 0.5), (61, "C#5", 0.5),
                    (88, "F#5", 0.7), (90, "A5", 0.65), (92, "B5", 0.6), (95, "A5", 0.6), (97, "F#5", 0.55),
                    (100, "E5", 0.55), (104, "D5", 0.6), (106, "F#5", 0.6), (108, "B5", 0.6), (112, "D6", 0.6),
                    (114, "B5", 0.55), (117, "G5", 0.5), (120, "A5", 0.6), (122, "C#6", 0.55),
                    (124, "E6", 0.5), (128, "D6", 0.7), (131, "A5", 0.5), (134, "F#5", 0.45), (138, "D5", 0.4)])
    notes = ["A6", "D7", "F#6", "B6", "E7", "A6", "C#7", "F#7", "D7"]
    glints = [{"step": round(s * 2) / 2, "length": 0.05, "note": notes[i % len(notes)], "gain": 0.55}
              for i, s in enumerate(bloom_steps)]
    return _song("movie_ending",
                 "The ending's movie: the menu's instruments, hushed in B minor over the dark pond, opening into "
                 "D major as the light spreads, a glint for every flower that opens, the warm walk D, Bm, G, A "
                 "for the reunion and a long last D chord into the credits. 74 s, played once. Written by "
                 "tools/moviegen/music.py.",
                 148, [_track("drone", 0.4, drone), _track("pads", 0.36, [
                     # hushed over the dark pond, opening up with the light, fullest for the reunion
                     {"step": s, "length": l, "chord": c, "gain": 0.55 if s < 24 else 0.75 if s < 88 else 1.0}
                     for s, l, c in chords]),
                      _track("bells", 0.5, bells), _track("glints", 0.22, glints)], 92)
