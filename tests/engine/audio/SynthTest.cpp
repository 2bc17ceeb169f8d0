// The synth: patch parsing (with errors that point at the file and JSON path), envelopes,
// sequencing, effects, and every shipped patch rendering as stated.

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <optional>
#include <sstream>

#include "engine/audio/AudioClip.hpp"
#include "engine/audio/Dsp.hpp"
#include "engine/audio/Patch.hpp"
#include "engine/audio/Synth.hpp"

using namespace engine;
using namespace engine::audio;

namespace {

// Follows patches from JSON text through parsePatch to sound, either as renderMix's float stereo
// mix or as render's quantised Pcm. Error tests compare the start of the message, while tests of
// the sound mainly measure loudness in time windows with rms. parseOk is the shared way in: it
// records a failure and hands back an empty Patch, so the caller can run on. The last test renders
// the patches found under the shipped audio folder.
Patch parseOk(const std::string& text) {
    std::string error;
    auto patch = parsePatch(text, "test.json", error);
    EXPECT_TRUE(patch) << error;
    return patch ? *patch : Patch{};
}

// Root-mean-square of the left channel over [from, to) seconds.
double rms(const std::vector<float>& stereo, double from, double to) {
    auto a = static_cast<size_t>(from * kSampleRate), b = static_cast<size_t>(to * kSampleRate);
    // A window that reaches past the end is cut to the frames there are.
    b = std::min(b, stereo.size() / 2);
    double sum = 0;
    // Samples are interleaved, so 2 * f is the left one of frame f.
    for (size_t f = a; f < b; ++f) sum += stereo[2 * f] * stereo[2 * f];
    // An empty window counts as silence and avoids dividing by zero.
    return b > a ? std::sqrt(sum / static_cast<double>(b - a)) : 0.0;
}

std::string readText(const std::filesystem::path& p) {
    std::ifstream in(p);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// Reads the length from the raw JSON, apart from the patch parser, so the two can be compared. The
// JSON parse throws on bad text, so call it only after parsePatch has accepted the text.
std::optional<double> statedLength(const std::string& text) {
    auto j = nlohmann::json::parse(text);
    if (!j.contains("length")) return std::nullopt;
    return j["length"].get<double>();
}

}  // namespace

TEST(NoteNames, NamesAndFrequencies) {
    // The octave number changes at C, not at A, so accidentals can cross it: B#3 is the same pitch
    // as C4, and Cb4 is the B below it, 246.94 Hz. Small letters and negative octaves are
    // accepted.
    struct Case {
        const char* name;
        double hz;
    } cases[] = {{"A4", 440.0}, {"C4", 261.6256}, {"F#5", 739.9888}, {"Bb3", 233.0819},
                 {"a3", 220.0}, {"C-1", 8.1758},  {"B#3", 261.6256}, {"Cb4", 246.9417}};
    for (const auto& c : cases) {
        auto hz = noteFrequency(c.name);
        ASSERT_TRUE(hz) << c.name;
        EXPECT_NEAR(*hz, c.hz, 0.01) << c.name;
    }
    // In turn: empty, a letter outside A to G, no octave, an accidental but no octave, no letter,
    // a two-digit octave, trailing text, and an accidental without a letter.
    for (const char* bad : {"", "H4", "C", "C#", "4", "C44", "C4x", "#4"})
        EXPECT_FALSE(noteFrequency(bad)) << '"' << bad << '"';
}

TEST(PatchErrors, NameTheFileAndTheJsonPath) {
    // Paths count from zero. In the bad chord the error is at index 2, so the bare number 5 before
    // it is accepted as a note. In the step "E4 X9" the message quotes only the bad note, not the
    // whole step. The deeply nested input must end in an ordinary error with a path, of which only
    // the first levels are compared.
    struct Case {
        const char* what;
        std::string json;
        const char* expected;  // the error after "bad.json: "
    } cases[] = {
        {"syntax", R"({"voices": [)", "/voices/0: invalid JSON: parse error at line 1"},
        {"too large for a double", R"({"voices": [{"note": "C4", "gain": 1e400}]})",
         "/voices/0/gain: number overflow"},
        {"duplicate key", R"({"voices": [{"note": "C4", "note": "E4"}]})",
         "/voices/0/note: the key is given twice"},
        {"deep nesting", std::string(500, '[') + std::string(500, ']'),
         "/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0"},
        {"root not an object", R"([1])", "/: expected an object"},
        {"nothing to play", R"({"length": 1})", "/: a patch needs voices or a sequence"},
        {"unknown root key", R"({"voice": []})", "/voice: unknown key"},
        {"misspelt envelope key", R"({"voices": [{"note": "C4", "envelope": {"atack": 0.1}}]})",
         "/voices/0/envelope/atack: unknown key"},
        {"bad note", R"({"voices": [{"note": "H4"}]})", "/voices/0/note: bad note name \"H4\""},
        {"bad chord note", R"({"voices": [{"chord": ["C4", 5, "Q"]}]})", "/voices/0/chord/2: bad note name"},
        {"tonal voice without note", R"({"voices": [{"osc": "saw"}]})", "/voices/0: a tonal voice needs"},
        {"unknown oscillator", R"({"voices": [{"osc": "organ", "note": "C4"}]})",
         "/voices/0/osc: unknown oscillator"},
        {"out of range", R"({"voices": [{"note": "C4", "pulseWidth": 2}]})",
         "/voices/0/pulseWidth: must be between"},
        {"wrong type", R"({"voices": [{"note": "C4", "gain": "loud"}]})",
         "/voices/0/gain: expected a number"},
        {"unknown effect", R"({"voices": [{"note": "C4"}], "effects": [{"type": "chorus"}]})",
         "/effects/0/type: unknown effect type"},
        {"glide without to", R"({"voices": [{"note": "C4", "glide": 0.1}]})",
         "/voices/0/glide: a glide needs"},
        {"no loop length", R"({"sequence": {"tracks": []}})", "/sequence/loopSteps: expected"},
        {"hold with nothing to hold",
         R"({"sequence": {"loopSteps": 4, "tracks": [{"layers": [{}], "steps": ["-"]}]}})",
         "/sequence/tracks/0/steps/0: \"-\" must follow"},
        {"bad step note",
         R"({"sequence": {"loopSteps": 4, "tracks": [{"layers": [{}], "steps": ["C4", "E4 X9"]}]}})",
         "/sequence/tracks/0/steps/1: bad note name \"X9\""},
        {"event without step",
         R"({"sequence": {"loopSteps": 4, "tracks": [{"layers": [{}], "events": [{"note": "C4"}]}]}})",
         "/sequence/tracks/0/events/0/step: an event needs its step"},
        {"layer with a note key",
         R"({"sequence": {"loopSteps": 4, "tracks": [{"layers": [{"note": "C4"}], "steps": ["C4"]}]}})",
         "/sequence/tracks/0/layers/0/note: unknown key"},
    };
    for (const auto& c : cases) {
        std::string error;
        EXPECT_FALSE(parsePatch(c.json, "bad.json", error)) << c.what;
        // Compares from the start of the message, so an expected text may stop early but must
        // begin with the right file and path.
        EXPECT_EQ(error.rfind(std::string("bad.json: ") + c.expected, 0), 0u) << c.what << ": " << error;
    }
}

TEST(PatchParse, CommentsAreAllowedEverywhere) {
    // Unknown keys are errors elsewhere, so "comment" has to be let through at each level: root,
    // voice and envelope here.
    Patch p = parseOk(R"({"comment": "x", "voices": [{"comment": "y", "note": "C4",
                          "envelope": {"comment": "z"}}]})");
    EXPECT_EQ(p.tracks.size(), 1u);
}

