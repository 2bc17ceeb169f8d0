/*
 * Watches the confirm button while a movie runs and moves the movie's clock forward when it is
 * pressed. Update decides whether a press counts and fades the prompt to match; Skip then picks
 * the target and does the jump. The touch scheme pushed in Start must be popped once in OnDestroy,
 * which pushed_ keeps track of.
 */
#include "menus/MovieSkipController.hpp"

#include <algorithm>

#include "engine/audio/AudioSource.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Time.hpp"
#include "engine/ui/CanvasGroup.hpp"
#include "engine/video/VideoPlayer.hpp"
#include "input/MenuInput.hpp"

namespace {
constexpr float kHintFadeSeconds = 0.5f;
constexpr double kSameMoment = 0.05;  // seconds
}  // namespace

void MovieSkipController::Start() {
    MenuInput::inst().pushTouchScheme(TouchScheme::Simple);
    pushed_ = true;
    if (engine::ui::CanvasGroup* group = hint.get()) group->alpha = 0;
}

void MovieSkipController::OnDestroy() {
    if (pushed_) MenuInput::inst().popTouchScheme(TouchScheme::Simple);
    pushed_ = false;
}

void MovieSkipController::Update() {
    elapsed_ += engine::Time::unscaledDeltaTime;
    engine::VideoPlayer* player = videoPlayer.get();
    const bool running = player && (player->isPlaying() || player->isPaused());
    const bool allowed = elapsed_ >= delay && running && !skipped_;
    if (engine::ui::CanvasGroup* group = hint.get()) {
        float step = engine::Time::unscaledDeltaTime / kHintFadeSeconds;
        group->alpha = std::clamp(group->alpha + (allowed ? step : -step), 0.0f, 1.0f);
    }
    if (allowed && MenuInput::inst().GetInput(0) == InputType::button1Down) Skip();
}

bool MovieSkipController::Skip() {
    engine::VideoPlayer* player = videoPlayer.get();
    if (skipped_ || !player || !(player->isPlaying() || player->isPaused())) return false;
    const double from = player->time();
    double to = player->length();
    // With skipTo 60, a press at 20 jumps to 60, while one at 59.96 is within the tolerance and
    // goes to the end.
    if (skipTo > 0 && from < skipTo - kSameMoment) {
        to = skipTo;
        if (engine::AudioSource* source = music.get()) source->setTime(skipTo);
    } else {
        // Set only for the jump to the end, so after a jump to skipTo the prompt stays and a
        // second press still works.
        skipped_ = true;
    }
    engine::log::info("movie: skipped at " + std::to_string(static_cast<int>(from)) + " s to " +
                      std::to_string(static_cast<int>(to)) + " s");
    // At the end and playing, the player's next update reports the end like any other.
    player->setTime(to);
    // A paused movie has to run again, or its end would not be reached.
    player->Play();
    return true;
}
