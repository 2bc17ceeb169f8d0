/*
 * Starts the animation and drops the collider together, without waiting for playback to end.
 */
#include "world/OpenGekoGateController.hpp"

#include "engine/anim/FrameSequencePlayer.hpp"

void OpenGekoGateController::DirectOpen() {
    if (auto* player = GetComponent<engine::FrameSequencePlayer>()) player->Play();
    if (engine::Object* c = gateCollider.get()) c->SetActive(false);
}
