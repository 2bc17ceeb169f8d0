/*
 * Forwards a state number to the Animator fetched in Awake, and does nothing without one.
 */
#include "world/WhiteLightController.hpp"

#include "engine/anim/Animator.hpp"

void WhiteLightController::Awake() { anim = GetComponent<engine::Animator>(); }

void WhiteLightController::setState(int32_t newState) {
    if (engine::Animator* a = anim.get()) a->SetInteger("state", newState);
}
