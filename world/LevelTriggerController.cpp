/*
 * Latches hasTriggered on the first main-fish contact; nothing here clears it.
 */
#include "world/LevelTriggerController.hpp"

#include "engine/physics/Collider2D.hpp"

void LevelTriggerController::OnTriggerEnter2D(engine::Collider2D& other) {
    if (other.CompareTag("MainFish") && !hasTriggered) hasTriggered = true;
}
