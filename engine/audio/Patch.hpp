#pragma once
// Synth patches: every sound and every piece of music is described in a small JSON file
// (assets/audio/*.json) and rendered once to PCM, so the game ships no recorded audio.
//
// The file format. Times are seconds, frequencies Hz, gains linear, pans -1 (left) .. 1 (right).
// Unknown keys are errors (a misspelt key would otherwise silently change the sound); every
// object may carry a "comment" string, which is ignored.
//
//   {
//     "name":      "bloop",          optional, for logs
//     "length":    1.5,              the clip's length; default: the end of the last note plus
//                                    "tail" (one-shots) or loopSteps steps (sequences)
//     "tail":      0.0,              seconds added after the last note when "length" is absent
//     "gain":      1.0,              applied to the whole mix
//     "normalize": 0.0,              > 0: scale the mix so its peak is this (0..1); a mix that
//                                    would clip is always scaled down to a peak of 0.98
//     "seed":      1,                seeds every noise oscillator, so a render is repeatable
//     "loop":      false,            true: the tail past "length" wraps to the start, so the clip
//                                    loops without a seam (reverb tails included)
//     "voices":    [ voice, ... ],   layered one-shot voices, each rendered once
//     "sequence":  sequence,         music: tracks of steps on a tempo grid
//     "effects":   [ effect, ... ]   applied in order to the whole mix
//   }
//
// A layer says how a sound is made, without saying when or which note:
//   "osc":        "sine" | "triangle" | "square" | "saw" | "noise" | "pink"   (default "sine")
//   "pulseWidth": 0.5                square duty cycle, 0.05 .. 0.95
//   "gain": 1.0, "pan": 0.0
//   "ratio":      1.0                frequency multiplier (inharmonic partials for bells: 2.76, 5.4)
//   "detune":     0                  cents
//   "envelope":   { "attack": 0.005, "decay": 0, "sustain": 1, "release": 0.05, "curve": 1 }
//                 linear attack; decay and release ramps are 1-(1-x)^curve, so curve 3 gives the
//                 quick-then-slow fall of a plucked or struck sound; the level is exactly zero
//                 at the end of the release
//   "vibrato":    { "rate": 5, "depth": 15 }     Hz, cents
//   "tremolo":    { "rate": 4, "depth": 0.3 }    Hz, fraction of the level (0..1)
//   "filter":     filter                         see the effect of type "lowpass" below
//
// A voice is a layer plus its note:
//   "note":     "C4" | "F#5" | "Bb3" | 261.6     name (A4 = 440 Hz, equal temperament) or Hz;
//                                                noise voices need none
//   "chord":    [ "A3", "C4", "E4" ] | "A3 C4 E4"   instead of "note": one voice per note
//   "to":       "C5",  "glide": 0.2              pitch glide to this note over "glide" seconds
//                                                (chords glide by the same interval)
//   "start":    0.0,   "duration": 0.25          when the note starts and how long it is held;
//                                                the release follows the hold
//
// A sequence:
//   "tempo": 72,  "stepsPerBeat": 2,  "loopSteps": 64       beats per minute; steps per beat; the
//                                                           loop's length in steps
//   "tracks": [ track, ... ]
// A track:
//   "name": "pad", "gain": 1.0, "pan": 0.0, "transpose": 0 (semitones),
//   "layers":  [ layer, ... ]        every note of the track plays all of these
//   "gate":    1.0                   fraction of its steps a note is held (release follows)
//   "steps":   [ "A3", "-", ".", "C4 E4 G4", ... ]   one entry per step, repeated until
//              loopSteps is filled: a note, a chord (names separated by spaces), "." a rest,
//              "-" holds the previous note one step longer
//   "events":  [ { "step": 0, "length": 16, "note"|"chord": ..., "to", "glide", "gain" } ]
//              (step and length count steps; fractions are allowed)
//              sparse notes placed by step, for pads and lone melody notes
//   "effects": [ effect, ... ]       applied to this track before the mix
//
// An effect (also the shape of a layer's "filter", where "type" defaults to "lowpass"):
//   { "type": "lowpass" | "highpass", "cutoff": 1200, "q": 0.707, "poles": 2,
//     "cutoffTo": 0, "sweep": 0 }    poles 1 = one-pole, 2 = biquad; cutoffTo > 0 sweeps the
//                                    cutoff there over "sweep" seconds (from the note's start
//                                    in a layer, from the clip's start in an effect)
//   { "type": "delay",  "time": 0.3, "feedback": 0.35, "wet": 0.3, "dry": 1.0, "pingPong": false }
//   { "type": "reverb", "size": 0.7, "damping": 0.4, "wet": 0.3, "dry": 1.0, "width": 1.0 }
//                                    parallel combs into allpasses: a wide, watery space

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine::audio {

enum class Waveform { Sine, Triangle, Square, Saw, WhiteNoise, PinkNoise };
enum class FilterType { LowPass, HighPass };
enum class EffectType { Filter, Delay, Reverb };

struct Envelope {
    float attack = 0.005f;  ///< seconds
    float decay = 0.0f;     ///< seconds
    float sustain = 1.0f;   ///< level 0..1
    float release = 0.05f;  ///< seconds
    float curve = 1.0f;     ///< exponent of the decay and release ramps

    /// Level 0..1 at `t` seconds after the note starts, for a note held `held` seconds.
    float level(double t, double held) const;
};

struct Modulation {
    float rate = 0.0f;   ///< Hz
    float depth = 0.0f;  ///< cents (vibrato) or fraction of the level (tremolo)
};

struct FilterSettings {
    bool enabled = false;
    FilterType type = FilterType::LowPass;
    int poles = 2;
    float cutoff = 1000.0f;  ///< Hz
    float q = 0.7071f;
    float cutoffTo = 0.0f;  ///< Hz; 0 = no sweep
    float sweep = 0.0f;     ///< seconds
};

struct Effect {
    EffectType type = EffectType::Filter;
    FilterSettings filter;
    float time = 0.3f;       ///< delay seconds
    float feedback = 0.35f;  ///< delay feedback 0..0.95
    bool pingPong = false;
    float size = 0.7f;     ///< reverb room size 0..1
    float damping = 0.4f;  ///< reverb high damping 0..1
    float width = 1.0f;    ///< reverb stereo width 0..1
    float wet = 0.3f;
    float dry = 1.0f;
};

struct Layer {
    Waveform wave = Waveform::Sine;
    float pulseWidth = 0.5f;
    float gain = 1.0f;
    float pan = 0.0f;
    float ratio = 1.0f;
    float detune = 0.0f;  ///< cents
    Envelope envelope;
    Modulation vibrato;
    Modulation tremolo;
    FilterSettings filter;
};

struct NoteEvent {
    double start = 0.0;         ///< seconds from the clip's start
    double duration = 0.25;     ///< seconds held before the release
    std::vector<double> freqs;  ///< Hz, one per chord note; empty for pure noise
    double glideRatio = 1.0;    ///< frequency multiplier reached at the end of the glide
    double glideTime = 0.0;     ///< seconds
    float gain = 1.0f;
};

struct Track {
    std::string name;
    std::vector<Layer> layers;
    std::vector<NoteEvent> notes;
    float gain = 1.0f;
    float pan = 0.0f;
    std::vector<Effect> effects;
};

struct Patch {
    std::string name;
    double length = 0.0;  ///< seconds, always set after parsing
    float gain = 1.0f;
    float normalize = 0.0f;
    uint32_t seed = 1;
    bool loop = false;
    std::vector<Track> tracks;  ///< one-shot voices become one track each
    std::vector<Effect> effects;
};

/// Parses a patch; on failure returns nothing and sets `error` to "<fileName>: <JSON path>: <what>".
std::optional<Patch> parsePatch(std::string_view text, std::string_view fileName, std::string& error);

/// Frequency in Hz of a note name such as "C4", "F#5" or "Bb3" (A4 = 440 Hz); nothing if malformed.
std::optional<double> noteFrequency(std::string_view name);

/// Seconds a voice with this layer sounds past its hold (its release).
inline double releaseTail(const Layer& layer) { return layer.envelope.release; }

}  // namespace engine::audio
