/*
 * Renders a parsed patch to PCM. For each track, renderMix adds one renderVoice pass per note,
 * layer and chord pitch into a scratch buffer, runs the track's effects on it and sums it into the
 * mix. The mix then gets its own effects, and its tail is folded back for a loop or its end faded
 * for a one-shot. render sets the final level and converts to 16 bits. Noise seeds come from the
 * patch seed and the loop indices, so reordering tracks, notes or layers changes the noise.
 */
#include "engine/audio/Synth.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/audio/Dsp.hpp"

namespace engine::audio {

namespace {

// Envelope, glide and vibrato change slowly next to the audio, so they are worked out once
// per block and interpolated; it keeps a 30 s music loop well under a second to render.
constexpr int kControlBlock = 16;
// A one-shot that ends mid-wave would click; its last few milliseconds fade out.
constexpr double kEndFadeSeconds = 0.005;
// Headroom kept when a mix would clip.
constexpr float kClipPeak = 0.98f;

// Unsigned overflow is intended here. The 1 + offsets make index 0 count too, so each index always
// shifts the sum before the bits are scrambled.
uint32_t mixSeed(uint32_t seed, size_t a, size_t b, size_t c) {
    uint64_t z = seed + 0x9e3779b97f4a7c15ull * (1 + a) + 0xbf58476d1ce4e5b9ull * (1 + b) +
                 0x94d049bb133111ebull * (1 + c);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
    return static_cast<uint32_t>(z ^ (z >> 31));
}

// Rises from 0 to 1 and is steepest at the start for curves above 1: with curve 3, x = 0.5 already
// gives 1 - 0.125 = 0.875.
double ramp(double x, float curve) {
    x = std::clamp(x, 0.0, 1.0);
    return curve == 1.0f ? x : 1.0 - std::pow(1.0 - x, curve);
}

bool isNoise(Waveform w) { return w == Waveform::WhiteNoise || w == Waveform::PinkNoise; }

// Holds references into the patch, so it must not outlive it.
struct Voice {
    const Layer& layer;
    const NoteEvent& note;
    double freq;  // Hz before ratio, detune, glide and vibrato; 0 for noise
    float pan;
    uint32_t seed;
};

// Adds one note of one layer into the stereo buffer.
void renderVoice(const Voice& v, std::vector<float>& stereo) {
    const size_t totalFrames = stereo.size() / 2;
    const auto startFrame = static_cast<size_t>(std::llround(v.note.start * kSampleRate));
    if (startFrame >= totalFrames) return;
    const double hold = v.note.duration;
    const double end = hold + v.layer.envelope.release;
    // The extra frame leaves room for the closing zero of the envelope: 0.5 s of hold plus release
    // gives 22051 frames. Whatever passes the buffer's end is cut.
    size_t frames = static_cast<size_t>(std::ceil(end * kSampleRate)) + 1;
    frames = std::min(frames, totalFrames - startFrame);

    std::vector<float> mono(frames);
    dsp::Noise noise(v.seed);
    const Layer& l = v.layer;
    const double base = v.freq * l.ratio * std::pow(2.0, l.detune / 1200.0);
    auto envelopeAt = [&](size_t i) { return l.envelope.level(static_cast<double>(i) / kSampleRate, hold); };

    double phase = 0.0;
    float envStart = envelopeAt(0);
    for (size_t block = 0; block < frames; block += kControlBlock) {
        const double t = static_cast<double>(block) / kSampleRate;
        double freq = base;
        // The glide is geometric, so pitch moves evenly by ear: a ratio of 2 is at 1.414 halfway.
        // A glide time of 0 starts on the target note.
        if (v.note.glideRatio != 1.0) {
            double x = v.note.glideTime > 0.0 ? std::min(1.0, t / v.note.glideTime) : 1.0;
            freq *= std::pow(v.note.glideRatio, x);
        }
        if (l.vibrato.depth > 0.0f)
            freq *= std::pow(2.0, l.vibrato.depth / 1200.0 * dsp::sineCycle(l.vibrato.rate * t));
        float tremolo = 1.0f;
        // Tremolo only lowers the level: at depth 0.3, a sineCycle value of 1 gives 1.0 and -1
        // gives 0.7.
        if (l.tremolo.depth > 0.0f)
            tremolo = 1.0f - l.tremolo.depth * 0.5f * (1.0f - dsp::sineCycle(l.tremolo.rate * t));
        // Cycles per sample, capped at half the sample rate. The cap also means one subtraction is
        // enough to wrap the phase below.
        const double step = std::min(freq / kSampleRate, 0.5);
        const size_t blockEnd = std::min(frames, block + kControlBlock);
        const float envEnd = envelopeAt(blockEnd);
        const float gain = l.gain * v.note.gain * tremolo;
        for (size_t i = block; i < blockEnd; ++i) {
            float env = envStart + (envEnd - envStart) * static_cast<float>(i - block) / kControlBlock;
            float s;
            switch (l.wave) {
                case Waveform::WhiteNoise:
                    s = noise.white();
                    break;
                case Waveform::PinkNoise:
                    s = noise.pink();
                    break;
                default:
                    s = dsp::oscillator(l.wave, phase, step, l.pulseWidth);
                    // Phase is accumulated, not computed from time, so glide and vibrato bend the
                    // pitch without a jump in the wave.
                    phase += step;
                    if (phase >= 1.0) phase -= 1.0;
                    break;
            }
            mono[i] = s * env * gain;
        }
        envStart = envEnd;
    }
    dsp::filterBuffer(l.filter, mono, 1);

    // The near side stays at full gain and the far side drops: pan 0.5 gives left 0.5, right 1.
    // This relies on renderMix clamping pan to -1..1.
    const float left = std::min(1.0f, 1.0f - v.pan);
    const float right = std::min(1.0f, 1.0f + v.pan);
    float* out = stereo.data() + 2 * startFrame;
    for (size_t i = 0; i < frames; ++i) {
        out[2 * i] += mono[i] * left;
        out[2 * i + 1] += mono[i] * right;
    }
}

void applyEffects(const std::vector<Effect>& effects, std::vector<float>& stereo) {
    for (const auto& e : effects) {
        switch (e.type) {
            case EffectType::Filter:
                dsp::filterBuffer(e.filter, stereo, 2);
                break;
            case EffectType::Delay:
                dsp::delayStereo(e, stereo);
                break;
            case EffectType::Reverb:
                dsp::reverbStereo(e, stereo);
                break;
        }
    }
}

// Layers and tracks sound in parallel, so the longest counts; effects run in series, so their
// tails add up. A 0.5 s release, a 2 s track effect and a 1 s mix effect give 3.5 s.
double tailSeconds(const Patch& p) {
    double tail = 0.0;
    for (const auto& t : p.tracks) {
        double trackTail = 0.0;
        for (const auto& l : t.layers)
            trackTail = std::max(trackTail, static_cast<double>(l.envelope.release));
        for (const auto& e : t.effects) trackTail += dsp::effectTail(e);
        tail = std::max(tail, trackTail);
    }
    for (const auto& e : p.effects) tail += dsp::effectTail(e);
    return tail;
}

}  // namespace

float Envelope::level(double t, double held) const {
    if (t < 0.0) return 0.0f;
    // A zero attack or decay fails its comparison, so neither division can be by zero.
    auto beforeRelease = [this](double u) -> double {
        if (u < attack) return u / attack;
        u -= attack;
        if (u < decay) return 1.0 - (1.0 - sustain) * ramp(u / decay, curve);
        return sustain;
    };
    if (t < held) return static_cast<float>(beforeRelease(t));
    if (release <= 0.0f || t >= held + release) return 0.0f;
    // The release falls from the level reached when the hold ended, not from sustain. A note held
    // for half its attack starts its release at 0.5, without a jump.
    return static_cast<float>(beforeRelease(held) * (1.0 - ramp((t - held) / release, curve)));
}

std::vector<float> renderMix(const Patch& patch) {
    const auto frames = static_cast<size_t>(std::llround(patch.length * kSampleRate));
    // A loop renders on past its end so the tails (releases, echoes, reverb) can wrap round to
    // the start; a one-shot simply stops at its length.
    const size_t tailFrames =
        patch.loop ? static_cast<size_t>(std::ceil(tailSeconds(patch) * kSampleRate)) : 0;
    const size_t total = frames + tailFrames;
    std::vector<float> mix(total * 2, 0.0f);
    std::vector<float> track;
    for (size_t ti = 0; ti < patch.tracks.size(); ++ti) {
        const Track& t = patch.tracks[ti];
        track.assign(total * 2, 0.0f);
        for (size_t ni = 0; ni < t.notes.size(); ++ni) {
            const NoteEvent& note = t.notes[ni];
            for (size_t li = 0; li < t.layers.size(); ++li) {
                const Layer& layer = t.layers[li];
                const float pan = std::clamp(layer.pan + t.pan, -1.0f, 1.0f);
                // Noise has no pitch, so a chord plays it once instead of once per chord note.
                if (isNoise(layer.wave) || note.freqs.empty()) {
                    renderVoice({layer, note, 0.0, pan, mixSeed(patch.seed, ti, ni, li)}, track);
                    continue;
                }
                for (double f : note.freqs) renderVoice({layer, note, f, pan, 0}, track);
            }
        }
        applyEffects(t.effects, track);
        // Track gain comes after the track's effects, so it scales their echoes and reverb too.
        for (size_t i = 0; i < mix.size(); ++i) mix[i] += track[i] * t.gain;
    }
    applyEffects(patch.effects, mix);

    if (frames == 0) return {};
    // The modulo lets a tail longer than the clip wrap several times: with 100 frames, frame 230
    // lands on 30. For a one-shot, total equals frames and nothing is folded.
    for (size_t f = frames; f < total; ++f) {
        size_t to = f % frames;
        mix[2 * to] += mix[2 * f];
        mix[2 * to + 1] += mix[2 * f + 1];
    }
    mix.resize(frames * 2);
    if (!patch.loop) {
        // Runs backwards from the last frame, which becomes exactly 0, over at most 220 frames.
        const auto fade = std::min(frames, static_cast<size_t>(kEndFadeSeconds * kSampleRate));
        for (size_t i = 0; i < fade; ++i) {
            float g = static_cast<float>(i) / static_cast<float>(fade);
            size_t f = frames - 1 - i;
            mix[2 * f] *= g;
            mix[2 * f + 1] *= g;
        }
    }
    return mix;
}

Pcm render(const Patch& patch) {
    std::vector<float> mix = renderMix(patch);
    float peak = 0.0f;
    for (float s : mix) peak = std::max(peak, std::abs(s * patch.gain));
    float gain = patch.gain;
    // The peak already includes the patch gain, so normalizing cancels it: a peak of 2 with
    // normalize 0.5 scales by 0.25. Quiet mixes are raised as well; a silent one is left alone to
    // avoid dividing by zero.
    if (patch.normalize > 0.0f && peak > 0.0f)
        gain *= patch.normalize / peak;
    else if (peak > kClipPeak)
        gain *= kClipPeak / peak;

    Pcm pcm;
    pcm.samples.resize(mix.size());
    for (size_t i = 0; i < mix.size(); ++i) {
        float s = std::clamp(mix[i] * gain, -1.0f, 1.0f);
        pcm.samples[i] = static_cast<int16_t>(std::lrint(s * 32767.0f));
    }
    return pcm;
}

// Works in int because the magnitude of -32768 does not fit in 16 bits. Empty clips give 0.
int Pcm::peak() const {
    int p = 0;
    for (int16_t s : samples) p = std::max(p, std::abs(static_cast<int>(s)));
    return p;
}

}  // namespace engine::audio
