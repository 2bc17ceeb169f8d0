#pragma once
// Lets the player skip a movie scene: a second after the scene starts (real
// time) a small prompt fades in, and the confirm button (a tap on touch screens)
// sends the movie to its end, so everything the end does still happens. The
// prompt fades away again once the movie is over.

#include "engine/core/Object.hpp"

namespace engine {
class VideoPlayer;
namespace ui {
class CanvasGroup;
}
}  // namespace engine

class MovieSkipController : public engine::Component {
public:
    engine::Handle<engine::VideoPlayer> videoPlayer;
    /// The prompt's group, faded in once skipping is allowed; optional.
    engine::Handle<engine::ui::CanvasGroup> hint;
    /// Real seconds before a press counts: the button that ended the last scene must not skip this one.
    float delay = 1;

    void Start() override;
    void Update() override;
    void OnDestroy() override;

    /// Sends the movie to its end now (once); true when it did.
    bool Skip();
    bool skipped() const { return skipped_; }

private:
    float elapsed_ = 0;
    bool skipped_ = false;
    bool pushed_ = false;
};