TEST(PatchParse, LengthDefaultsToTheLastNoteEndOrTheLoop) {
    Patch oneShot = parseOk(R"({"tail": 0.5, "voices": [
        {"note": "C4", "start": 0.2, "duration": 0.3, "envelope": {"release": 0.4}},
        {"note": "E4", "start": 0.0, "duration": 0.1}]})");
    // The first voice ends last: it starts at 0.2, is held 0.3 and takes 0.4 to release, and the
    // tail adds 0.5, for 1.4 s.
    EXPECT_NEAR(oneShot.length, 0.2 + 0.3 + 0.4 + 0.5, 1e-6);
    Patch loop = parseOk(R"({"sequence": {"tempo": 120, "stepsPerBeat": 4, "loopSteps": 32,
        "tracks": [{"layers": [{}], "steps": ["C4"]}]}})");
    // At 120 beats a minute a beat is 0.5 s and a quarter-beat step 0.125 s, so 32 steps make 4 s.
    // The one-step pattern does not shorten the loop.
    EXPECT_NEAR(loop.length, 32 * 60.0 / 120 / 4, 1e-9);
}

TEST(Envelope, ShapeAndZeroAtReleaseEnd) {
    // Held for 1 s, this envelope peaks at 0.1 s, reaches its sustain level at 0.3 s, lets go at
    // 1.0 s and is silent from 1.3 s.
    Envelope e;
    e.attack = 0.1f;
    e.decay = 0.2f;
    e.sustain = 0.5f;
    e.release = 0.3f;
    // The curve bends the segments but must leave these corner values where they are.
    for (float curve : {1.0f, 3.0f}) {
        e.curve = curve;
        EXPECT_FLOAT_EQ(e.level(0.0, 1.0), 0.0f) << curve;
        EXPECT_NEAR(e.level(0.1, 1.0), 1.0f, 1e-5) << curve;
        EXPECT_FLOAT_EQ(e.level(0.5, 1.0), 0.5f) << curve;
        EXPECT_NEAR(e.level(1.0, 1.0), 0.5f, 1e-5) << curve;
        EXPECT_GT(e.level(1.29, 1.0), 0.0f) << curve;
        // Adds the float field instead of writing 1.3: 0.3f is slightly above 0.3, so 1.3 would
        // fall just before the end and the level might not be exactly zero.
        EXPECT_EQ(e.level(1.0 + e.release, 1.0), 0.0f) << curve;
        EXPECT_EQ(e.level(5.0, 1.0), 0.0f) << curve;
        // Let go mid-attack: the release falls from where the attack had got to.
        EXPECT_NEAR(e.level(0.05, 0.05), 0.5f, 1e-5) << curve;
        // The early release still takes its full 0.3 s, although it starts from 0.5 and not from
        // the sustain level.
        EXPECT_EQ(e.level(0.05 + e.release, 0.05), 0.0f) << curve;
    }
}

