// How loud the river's machinery sounds next to the other effects of the levels: a long grind
// that stands far above the chimes, zaps and gears around it drowns the music for seconds.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/audio/Patch.hpp"
#include "engine/audio/Synth.hpp"

namespace {

// Loudness of a patch as the player hears it at a source volume, in dB: the mean power of its
// 100 ms blocks, leaving out the blocks more than 20 dB below its loudest (a decaying tail or a
// silent start says nothing about how loud the sound is).
double loudness(const std::string& patchFile, double volume) {
    std::ifstream in(std::string(RB_SOURCE_ASSETS) + "/audio/" + patchFile);
    std::stringstream text;
    text << in.rdbuf();
    std::string error;
    auto patch = engine::audio::parsePatch(text.str(), patchFile, error);
    EXPECT_TRUE(patch) << patchFile << ": " << error;
    if (!patch) return -200;
    const engine::audio::Pcm pcm = engine::audio::render(*patch);
    const size_t block = engine::audio::kSampleRate / 10;
    std::vector<double> powers;
    for (size_t start = 0; start + block <= pcm.frames(); start += block) {
        double sum = 0;
        for (size_t i = 2 * start; i < 2 * (start + block); ++i) {
            const double s = pcm.samples[i] / 32768.0;
            sum += s * s;
        }
        powers.push_back(sum / (2.0 * static_cast<double>(block)));
    }
    const double loudest = powers.empty() ? 0 : *std::max_element(powers.begin(), powers.end());
    double gated = 0;
    int count = 0;
    for (double p : powers)
        if (p > loudest / 100) {
            gated += p;
            ++count;
        }
    return 10 * std::log10(std::max(gated / std::max(count, 1), 1e-12)) + 20 * std::log10(volume);
}

TEST(SoundLevels, TheIronGateSitsWithTheOtherEffectsOfItsLevels) {
    // The effects heard around the iron gates, at the volumes the level scenes and prefabs give them.
    struct Effect {
        const char* patch;
        double volume;
    };
    const Effect others[] = {
        {"gear_light.json", 1.0},     {"shock_zap.json", 1.0},    {"gate_open_done.json", 1.0},
        {"blossom_chime.json", 0.8},  {"collect_star.json", 0.7}, {"level_blossom.json", 0.8},
        {"blackfish_spot.json", 1.0},
    };
    std::vector<double> levels;
    for (const Effect& e : others) levels.push_back(loudness(e.patch, e.volume));
    std::sort(levels.begin(), levels.end());
    const double median = levels[levels.size() / 2];
    const double gate = loudness("iron_gate.json", 1.0);
    EXPECT_LE(gate, median + 0.5) << "the gate grinds for four seconds: no louder than a short effect";
    EXPECT_GE(gate, median - 6) << "but still clearly heard";
}

}  // namespace
