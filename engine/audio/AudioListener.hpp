#pragma once
// Where the game is heard from: positional sources roll off with their distance to the
// listener, usually on the main camera. The master volume and the global pause live here.

#include "engine/core/Component.hpp"
#include "engine/core/Math.hpp"

namespace engine {

class AudioListener : public Component {
public:
    ~AudioListener() override;

    /// The listener sources are heard from (the most recently enabled one), or null.
    static AudioListener* current();

    /// Master volume 0..1 over every source.
    static float volume();
    static void setVolume(float volume);
    /// Holds every sound (the game lost focus), or lets it go on.
    static bool pause();
    static void setPause(bool paused);

    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace engine
