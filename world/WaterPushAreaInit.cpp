/*
 * Scales the effectors in place, so two such components with amplifier 2 would give four times the
 * force.
 */
#include "world/WaterPushAreaInit.hpp"

#include "engine/core/Object.hpp"
#include "engine/physics/Effectors.hpp"

void WaterPushAreaInit::Awake() {
    for (engine::AreaEffector2D* e : engine::findObjectsOfType<engine::AreaEffector2D>(true))
        e->forceMagnitude *= amplifier;
}
