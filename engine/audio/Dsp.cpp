/*
 * Generates noise and runs filters, delay and reverb in place over interleaved float buffers. The
 * buffers keep their size, so echoes that run past the end are lost; effectTail estimates how many
 * seconds of extra room an effect needs. Filter and delay history lives in objects created inside
 * the buffer functions, so a signal has to be passed whole: splitting it over two calls would
 * restart the history at silence. Noise is the exception, as its state carries on from call to
 * call.
 */
#include "engine/audio/Dsp.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

#include "engine/audio/Pcm.hpp"

namespace engine::audio::dsp {

namespace {

constexpr double kTwoPi = 2.0 * std::numbers::pi;

}  // namespace

// The table is built on the first call, and its extra last entry lets interpolation at index 4095
// read index 4096 without wrapping.
const std::array<float, kSineTableSize + 1>& sineTable() {
    static const auto table = [] {
        std::array<float, kSineTableSize + 1> t{};
        for (int i = 0; i <= kSineTableSize; ++i)
            t[i] = static_cast<float>(std::sin(kTwoPi * i / kSineTableSize));
        return t;
    }();
    return table;
}

// The three xor-shifts map a nonzero state to another nonzero state, which is why the constructor
// replaces a zero seed. The top 24 bits fit a float exactly: 0 gives -1, 8388608 gives 0, and the
// largest value stays just below 1.
float Noise::white() {
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    return static_cast<float>(state_ >> 8) * (2.0f / 16777216.0f) - 1.0f;
}

// Sums leaky integrators with different decay rates, all fed by one white sample, so that low
// frequencies build up more than high ones.
float Noise::pink() {
    float w = white();
    b_[0] = 0.99886f * b_[0] + w * 0.0555179f;
    b_[1] = 0.99332f * b_[1] + w * 0.0750759f;
    b_[2] = 0.96900f * b_[2] + w * 0.1538520f;
    b_[3] = 0.86650f * b_[3] + w * 0.3104856f;
    b_[4] = 0.55000f * b_[4] + w * 0.5329522f;
    b_[5] = -0.7616f * b_[5] - w * 0.0168980f;
    float pink = b_[0] + b_[1] + b_[2] + b_[3] + b_[4] + b_[5] + b_[6] + w * 0.5362f;
    // Stored after the sum, so this term adds the previous sample's white value to the next
    // result.
    b_[6] = w * 0.115926f;
    return pink * 0.11f;
}

// The settings must be stored first, because setCutoff reads the pole count, type and q from them.
Filter::Filter(const FilterSettings& settings) : settings_(settings) { setCutoff(settings.cutoff); }

// Replaces coefficients but leaves the sample history alone, so a sweep can retune in mid-signal
// without restarting the filter. The upper clamp keeps the cutoff below half the sample rate.
void Filter::setCutoff(float hz) {
    hz = std::clamp(hz, 10.0f, 0.45f * kSampleRate);
    if (settings_.poles == 1) {
        // The share of the gap to the input closed per sample: at 44.1 kHz, 1000 Hz gives about
        // 0.133.
        onePoleA_ = static_cast<float>(1.0 - std::exp(-kTwoPi * hz / kSampleRate));
        return;
    }
    double w0 = kTwoPi * hz / kSampleRate;
    double cosw = std::cos(w0);
    double alpha = std::sin(w0) / (2.0 * settings_.q);
    // Folding the leading denominator term into the others spares process() a division per sample.
    double norm = 1.0 / (1.0 + alpha);
    if (settings_.type == FilterType::LowPass) {
        a0_ = static_cast<float>((1.0 - cosw) * 0.5 * norm);
        a1_ = static_cast<float>((1.0 - cosw) * norm);
    } else {
        a0_ = static_cast<float>((1.0 + cosw) * 0.5 * norm);
        a1_ = static_cast<float>(-(1.0 + cosw) * norm);
    }
    a2_ = a0_;
    b1_ = static_cast<float>(-2.0 * cosw * norm);
    b2_ = static_cast<float>((1.0 - alpha) * norm);
}

void filterBuffer(const FilterSettings& settings, std::vector<float>& buffer, int channels) {
    if (!settings.enabled || channels <= 0) return;
    // Channels need separate filters, since the history of one must not leak into another.
    std::vector<Filter> filters(channels, Filter(settings));
    const size_t frames = buffer.size() / channels;
    // Re-tuning a biquad every sample costs more than the filtering; every 32 samples is inaudible.
    constexpr size_t kRetune = 32;
    const bool sweeping = settings.cutoffTo > 0.0f;
    for (size_t block = 0; block < frames; block += kRetune) {
        if (sweeping) {
            double t = static_cast<double>(block) / kSampleRate;
            // A sweep time of zero jumps straight to the target cutoff.
            double x = settings.sweep > 0.0f ? std::min(1.0, t / settings.sweep) : 1.0;
            // The sweep is even in pitch, not in Hz: from 200 to 3200, the halfway point is 200 *
            // 16^0.5 = 800.
            auto hz = static_cast<float>(settings.cutoff * std::pow(settings.cutoffTo / settings.cutoff, x));
            for (auto& filter : filters) filter.setCutoff(hz);
        }
        const size_t end = std::min(frames, block + kRetune);
        for (int c = 0; c < channels; ++c) {
            Filter& filter = filters[c];
            float* s = buffer.data() + c;
            for (size_t f = block; f < end; ++f) s[f * channels] = filter.process(s[f * channels]);
        }
    }
}

void delayStereo(const Effect& effect, std::vector<float>& stereo) {
    auto length =
        static_cast<size_t>(std::max(1.0, std::round(static_cast<double>(effect.time) * kSampleRate)));
    std::vector<float> left(length, 0.0f), right(length, 0.0f);
    size_t frames = stereo.size() / 2;
    size_t at = 0;
    const float fb = effect.feedback;
    for (size_t f = 0; f < frames; ++f) {
        float inL = stereo[2 * f], inR = stereo[2 * f + 1];
        // Both old values are read before either cell is overwritten, because ping-pong feeds each
        // side from the other.
        float dl = left[at], dr = right[at];
        if (effect.pingPong) {
            // The mono mix enters on the left. With feedback 0.5, an impulse of 1 returns as 1 on
            // the left, 0.5 on the right, then 0.25 on the left.
            left[at] = 0.5f * (inL + inR) + dr * fb;
            right[at] = dl * fb;
        } else {
            left[at] = inL + dl * fb;
            right[at] = inR + dr * fb;
        }
        stereo[2 * f] = inL * effect.dry + dl * effect.wet;
        stereo[2 * f + 1] = inR * effect.dry + dr * effect.wet;
        if (++at == length) at = 0;
    }
}

namespace {

// The classic tunings (samples at 44.1 kHz): mutually prime lengths keep the echoes from
// lining up into a metallic ring; the right channel is offset for width.
constexpr std::array<int, 8> kCombLengths = {1116, 1188, 1277, 1356, 1422, 1491, 1557, 1617};
constexpr std::array<int, 4> kAllpassLengths = {556, 441, 341, 225};
constexpr int kStereoSpread = 23;
constexpr float kInputGain = 0.015f;
constexpr float kWetScale = 3.0f;

struct Comb {
    std::vector<float> buffer;
    size_t at = 0;
    float store = 0.0f;
    // Returns the sample written one buffer length ago and feeds a smoothed copy back, so higher
    // damp dulls the repeats faster.
    float process(float input, float feedback, float damp) {
        float out = buffer[at];
        store = out * (1.0f - damp) + store * damp;
        buffer[at] = input + store * feedback;
        if (++at == buffer.size()) at = 0;
        return out;
    }
};

struct Allpass {
    std::vector<float> buffer;
    size_t at = 0;
    float process(float input) {
        float held = buffer[at];
        buffer[at] = input + held * 0.5f;
        if (++at == buffer.size()) at = 0;
        return held - input;
    }
};

// Size 0..1 maps to 0.7..0.98, below 1 so that the echoes die away. effectTail relies on the same
// value.
float combFeedback(const Effect& effect) { return effect.size * 0.28f + 0.7f; }

}  // namespace

void reverbStereo(const Effect& effect, std::vector<float>& stereo) {
    std::array<std::array<Comb, 8>, 2> combs;
    std::array<std::array<Allpass, 4>, 2> allpasses;
    for (int c = 0; c < 2; ++c) {
        for (size_t i = 0; i < kCombLengths.size(); ++i)
            combs[c][i].buffer.assign(kCombLengths[i] + c * kStereoSpread, 0.0f);
        for (size_t i = 0; i < kAllpassLengths.size(); ++i)
            allpasses[c][i].buffer.assign(kAllpassLengths[i] + c * kStereoSpread, 0.0f);
    }
    const float feedback = combFeedback(effect);
    const float damp = effect.damping * 0.4f;
    const float wet = effect.wet * kWetScale;
    // Width 1 keeps the two reverb channels apart (wet2 is 0); width 0 gives both outputs the same
    // half-and-half mix.
    const float wet1 = wet * (effect.width * 0.5f + 0.5f);
    const float wet2 = wet * ((1.0f - effect.width) * 0.5f);
    size_t frames = stereo.size() / 2;
    for (size_t f = 0; f < frames; ++f) {
        float inL = stereo[2 * f], inR = stereo[2 * f + 1];
        float input = (inL + inR) * kInputGain;
        float out[2] = {0.0f, 0.0f};
        for (int c = 0; c < 2; ++c) {
            // The combs run in parallel and are summed, then the allpasses run in series on that
            // sum.
            for (auto& comb : combs[c]) out[c] += comb.process(input, feedback, damp);
            for (auto& allpass : allpasses[c]) out[c] = allpass.process(out[c]);
        }
        stereo[2 * f] = out[0] * wet1 + out[1] * wet2 + inL * effect.dry;
        stereo[2 * f + 1] = out[1] * wet1 + out[0] * wet2 + inR * effect.dry;
    }
}

double effectTail(const Effect& effect) {
    constexpr double kMaxTail = 10.0;
    switch (effect.type) {
        case EffectType::Filter:
            return 0.0;
        case EffectType::Delay:
            // Handled apart because the logarithm of zero feedback is not finite.
            if (effect.feedback <= 0.0f) return effect.time;
            // Counts the repeats until the level falls to 0.001: 0.25 s at feedback 0.5 takes
            // about 10 repeats after the first echo, so 2.74 s.
            return std::min(kMaxTail, effect.time * (1.0 + std::log(0.001) / std::log(effect.feedback)));
        case EffectType::Reverb: {
            // Rounds through the average comb until the echo is 60 dB down.
            double round = 1400.0 / kSampleRate;
            return std::min(kMaxTail, round * std::log(0.001) / std::log(combFeedback(effect)) + 0.05);
        }
    }
    return 0.0;
}

}  // namespace engine::audio::dsp