TEST(Envelope, RenderedVoiceIsSilentAfterItsRelease) {
    for (const char* osc : {"sine", "square", "saw", "triangle", "noise", "pink"}) {
        std::string text = std::string(R"({"length": 1.0, "voices": [{"osc": ")") + osc +
                           R"(", "note": "A3", "start": 0.1, "duration": 0.2,
                             "envelope": {"attack": 0.01, "release": 0.25, "curve": 2}}]})";
        auto mix = renderMix(parseOk(text));
        // One second of two channels.
        ASSERT_EQ(mix.size(), 2u * kSampleRate);
        EXPECT_EQ(rms(mix, 0.0, 0.1), 0.0) << osc;
        EXPECT_GT(rms(mix, 0.12, 0.3), 0.05) << osc;
        // The voice starts at 0.1, is held to 0.3 and releases until 0.55. The window opens 2 ms
        // later and expects exact zero, not just a low level.
        EXPECT_EQ(rms(mix, 0.552, 1.0), 0.0) << osc;
    }
}

TEST(Sequence, StepsHoldsAndRestsLandOnTheGrid) {
    // One-second steps: A4 held over two steps, a rest, then a chord.
    Patch p = parseOk(R"({"sequence": {"tempo": 60, "stepsPerBeat": 1, "loopSteps": 4, "tracks": [
        {"layers": [{"osc": "square", "envelope": {"attack": 0, "sustain": 1, "release": 0}}],
         "steps": ["A4", "-", ".", "C4 E4"]}]}})");
    // The hold lengthens the A4 and adds no note, the rest adds none, and the chord is one note
    // with two frequencies: two notes in all.
    ASSERT_EQ(p.tracks[0].notes.size(), 2u);
    EXPECT_EQ(p.tracks[0].notes[1].freqs.size(), 2u);
    auto mix = renderMix(p);
    // The windows keep 0.01 s clear of the step edges. This one runs across the hold, so the
    // second step must sound too.
    EXPECT_GT(rms(mix, 0.01, 1.99), 0.5);
    EXPECT_EQ(rms(mix, 2.01, 2.99), 0.0);
    EXPECT_GT(rms(mix, 3.01, 3.99), 0.5);
}

