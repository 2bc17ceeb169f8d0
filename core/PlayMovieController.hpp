#pragma once
// A movie scene: when the video ends, level 7 saves its result (with star 4 for
// a complete level), level 9 closes the game with the credits, and any other
// movie leads on to the next scene.

#include <string>

#include "engine/core/Object.hpp"

namespace engine {
class VideoPlayer;
}

class PlayMovieController : public engine::Component {
public:
    std::string moviePath;
    std::string nextSceneName;
    engine::Handle<engine::VideoPlayer> videoPlayer;

    void Start() override;
    void EndReached(engine::VideoPlayer& source);

    /// Level 7's star 4: added once to a complete record holding at most three stars.
    static void awardCompletionStar(int zeroBasedLevel);
};
