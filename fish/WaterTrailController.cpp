/*
 * Spawns the trail prefab once, then replays its animation whenever a countdown runs out. Each
 * replay switches the trail renderers on, and the callback hung on the player's completion
 * switches them off again. Without a prefab the handles stay empty and the countdown runs with
 * nothing to play.
 */
#include "fish/WaterTrailController.hpp"

#include "engine/anim/FrameSequencePlayer.hpp"
#include "engine/core/Time.hpp"
#include "engine/data/SceneLoader.hpp"
#include "engine/render/TrailRenderer.hpp"

namespace {
constexpr float kTrailPeriod = 3;  // seconds between plays
}

void WaterTrailController::Start() {
    if (!trailPrefab) return;
    engine::Object* t = engine::instantiate(*trailPrefab, nullptr, transform().position(), 0.0f);
    if (!t) return;
    trail = t;
    if (auto* player = t->GetComponentInChildren<engine::FrameSequencePlayer>(true)) {
        aeAnim = player;
        player->playOnStart = false;
        // The trail object may outlive this controller by a frame; the handle keeps the call safe.
        engine::Handle<WaterTrailController> self(this);
        player->onComplete.push_back([self] {
            if (WaterTrailController* c = self.get(); c && c->subscribed) c->HideAll();
        });
        subscribed = true;
    }
    for (engine::TrailRenderer* r : t->GetComponentsInChildren<engine::TrailRenderer>(true))
        renders.push_back(r);
}

void WaterTrailController::Update() {
    trailDelay -= engine::Time::deltaTime;
    // A delay of exactly 0 still waits one more frame.
    if (trailDelay >= 0) return;
    if (engine::FrameSequencePlayer* player = aeAnim.get()) player->PlayFromFrame(0);
    for (const auto& h : renders)
        if (engine::TrailRenderer* r = h.get()) r->setEnabled(true);
    // Set afresh, not added to: a frame ending at -0.01 gives 3, not 2.99.
    trailDelay = kTrailPeriod;
}

void WaterTrailController::HideAll() {
    for (const auto& h : renders)
        if (engine::TrailRenderer* r = h.get()) r->setEnabled(false);
}

// The callback stays in the player's list; clearing the flag makes it do nothing.
void WaterTrailController::OnDestroy() { subscribed = false; }
