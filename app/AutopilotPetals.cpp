/*
 * Finds the closest petal by one pass over the scene's flower fragments, passing over collected
 * ones and those without a brokenFlower; the result is empty when none lies within reach.
 */
#include "app/AutopilotPetals.hpp"

#include "engine/core/Object.hpp"
#include "world/FlowerFragmentController.hpp"

namespace app::autopilot_petals {

std::optional<engine::Vec2> next(engine::Vec2 from, float reach) {
    std::optional<engine::Vec2> best;
    for (FlowerFragmentController* petal : engine::findObjectsOfType<FlowerFragmentController>()) {
        if (petal->collected() || !petal->brokenFlower) continue;
        engine::Vec2 p = petal->transform().position().xy();
        if (engine::Vec2::distance(from, p) > reach) continue;
        // Strictly nearer, so the first of two equally distant petals stays.
        if (!best || engine::Vec2::distance(from, p) < engine::Vec2::distance(from, *best)) best = p;
    }
    return best;
}

}  // namespace app::autopilot_petals