TEST(Sequence, ShortPatternsRepeatAcrossTheLoop) {
    Patch p = parseOk(R"({"sequence": {"tempo": 60, "stepsPerBeat": 1, "loopSteps": 7, "tracks": [
        {"layers": [{}], "steps": ["C4", ".", "."]}]}})");
    // Three steps repeated over seven put the C4 at steps 0, 3 and 6; the last repeat is cut off
    // by the loop's end.
    ASSERT_EQ(p.tracks[0].notes.size(), 3u);
    EXPECT_DOUBLE_EQ(p.tracks[0].notes[2].start, 6.0);
}

TEST(Sequence, LoopTailsWrapToTheStart) {
    // The note starts at 3 s, is held to 3.5 and releases until 5 s, one second past the 4 s loop.
    // That last second is what wraps to the start. The text goes through snprintf, so %s must stay
    // its only percent sign.
    const char* base =
        R"({"loop": %s, "sequence": {"tempo": 60, "stepsPerBeat": 1, "loopSteps": 4, "tracks": [
        {"layers": [{"envelope": {"attack": 0, "release": 1.5}}],
         "events": [{"step": 3, "length": 0.5, "note": "A4"}]}]}})";
    char text[512];
    std::snprintf(text, sizeof text, base, "true");
    auto looped = renderMix(parseOk(text));
    std::snprintf(text, sizeof text, base, "false");
    auto oneShot = renderMix(parseOk(text));
    // Both have the same length: the one-shot drops the tail beyond the end and does not grow to
    // fit it.
    ASSERT_EQ(looped.size(), oneShot.size());
    EXPECT_GT(rms(looped, 0.0, 0.5), 0.01);
    EXPECT_EQ(rms(oneShot, 0.0, 0.5), 0.0);
}

TEST(Synth, NoiseIsSeededAndRepeatable) {
    // Both kinds of noise are in the patch, so either one ignoring the seed or keeping state
    // between renders would break the equality.
    auto noisePatch = [](int seed) {
        return R"({"seed": )" + std::to_string(seed) +
               R"(, "voices": [{"osc": "noise", "duration": 0.1}, {"osc": "pink", "duration": 0.1}]})";
    };
    Pcm a = render(parseOk(noisePatch(4)));
    Pcm b = render(parseOk(noisePatch(4)));
    Pcm c = render(parseOk(noisePatch(5)));
    EXPECT_EQ(a.samples, b.samples);
    EXPECT_NE(a.samples, c.samples);
}

