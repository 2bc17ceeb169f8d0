#pragma once

namespace engine::audio {

/// Registers AudioSource and AudioListener, the AudioClip asset loader (.json patches, .wav,
/// .ogg) and the mixer's frame hooks: the voice clocks move on at the start of each frame,
/// and volumes and pans follow the sources once LateUpdate has moved everything.
void registerAudioTypes();

/// Stops every voice and restores the master volume and global pause (between tests).
void resetAudio();

}  // namespace engine::audio

namespace engine {
using audio::registerAudioTypes;
}
