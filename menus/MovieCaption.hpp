#pragma once
// A line of a movie's story shown on the screen canvas while the movie runs:
// the group on its object fades in at `start` and out at `end`, seconds into
// the movie. The line is an ordinary scene text, so the scene's language pass
// translates it and gives it the language's font.

#include "engine/core/Object.hpp"

namespace engine {
class VideoPlayer;
}

class MovieCaption : public engine::Component {
public:
    engine::Handle<engine::VideoPlayer> videoPlayer;
    float start = 0;
    float end = 0;
    float fadeIn = 1;
    float fadeOut = 1;

    /// How visible the line is at a movie time, 0 to 1.
    float visibility(float time) const;

    void Start() override;
    void LateUpdate() override;

private:
    void apply();
};
