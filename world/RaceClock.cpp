#include "world/RaceClock.hpp"

#include <algorithm>

#include "core/GameSaveData.hpp"
#include "engine/core/Object.hpp"
#include "engine/core/Time.hpp"
#include "engine/ui/Text.hpp"

std::string RaceClock::format(int32_t seconds) {
    seconds = std::max(seconds, 0);
    int32_t minutes = seconds / 60, rest = seconds % 60;
    return std::to_string(minutes) + (rest < 10 ? ":0" : ":") + std::to_string(rest);
}

void RaceClock::Update() {
    auto* text = GetComponent<engine::ui::Text>();
    if (!text) return;
    const int32_t seconds = GameSaveData::current.level7Part2Seconds;
    text->text = format(seconds);
    // Real time, so the clock still fades in while a tour or a blossom slows the game down.
    shown_ = std::min(1.0f, shown_ + engine::Time::unscaledDeltaTime / 1.5f);
    // Cool white while there is time, warming to amber over the last stretch, red past the limit.
    float warm = std::clamp(static_cast<float>(seconds - (limitSeconds - warnSeconds)) /
                                static_cast<float>(std::max(warnSeconds, 1)),
                            0.0f, 1.0f);
    engine::Color cool{0.88f, 0.96f, 0.95f, 1}, amber{1.0f, 0.78f, 0.42f, 1}, late{1.0f, 0.5f, 0.42f, 1};
    engine::Color c = seconds > limitSeconds ? late : engine::Color::lerp(cool, amber, warm);
    c.a = opacity * shown_;
    text->color = c;
}
