#pragma once
// Lets the player skip a movie scene: a second after the scene starts (real
// time) a small prompt fades in, and the confirm button (a tap on touch screens)
// sends the movie to its end, so everything the end does still happens. A movie
// that closes on something the player should still see (a level's result) sets
// `skipTo`: the first press jumps there, a second one to the end. The prompt
// fades away again once the movie is over.

#include "engine/core/Object.hpp"

namespace engine {
class AudioSource;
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
    /// Seconds into the movie the first press jumps to; 0 skips straight to the end.
    float skipTo = 0;
    /// The movie's music, written to its length: a jump to `skipTo` takes it along. Optional.
    engine::Handle<engine::AudioSource> music;

    void Start() override;
    void Update() override;
    void OnDestroy() override;

    /// Sends the movie on to `skipTo` or to its end (once); true when it moved it.
    bool Skip();
    bool skipped() const { return skipped_; }

private:
    float elapsed_ = 0;
    bool skipped_ = false;
    bool pushed_ = false;
};
