#pragma once
// The one sample format the engine's audio works in: 16-bit signed stereo at 44.1 kHz,
// interleaved. Clips are converted to it once at load, so the mixer never converts.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine::audio {

inline constexpr int kSampleRate = 44100;  ///< frames per second
inline constexpr int kChannels = 2;

struct Pcm {
    std::vector<int16_t> samples;  ///< interleaved left, right

    size_t frames() const { return samples.size() / kChannels; }
    /// Length in seconds.
    double seconds() const { return static_cast<double>(frames()) / kSampleRate; }
    /// Largest absolute sample, 0..32768.
    int peak() const;
};

}  // namespace engine::audio
