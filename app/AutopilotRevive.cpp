/*
 * Goes once through the main fish's smallFishArray and returns the position of the dtDead follower
 * closest to the given point, or nothing when none is dead.
 */
#include "app/AutopilotRevive.hpp"

#include "engine/core/Object.hpp"
#include "fish/FishController.hpp"
#include "fish/SmallFishController.hpp"

namespace app::autopilot_revive {

std::optional<engine::Vec2> fallenFollower(const FishController& main, engine::Vec2 from) {
    std::optional<engine::Vec2> best;
    for (const auto& h : main.smallFishArray) {
        const SmallFishController* fish = h.get();
        // The handle can yield null, so it is tested before the state is read.
        if (!fish || fish->destinationType != dtDead) continue;
        engine::Vec2 p = fish->transform().position().xy();
        if (!best || engine::Vec2::distance(from, p) < engine::Vec2::distance(from, *best)) best = p;
    }
    return best;
}

}  // namespace app::autopilot_revive
