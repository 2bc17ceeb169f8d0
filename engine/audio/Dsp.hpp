#pragma once
// The synth's signal blocks: oscillators, filters, delay and reverb, each working on float
// samples at kSampleRate. Used by the patch renderer; small enough to test one by one.

#include <array>
#include <cmath>
#include <cstdint>
#include <vector>

#include "engine/audio/Patch.hpp"

namespace engine::audio::dsp {

inline constexpr int kSineTableSize = 4096;
const std::array<float, kSineTableSize + 1>& sineTable();

inline double wrap01(double x) { return x - std::floor(x); }

/// sin(2π·phase) from a table, phase in cycles (any real value).
inline float sineCycle(double phase) {
    static const auto& table = sineTable();
    double p = wrap01(phase) * kSineTableSize;
    int i = static_cast<int>(p);
    float frac = static_cast<float>(p - i);
    return table[i] + (table[i + 1] - table[i]) * frac;
}

// Softens the jump of a saw or square edge over one sample, which keeps high notes from aliasing.
inline double polyBlep(double t, double dt) {
    if (t < dt) {
        t /= dt;
        return t + t - t * t - 1.0;
    }
    if (t > 1.0 - dt) {
        t = (t - 1.0) / dt;
        return t * t + t + t + 1.0;
    }
    return 0.0;
}

/// One band-limited value of the waveform at `phase` (0..1), `step` = cycles per sample (> 0).
inline float oscillator(Waveform wave, double phase, double step, float pulseWidth) {
    switch (wave) {
        case Waveform::Sine:
            return sineCycle(phase);
        case Waveform::Triangle:
            return static_cast<float>(4.0 * std::abs(phase - 0.5) - 1.0);
        case Waveform::Saw:
            return static_cast<float>(2.0 * phase - 1.0 - polyBlep(phase, step));
        case Waveform::Square: {
            double v = phase < pulseWidth ? 1.0 : -1.0;
            v += polyBlep(phase, step);
            v -= polyBlep(wrap01(phase + 1.0 - pulseWidth), step);
            // A narrow pulse carries a DC offset that would push the mix off centre.
            return static_cast<float>(v - (2.0 * pulseWidth - 1.0));
        }
        case Waveform::WhiteNoise:
        case Waveform::PinkNoise:
            return 0.0f;
    }
    return 0.0f;
}

/// xorshift white noise in -1..1; the same seed gives the same stream on every platform.
class Noise {
public:
    explicit Noise(uint32_t seed) : state_(seed ? seed : 0x9e3779b9u) {}
    float white();
    /// Pink (-3 dB per octave) noise built from the white stream.
    float pink();

private:
    uint32_t state_;
    float b_[7] = {};
};

/// A low- or high-pass filter, one-pole or biquad (RBJ cookbook).
class Filter {
public:
    explicit Filter(const FilterSettings& settings);
    /// Moves the cutoff (Hz); cheap for one pole, a few trigonometric calls for a biquad.
    void setCutoff(float hz);
    float process(float x) {
        if (settings_.poles == 1) {
            lp_ += onePoleA_ * (x - lp_);
            return settings_.type == FilterType::LowPass ? lp_ : x - lp_;
        }
        float y = a0_ * x + a1_ * x1_ + a2_ * x2_ - b1_ * y1_ - b2_ * y2_;
        x2_ = x1_;
        x1_ = x;
        y2_ = y1_;
        y1_ = y;
        return y;
    }

private:
    FilterSettings settings_;
    float a0_ = 0, a1_ = 0, a2_ = 0, b1_ = 0, b2_ = 0;
    float x1_ = 0, x2_ = 0, y1_ = 0, y2_ = 0;
    float onePoleA_ = 0, lp_ = 0;
};

/// Runs a filter (with its sweep) over a buffer of `channels` interleaved channels.
void filterBuffer(const FilterSettings& settings, std::vector<float>& buffer, int channels);

/// A feedback echo over an interleaved stereo buffer, in place.
void delayStereo(const Effect& effect, std::vector<float>& stereo);

/// A comb and allpass reverb over an interleaved stereo buffer, in place.
void reverbStereo(const Effect& effect, std::vector<float>& stereo);

/// Seconds an effect keeps sounding after its input falls silent.
double effectTail(const Effect& effect);

}  // namespace engine::audio::dsp
