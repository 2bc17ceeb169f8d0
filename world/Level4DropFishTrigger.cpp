/*
 * Contact by the main fish sets each listed fish that still exists to dtNone; the latch ignores
 * later contacts.
 */
#include "world/Level4DropFishTrigger.hpp"

#include "engine/physics/Collider2D.hpp"
#include "fish/SmallFishController.hpp"

void Level4DropFishTrigger::OnTriggerEnter2D(engine::Collider2D& other) {
    if (hasTriggered || !other.CompareTag("MainFish")) return;
    hasTriggered = true;
    for (const auto& fish : smallFishes)
        if (SmallFishController* s = fish.get()) s->destinationType = dtNone;
}
