#pragma once
// A sound the game can play: decoded or rendered once into the engine's sample format
// (engine/audio/Pcm.hpp). Clips come from WAV or OGG files or from synth patches (.json);
// as assets they load by path ("audio/bloop.json") through the loader registerAudioTypes adds.

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "engine/audio/Patch.hpp"
#include "engine/audio/Pcm.hpp"

namespace engine {

class AudioClip {
public:
    AudioClip(std::string name, audio::Pcm pcm) : name_(std::move(name)), pcm_(std::move(pcm)) {}

    /// The resource path or file name it came from.
    const std::string& name() const { return name_; }
    /// Length in seconds.
    float length() const { return static_cast<float>(pcm_.seconds()); }
    /// Sample frames (one per channel pair).
    size_t samples() const { return pcm_.frames(); }
    /// Frames per second.
    int frequency() const { return audio::kSampleRate; }
    int channels() const { return audio::kChannels; }
    const audio::Pcm& pcm() const { return pcm_; }

    /// A clip rendered from a parsed patch.
    static std::shared_ptr<AudioClip> fromPatch(const audio::Patch& patch, std::string name);
    /// Parses and renders a patch; on failure sets `error` (file and JSON path) and returns null.
    static std::shared_ptr<AudioClip> fromPatchText(std::string_view text, std::string name,
                                                    std::string& error);
    /// Loads a .json patch, a .wav or an .ogg file; on failure sets `error` and returns null.
    /// `name` (default: the path) names the clip and its errors.
    static std::shared_ptr<AudioClip> loadFile(const std::filesystem::path& file, std::string& error,
                                               std::string_view name = {});
    /// As loadFile, but a patch whose text is unchanged comes back as the clip already rendered
    /// while anyone still holds it. Safe from any thread: a scene load's worker renders ahead.
    static std::shared_ptr<AudioClip> loadShared(const std::filesystem::path& file, std::string& error,
                                                 std::string_view name = {});

private:
    std::string name_;
    audio::Pcm pcm_;
};

}  // namespace engine
