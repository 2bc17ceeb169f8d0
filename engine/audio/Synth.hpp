#pragma once
// Renders synth patches (engine/audio/Patch.hpp) to PCM. Rendering is pure: the same patch
// gives the same samples on every run, noise included, so clips can be compared in tests.

#include <vector>

#include "engine/audio/Patch.hpp"
#include "engine/audio/Pcm.hpp"

namespace engine::audio {

/// The patch as interleaved float stereo of exactly `patch.length` seconds, before the
/// patch gain, normalisation and quantisation.
std::vector<float> renderMix(const Patch& patch);

/// The finished clip: 16-bit stereo at kSampleRate, `patch.length` seconds long.
Pcm render(const Patch& patch);

}  // namespace engine::audio
