/*
 * Sets the caption group's alpha from the movie's clock, once at start and again on each late
 * update.
 */
#include "menus/MovieCaption.hpp"

#include <algorithm>

#include "engine/ui/CanvasGroup.hpp"
#include "engine/video/VideoPlayer.hpp"

float MovieCaption::visibility(float time) const {
    if (time < start || time >= end) return 0;
    float v = 1;
    if (fadeIn > 0) v = std::min(v, (time - start) / fadeIn);
    // From 10 to 14 with fades of 1, time 13.75 gives 0.25; where the fades overlap, the smaller
    // ramp wins.
    if (fadeOut > 0) v = std::min(v, (end - time) / fadeOut);
    return std::clamp(v, 0.0f, 1.0f);
}

void MovieCaption::Start() { apply(); }

void MovieCaption::LateUpdate() { apply(); }

void MovieCaption::apply() {
    auto* group = GetComponent<engine::ui::CanvasGroup>();
    if (!group) return;
    engine::VideoPlayer* player = videoPlayer.get();
    group->alpha = player ? visibility(static_cast<float>(player->time())) : 0.0f;
}