TEST(Synth, FiltersPassAndStopTheRightBand) {
    // A7 is 3520 Hz and A3 is 220 Hz, so the notes lie well to one side of each cutoff. The last
    // case sweeps from 8000 down to 200 within 0.01 s, so by the time of measuring the filter has
    // closed far below the note.
    struct Case {
        const char* filter;
        const char* note;
        bool passes;
    } cases[] = {
        {R"({"type": "lowpass", "cutoff": 400})", "A7", false},
        {R"({"type": "lowpass", "cutoff": 4000})", "A3", true},
        {R"({"type": "lowpass", "cutoff": 300, "poles": 1})", "A8", false},
        {R"({"type": "highpass", "cutoff": 4000})", "A2", false},
        {R"({"type": "highpass", "cutoff": 200, "poles": 1})", "A7", true},
        {R"({"type": "lowpass", "cutoff": 8000, "cutoffTo": 200, "sweep": 0.01})", "A7", false},
    };
    for (const auto& c : cases) {
        std::string dry = std::string(R"({"voices": [{"note": ")") + c.note + R"(", "duration": 0.5}]})";
        std::string wet = std::string(R"({"voices": [{"note": ")") + c.note +
                          R"(", "duration": 0.5, "filter": )" + c.filter + "}]}";
        // Dividing by the same note without the filter cancels its own level and envelope. The
        // window from 0.2 to 0.45 s stays inside the held half second, clear of the start and the
        // release.
        double ratio = rms(renderMix(parseOk(wet)), 0.2, 0.45) / rms(renderMix(parseOk(dry)), 0.2, 0.45);
        if (c.passes) {
            EXPECT_GT(ratio, 0.7) << c.filter << " " << c.note;
        } else {
            EXPECT_LT(ratio, 0.1) << c.filter << " " << c.note;
        }
    }
}

TEST(Synth, EchoAndReverbRingOnAfterTheNote) {
    for (const char* effect :
         {R"({"type": "delay", "time": 0.2, "feedback": 0.5})", R"({"type": "reverb", "size": 0.8})"}) {
        std::string text = std::string(R"({"length": 1.0, "voices": [{"note": "A4", "duration": 0.05,
            "envelope": {"release": 0.01}}], "effects": [)") +
                           effect + "]}";
        auto mix = renderMix(parseOk(text));
        // The note itself is over by 0.06 s, so sound here comes from the effect. The delay's
        // first echo at 0.2 s ends before the window; the one heard at 0.4 s needs the feedback.
        EXPECT_GT(rms(mix, 0.3, 0.5), 0.001) << effect;
    }
}

TEST(Synth, QuantisedClipNeverClips) {
    // Three square waves at a gain of 8 go far over full scale. The peak must stay within the
    // 16-bit range and still come close to it, so the mix is held back at the top and not simply
    // turned down.
    Pcm pcm = render(parseOk(
        R"({"gain": 8, "voices": [{"osc": "square", "chord": ["C4", "E4", "G4"], "duration": 0.2}]})"));
    EXPECT_LE(pcm.peak(), 32767);
    EXPECT_GT(pcm.peak(), 30000);
}

// Every shipped patch parses, renders to exactly its stated length and is audible.
TEST(ShippedPatches, RenderNonSilentAtTheirLength) {
    const std::filesystem::path dir = std::filesystem::path(RB_SOURCE_ASSETS) / "audio";
    int checked = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(dir)) {
        if (entry.path().extension() != ".json") continue;
        // The path relative to the audio folder tells patches in different subfolders apart in
        // failure messages.
        const std::string name = std::filesystem::relative(entry.path(), dir).generic_string();
        const std::string text = readText(entry.path());
        std::string error;
        auto patch = parsePatch(text, name, error);
        ASSERT_TRUE(patch) << error;
        auto stated = statedLength(text);
        // A patch may leave its length to the default; then only the rendered size below is
        // checked against the parsed length.
        if (stated) {
            EXPECT_DOUBLE_EQ(patch->length, *stated) << name;
        }
        Pcm pcm = render(*patch);
        // The frame count is rounded to the nearest whole frame, not cut down.
        EXPECT_EQ(pcm.frames(), static_cast<size_t>(std::llround(patch->length * kSampleRate))) << name;
        // 3000 is about 9 percent of 16-bit full scale.
        EXPECT_GT(pcm.peak(), 3000) << name << " is (nearly) silent";
        ++checked;
    }
    // Without this, a folder holding no patches would pass the test unchecked.
    EXPECT_GT(checked, 0) << "no patches under " << dir;
}
