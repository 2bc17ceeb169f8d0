/*
 * Turns a JSON patch into a Patch of tracks, layers, notes and effects, with times in seconds and
 * pitches in Hz. parsePatch reads the text and hands the tree to parseRoot, whose helpers walk
 * down it and pass along the path of the element they are reading. The first problem throws a
 * PatchError with that path, and parsePatch turns it into an error string, so no half-read patch
 * gets out. Standalone voices and sequence tracks both end up as Track objects; a step pattern is
 * unrolled into plain note events on the way.
 */
#include "engine/audio/Patch.hpp"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <nlohmann/json.hpp>
#include <sstream>
#include <stdexcept>

#include "engine/data/Json.hpp"

namespace engine::audio {

using nlohmann::json;

namespace {

// Carries the path apart from the message, so parsePatch can put the file name in front and format
// both.
struct PatchError : std::runtime_error {
    PatchError(std::string where, const std::string& what)
        : std::runtime_error(what), path(std::move(where)) {}
    std::string path;
};

// Builds paths such as /voices/0/note, which tell the patch's author where the error is.
std::string child(const std::string& path, std::string_view key) { return path + "/" + std::string(key); }
std::string child(const std::string& path, size_t index) { return path + "/" + std::to_string(index); }

// Being noreturn, it lets functions such as waveform() end in a failure without a dummy return
// value.
[[noreturn]] void fail(const std::string& path, const std::string& what) { throw PatchError(path, what); }

void expectObject(const json& j, const std::string& path) {
    if (!j.is_object()) fail(path, "expected an object");
}

// Unknown keys are refused so a misspelt field cannot silently fall back to its default.
void checkKeys(const json& j, const std::string& path, std::initializer_list<std::string_view> allowed) {
    for (auto it = j.begin(); it != j.end(); ++it) {
        // Lets notes to the reader stand in the objects checked here.
        if (it.key() == "comment") continue;
        if (std::find(allowed.begin(), allowed.end(), it.key()) == allowed.end())
            fail(child(path, it.key()), "unknown key");
    }
}

// The bounds are inclusive and apply to values given in the JSON; a fallback is returned
// unchecked.
double number(const json& j, const std::string& path, std::string_view key, double fallback, double min,
              double max) {
    auto it = j.find(key);
    if (it == j.end()) return fallback;
    if (!it->is_number()) fail(child(path, key), "expected a number");
    double v = it->get<double>();
    if (!std::isfinite(v) || v < min || v > max) {
        std::ostringstream out;
        out << "must be between " << min << " and " << max;
        fail(child(path, key), out.str());
    }
    return v;
}

float numberF(const json& j, const std::string& path, std::string_view key, float fallback, double min,
              double max) {
    // The range is checked in double, before rounding to float could move a value across a bound.
    return static_cast<float>(number(j, path, key, fallback, min, max));
}

bool boolean(const json& j, const std::string& path, std::string_view key, bool fallback) {
    auto it = j.find(key);
    if (it == j.end()) return fallback;
    if (!it->is_boolean()) fail(child(path, key), "expected true or false");
    return it->get<bool>();
}

std::string string(const json& j, const std::string& path, std::string_view key, std::string fallback) {
    auto it = j.find(key);
    if (it == j.end()) return fallback;
    if (!it->is_string()) fail(child(path, key), "expected a string");
    return it->get<std::string>();
}

// Accepts a frequency in Hz or a note name, so 440 and "A4" give the same result. Transposition is
// left to the caller.
double pitch(const json& j, const std::string& path) {
    if (j.is_number()) {
        double hz = j.get<double>();
        // Written as a negated range test so that a NaN would fail as well.
        if (!(hz > 0.0 && hz < 22050.0)) fail(path, "frequency must be between 0 and 22050 Hz");
        return hz;
    }
    if (!j.is_string()) fail(path, "expected a note name or a frequency");
    auto hz = noteFrequency(j.get<std::string>());
    if (!hz) fail(path, "bad note name \"" + j.get<std::string>() + "\"");
    return *hz;
}

// Splits chords such as "C4+E4 G4" into three names; repeated separators give no empty words.
std::vector<std::string> splitWords(std::string_view text) {
    std::vector<std::string> words;
    std::string word;
    for (char c : text) {
        if (c == ' ' || c == '+' || c == '\t') {
            if (!word.empty()) words.push_back(std::move(word));
            // A moved-from string has unspecified contents, so it is cleared before reuse.
            word.clear();
        } else {
            word += c;
        }
    }
    if (!word.empty()) words.push_back(std::move(word));
    return words;
}

// Fields left out keep the defaults of Envelope itself, which serve as the fallbacks.
Envelope parseEnvelope(const json& j, const std::string& path) {
    expectObject(j, path);
    checkKeys(j, path, {"attack", "decay", "sustain", "release", "curve"});
    Envelope e;
    e.attack = numberF(j, path, "attack", e.attack, 0.0, 60.0);
    e.decay = numberF(j, path, "decay", e.decay, 0.0, 60.0);
    e.sustain = numberF(j, path, "sustain", e.sustain, 0.0, 1.0);
    e.release = numberF(j, path, "release", e.release, 0.0, 60.0);
    e.curve = numberF(j, path, "curve", e.curve, 0.1, 10.0);
    return e;
}

// The caller sets the largest depth because the unit differs: vibrato allows up to 1200 and
// tremolo up to 1.
Modulation parseModulation(const json& j, const std::string& path, double maxDepth) {
    expectObject(j, path);
    checkKeys(j, path, {"rate", "depth"});
    Modulation m;
    m.rate = numberF(j, path, "rate", 0.0, 0.0, 100.0);
    m.depth = numberF(j, path, "depth", 0.0, 0.0, maxDepth);
    return m;
}

FilterType filterType(const std::string& name, const std::string& path) {
    if (name == "lowpass") return FilterType::LowPass;
    if (name == "highpass") return FilterType::HighPass;
    fail(path, "unknown filter type \"" + name + "\" (lowpass, highpass)");
}

// The filter keys are shared by a layer's "filter" and a filter effect.
void readFilterFields(const json& j, const std::string& path, FilterSettings& f) {
    // Giving a filter at all switches it on; filterBuffer skips settings that are not enabled.
    f.enabled = true;
    f.type = filterType(string(j, path, "type", "lowpass"), child(path, "type"));
    f.poles = static_cast<int>(number(j, path, "poles", 2, 1, 2));
    // The cast above would turn 1.5 into 1, so non-integers are refused here. That includes 2.0,
    // which JSON stores as a float.
    if (j.contains("poles") && !j["poles"].is_number_integer()) fail(child(path, "poles"), "expected 1 or 2");
    f.cutoff = numberF(j, path, "cutoff", f.cutoff, 10.0, 20000.0);
    f.q = numberF(j, path, "q", f.q, 0.1, 20.0);
    // Zero means no sweep, and filterBuffer tests for exactly that. Values between 0 and 10 are
    // refused, since the filter would clamp them to 10 Hz anyway.
    f.cutoffTo = numberF(j, path, "cutoffTo", 0.0, 0.0, 20000.0);
    if (f.cutoffTo != 0.0f && f.cutoffTo < 10.0f)
        fail(child(path, "cutoffTo"), "must be 0 or at least 10 Hz");
    f.sweep = numberF(j, path, "sweep", 0.0, 0.0, 600.0);
}

FilterSettings parseFilter(const json& j, const std::string& path) {
    expectObject(j, path);
    checkKeys(j, path, {"type", "cutoff", "q", "poles", "cutoffTo", "sweep"});
    FilterSettings f;
    readFilterFields(j, path, f);
    return f;
}

// The type is read first because it decides which keys are allowed.
Effect parseEffect(const json& j, const std::string& path) {
    expectObject(j, path);
    Effect e;
    std::string type = string(j, path, "type", "");
    if (type == "lowpass" || type == "highpass") {
        checkKeys(j, path, {"type", "cutoff", "q", "poles", "cutoffTo", "sweep"});
        e.type = EffectType::Filter;
        // The effect's own type doubles as the filter type, so the same key is read again there.
        readFilterFields(j, path, e.filter);
    } else if (type == "delay") {
        checkKeys(j, path, {"type", "time", "feedback", "wet", "dry", "pingPong"});
        e.type = EffectType::Delay;
        e.time = numberF(j, path, "time", e.time, 0.001, 5.0);
        // Staying below 1 makes the echoes die away and keeps the logarithm in effectTail away
        // from zero.
        e.feedback = numberF(j, path, "feedback", e.feedback, 0.0, 0.95);
        e.pingPong = boolean(j, path, "pingPong", false);
        e.wet = numberF(j, path, "wet", e.wet, 0.0, 4.0);
        e.dry = numberF(j, path, "dry", e.dry, 0.0, 4.0);
    } else if (type == "reverb") {
        checkKeys(j, path, {"type", "size", "damping", "wet", "dry", "width"});
        e.type = EffectType::Reverb;
        // This range holds the reverb's comb feedback between 0.7 and 0.98.
        e.size = numberF(j, path, "size", e.size, 0.0, 1.0);
        e.damping = numberF(j, path, "damping", e.damping, 0.0, 1.0);
        e.width = numberF(j, path, "width", e.width, 0.0, 1.0);
        e.wet = numberF(j, path, "wet", e.wet, 0.0, 4.0);
        e.dry = numberF(j, path, "dry", e.dry, 0.0, 4.0);
    } else {
        fail(child(path, "type"), "unknown effect type \"" + type + "\" (lowpass, highpass, delay, reverb)");
    }
    return e;
}

std::vector<Effect> parseEffects(const json& j, const std::string& path) {
    if (!j.is_array()) fail(path, "expected an array of effects");
    std::vector<Effect> effects;
    // Effects keep the order of the array, and the index goes into the error path.
    for (size_t i = 0; i < j.size(); ++i) effects.push_back(parseEffect(j[i], child(path, i)));
    return effects;
}

Waveform waveform(const std::string& name, const std::string& path) {
    if (name == "sine") return Waveform::Sine;
    if (name == "triangle") return Waveform::Triangle;
    if (name == "square") return Waveform::Square;
    if (name == "saw") return Waveform::Saw;
    if (name == "noise") return Waveform::WhiteNoise;
    if (name == "pink") return Waveform::PinkNoise;
    fail(path, "unknown oscillator \"" + name + "\" (sine, triangle, square, saw, noise, pink)");
}

// Expands inside the key lists of parseVoice and parseTrack. A new field in readLayer has to be
// added here too, or checkKeys refuses it.
#define RB_LAYER_KEYS \
    "osc", "pulseWidth", "gain", "pan", "ratio", "detune", "envelope", "vibrato", "tremolo", "filter"

// The layer keys only; the caller has already checked the object's full key set.
Layer readLayer(const json& j, const std::string& path) {
    Layer l;
    l.wave = waveform(string(j, path, "osc", "sine"), child(path, "osc"));
    l.pulseWidth = numberF(j, path, "pulseWidth", l.pulseWidth, 0.05, 0.95);
    l.gain = numberF(j, path, "gain", l.gain, 0.0, 16.0);
    l.pan = numberF(j, path, "pan", l.pan, -1.0, 1.0);
    l.ratio = numberF(j, path, "ratio", l.ratio, 0.01, 64.0);
    l.detune = numberF(j, path, "detune", l.detune, -2400.0, 2400.0);
    // Optional parts left out keep the defaults of Layer.
    if (j.contains("envelope")) l.envelope = parseEnvelope(j["envelope"], child(path, "envelope"));
    if (j.contains("vibrato")) l.vibrato = parseModulation(j["vibrato"], child(path, "vibrato"), 1200.0);
    if (j.contains("tremolo")) l.tremolo = parseModulation(j["tremolo"], child(path, "tremolo"), 1.0);
    if (j.contains("filter")) l.filter = parseFilter(j["filter"], child(path, "filter"));
    return l;
}

// "note" or "chord", and the optional glide, shared by voices and sequence events.
void readPitch(const json& j, const std::string& path, NoteEvent& e, double transpose) {
    // Twelve semitones double the frequency: a transpose of 12 gives 2, and -12 gives 0.5.
    double shift = std::pow(2.0, transpose / 12.0);
    if (j.contains("note") && j.contains("chord")) fail(child(path, "chord"), "give either note or chord");
    if (j.contains("note")) {
        e.freqs.push_back(pitch(j["note"], child(path, "note")) * shift);
    } else if (j.contains("chord")) {
        const json& c = j["chord"];
        std::string cpath = child(path, "chord");
        if (c.is_string()) {
            for (const auto& word : splitWords(c.get<std::string>())) {
                auto hz = noteFrequency(word);
                if (!hz) fail(cpath, "bad note name \"" + word + "\"");
                e.freqs.push_back(*hz * shift);
            }
        } else if (c.is_array()) {
            for (size_t i = 0; i < c.size(); ++i) e.freqs.push_back(pitch(c[i], child(cpath, i)) * shift);
        } else {
            fail(cpath, "expected an array of notes");
        }
        // Catches an empty array as well as a string made up of separators.
        if (e.freqs.empty()) fail(cpath, "a chord needs at least one note");
    }
    if (j.contains("to")) {
        // The ratio below divides by the first frequency, so there must be one; a noise voice
        // without a note cannot glide.
        if (e.freqs.empty()) fail(child(path, "to"), "a glide needs a note to start from");
        // Relative to the first note of a chord. The start already includes the shift, so it
        // cancels out: A4 to A5 gives 2 at any transpose.
        e.glideRatio = pitch(j["to"], child(path, "to")) * shift / e.freqs.front();
        e.glideTime = number(j, path, "glide", 0.1, 0.0, 600.0);
    } else if (j.contains("glide")) {
        fail(child(path, "glide"), "a glide needs \"to\"");
    }
}

// Noise has no frequency, so it can play from an event without notes.
bool needsPitch(const Layer& l) { return l.wave != Waveform::WhiteNoise && l.wave != Waveform::PinkNoise; }

// A voice becomes a track with one layer and one note. Its gain and pan belong to the layer, and
// the track keeps its defaults.
Track parseVoice(const json& j, const std::string& path) {
    expectObject(j, path);
    checkKeys(j, path, {RB_LAYER_KEYS, "note", "chord", "to", "glide", "start", "duration"});
    Track t;
    t.layers.push_back(readLayer(j, path));
    NoteEvent e;
    readPitch(j, path, e, 0.0);
    if (e.freqs.empty() && needsPitch(t.layers.front())) fail(path, "a tonal voice needs a note or chord");
    e.start = number(j, path, "start", 0.0, 0.0, 3600.0);
    e.duration = number(j, path, "duration", 0.25, 0.0, 3600.0);
    t.notes.push_back(std::move(e));
    return t;
}

// Times in the JSON count steps and are converted to seconds here. A track may have both steps and
// events; their notes go into the same list, steps first.
Track parseTrack(const json& j, const std::string& path, double stepSeconds, int loopSteps) {
    expectObject(j, path);
    checkKeys(j, path, {"name", "gain", "pan", "transpose", "layers", "gate", "steps", "events", "effects"});
    Track t;
    t.name = string(j, path, "name", "");
    t.gain = numberF(j, path, "gain", 1.0, 0.0, 16.0);
    t.pan = numberF(j, path, "pan", 0.0, -1.0, 1.0);
    double transpose = number(j, path, "transpose", 0.0, -48.0, 48.0);
    // Scales note lengths without moving their starts: 0.5 sounds for half of the written length,
    // and values above 1 overlap the next step.
    double gate = number(j, path, "gate", 1.0, 0.01, 16.0);

    auto layers = j.find("layers");
    if (layers == j.end() || !layers->is_array() || layers->empty())
        fail(child(path, "layers"), "a track needs a non-empty array of layers");
    for (size_t i = 0; i < layers->size(); ++i) {
        const json& l = (*layers)[i];
        std::string lpath = child(child(path, "layers"), i);
        expectObject(l, lpath);
        checkKeys(l, lpath, {RB_LAYER_KEYS});
        t.layers.push_back(readLayer(l, lpath));
    }
    // One pitched layer is enough to make a note compulsory in the track's events.
    bool tonal = std::any_of(t.layers.begin(), t.layers.end(), needsPitch);

    if (j.contains("steps")) {
        const json& steps = j["steps"];
        std::string spath = child(path, "steps");
        if (!steps.is_array() || steps.empty()) fail(spath, "expected a non-empty array of steps");
        // Parse the pattern once, then lay it down repeatedly across the loop.
        struct Hit {
            int step;
            int length;
            std::vector<double> freqs;
        };
        std::vector<Hit> hits;
        for (size_t i = 0; i < steps.size(); ++i) {
            std::string at = child(spath, i);
            if (!steps[i].is_string()) fail(at, "expected a note, a chord, \".\" or \"-\"");
            std::string s = steps[i].get<std::string>();
            // A rest adds no hit, which also breaks the chain for a following "-".
            if (s == "." || s.empty()) continue;
            if (s == "-") {
                // The last hit must end exactly where this step begins. "C4", "-", "-" gives one
                // hit of length 3, while "C4", ".", "-" fails because 0 + 1 is not 2.
                if (hits.empty() || hits.back().step + hits.back().length != static_cast<int>(i))
                    fail(at, "\"-\" must follow a note or another \"-\"");
                ++hits.back().length;
                continue;
            }
            Hit hit{static_cast<int>(i), 1, {}};
            for (const auto& word : splitWords(s)) {
                auto hz = noteFrequency(word);
                if (!hz) fail(at, "bad note name \"" + word + "\"");
                hit.freqs.push_back(*hz * std::pow(2.0, transpose / 12.0));
            }
            hits.push_back(std::move(hit));
        }
        int patternLength = static_cast<int>(steps.size());
        // The last pass may be cut short: a 4-step pattern in a 10-step loop starts at 0, 4 and 8,
        // and the third pass plays just its first two steps.
        for (int offset = 0; offset < loopSteps; offset += patternLength) {
            for (const auto& hit : hits) {
                // Hits are in step order, so the rest of this pass lies beyond the loop as well.
                if (offset + hit.step >= loopSteps) break;
                NoteEvent e;
                e.start = (offset + hit.step) * stepSeconds;
                // The length is not cut at the loop's end, so a long last note can ring past it.
                e.duration = hit.length * stepSeconds * gate;
                e.freqs = hit.freqs;
                t.notes.push_back(std::move(e));
            }
        }
    }
    if (j.contains("events")) {
        const json& events = j["events"];
        std::string epath = child(path, "events");
        if (!events.is_array()) fail(epath, "expected an array of events");
        for (size_t i = 0; i < events.size(); ++i) {
            const json& ev = events[i];
            std::string at = child(epath, i);
            expectObject(ev, at);
            checkKeys(ev, at, {"step", "length", "note", "chord", "to", "glide", "gain"});
            // Checked separately, or a forgotten step would quietly become step 0.
            if (!ev.contains("step")) fail(child(at, "step"), "an event needs its step");
            NoteEvent e;
            // Steps may be fractional, so 2.5 starts a note midway between two steps.
            e.start = number(ev, at, "step", 0.0, 0.0, 1e6) * stepSeconds;
            e.duration = number(ev, at, "length", 1.0, 0.0, 1e6) * stepSeconds * gate;
            e.gain = numberF(ev, at, "gain", 1.0, 0.0, 16.0);
            readPitch(ev, at, e, transpose);
            if (e.freqs.empty() && tonal) fail(at, "a tonal track's event needs a note or chord");
            t.notes.push_back(std::move(e));
        }
    }
    if (!j.contains("steps") && !j.contains("events")) fail(path, "a track needs steps or events");
    if (j.contains("effects")) t.effects = parseEffects(j["effects"], child(path, "effects"));
    return t;
}

// The longest release among the layers is added to all notes, so the result is the time when the
// last sound has faded. A track without notes gives 0.
double noteEnd(const Track& t) {
    double tail = 0.0;
    for (const auto& l : t.layers) tail = std::max(tail, releaseTail(l));
    double end = 0.0;
    for (const auto& n : t.notes) end = std::max(end, n.start + n.duration + tail);
    return end;
}

Patch parseRoot(const json& j) {
    const std::string root;
    expectObject(j, "/");
    checkKeys(
        j, root,
        {"name", "length", "tail", "gain", "normalize", "seed", "loop", "voices", "sequence", "effects"});
    Patch p;
    p.name = string(j, root, "name", "");
    p.gain = numberF(j, root, "gain", 1.0, 0.0, 16.0);
    p.normalize = numberF(j, root, "normalize", 0.0, 0.0, 1.0);
    if (j.contains("seed") && !j["seed"].is_number_integer()) fail("/seed", "expected an integer");
    // The upper bound is the largest 32-bit unsigned value, which a double holds exactly, so the
    // cast cannot overflow.
    p.seed = static_cast<uint32_t>(number(j, root, "seed", 1, 0, 4294967295.0));
    p.loop = boolean(j, root, "loop", false);
    double tail = number(j, root, "tail", 0.0, 0.0, 60.0);

    // Length used when the patch gives none: the latest voice end plus tail, or the sequence's
    // loop if that is longer.
    double derived = 0.0;
    if (j.contains("voices")) {
        const json& voices = j["voices"];
        if (!voices.is_array()) fail("/voices", "expected an array of voices");
        for (size_t i = 0; i < voices.size(); ++i) {
            p.tracks.push_back(parseVoice(voices[i], child("/voices", i)));
            derived = std::max(derived, noteEnd(p.tracks.back()) + tail);
        }
    }
    if (j.contains("sequence")) {
        const json& s = j["sequence"];
        const std::string spath = "/sequence";
        expectObject(s, spath);
        checkKeys(s, spath, {"tempo", "stepsPerBeat", "loopSteps", "tracks"});
        double tempo = number(s, spath, "tempo", 90.0, 10.0, 400.0);
        int stepsPerBeat = static_cast<int>(number(s, spath, "stepsPerBeat", 2, 1, 16));
        // Tempo 90 with 2 steps per beat gives 60 / 90 / 2 = 0.333 s a step, so 16 steps last 5.33
        // s.
        double stepSeconds = 60.0 / tempo / stepsPerBeat;
        if (!s.contains("loopSteps") || !s["loopSteps"].is_number_integer())
            fail(child(spath, "loopSteps"), "expected the loop's length in steps (an integer)");
        int loopSteps = static_cast<int>(number(s, spath, "loopSteps", 16, 1, 100000));
        // A missing key becomes a null value, which fails the array test below with the same
        // message.
        const json& tracks = s.contains("tracks") ? s["tracks"] : json();
        if (!tracks.is_array() || tracks.empty())
            fail(child(spath, "tracks"), "expected a non-empty array of tracks");
        for (size_t i = 0; i < tracks.size(); ++i)
            p.tracks.push_back(
                parseTrack(tracks[i], child(child(spath, "tracks"), i), stepSeconds, loopSteps));
        // The loop's length counts here, not the end of its notes, so a ringing release does not
        // stretch the loop.
        derived = std::max(derived, loopSteps * stepSeconds);
    }
    // Also reached when voices is an empty array and there is no sequence.
    if (p.tracks.empty()) fail(root.empty() ? "/" : root, "a patch needs voices or a sequence");
    if (j.contains("effects")) p.effects = parseEffects(j["effects"], "/effects");
    // An explicit length wins even if it is shorter than the notes.
    p.length = number(j, root, "length", derived, 0.001, 3600.0);
    return p;
}

#undef RB_LAYER_KEYS

}  // namespace

// Reads a letter in either case, then sharps or flats, then an octave from -9 to 9. Anything else
// gives no value, and the caller reports it.
std::optional<double> noteFrequency(std::string_view name) {
    static constexpr int kSemitone[7] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G from C
    if (name.empty()) return std::nullopt;
    char letter = name[0];
    if (letter >= 'a' && letter <= 'g') letter = static_cast<char>(letter - 'a' + 'A');
    if (letter < 'A' || letter > 'G') return std::nullopt;
    int semitone = kSemitone[letter - 'A'];
    size_t i = 1;
    // The first character is already taken as the letter, so "bb3" reads as B flat. Accidentals
    // can be stacked.
    while (i < name.size() && (name[i] == '#' || name[i] == 'b')) {
        semitone += name[i] == '#' ? 1 : -1;
        ++i;
    }
    if (i >= name.size()) return std::nullopt;
    bool negative = false;
    if (name[i] == '-') {
        negative = true;
        ++i;
    }
    // Exactly one digit must remain, so "C10" and "C4x" are both refused.
    if (i >= name.size() || i + 1 < name.size() || name[i] < '0' || name[i] > '9') return std::nullopt;
    int octave = (name[i] - '0') * (negative ? -1 : 1);
    // Octaves start at C: A4 is 5 * 12 + 9 = 69, which gives 440 Hz. Accidentals may cross the
    // octave, so B#4 is 72, the same as C5.
    int midi = (octave + 1) * 12 + semitone;
    return 440.0 * std::pow(2.0, (midi - 69) / 12.0);
}

std::optional<Patch> parsePatch(std::string_view text, std::string_view fileName, std::string& error) {
    json j;
    // parseJson gets the error string to fill in for text that is not valid JSON.
    if (!parseJson(text, std::string(fileName), j, error)) return std::nullopt;
    try {
        return parseRoot(j);
    } catch (const PatchError& e) {
        error = std::string(fileName) + ": " + (e.path.empty() ? "/" : e.path) + ": " + e.what();
    } catch (const std::exception& e) {
        // Other exceptions, such as those from the JSON library, have no path and are reported
        // against the root.
        error = std::string(fileName) + ": /: " + exceptionMessage(e);
    }
    return std::nullopt;
}

}  // namespace engine::audio
