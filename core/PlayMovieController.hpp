#pragma once
// A movie scene: when the video ends, level 7 saves its result (with star 4 for
// a complete level) and leads on; level 9 saves its result the same way, marks
// the game finished and closes it with the credits; any other movie leads on
// to the next scene. The end counts once, however it is reached (a skip too).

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

    /// The completion star 4: added once to a complete record holding at most three stars.
    static void awardCompletionStar(int zeroBasedLevel);

    bool hasEnded() const { return ended_; }

private:
    bool ended_ = false;
};
