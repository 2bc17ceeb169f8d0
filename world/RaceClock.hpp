#pragma once
// The quiet clock of the race upstream: the text on its own object shows the seconds the
// level's timer has counted, as m:ss, fading in when the race begins and warming as the
// time the river allows runs short.

#include <cstdint>
#include <string>

#include "engine/core/Component.hpp"

class RaceClock : public engine::Component {
public:
    /// Seconds the race allows before the clock turns warm.
    int32_t limitSeconds = 180;
    /// How long before the limit the clock starts to warm.
    int32_t warnSeconds = 30;
    /// Opacity the clock settles at: a glance, not a banner.
    float opacity = 0.7f;

    /// m:ss for a count of seconds (negative counts read as 0:00).
    static std::string format(int32_t seconds);

    void Update() override;

private:
    float shown_ = 0;
};
