/*
 * Drives a scene in which the main fish wanders without a player. Start finds the main fish, sets
 * the partner fish following and starts changeDrift, which picks a new dragForce and then
 * schedules itself again. Update applies that force each frame and, when the level number differs
 * from oldIndex, starts tweens that fade the shadow sprites and the ripple colour to the new
 * level's entry in Const::ShadowColor.
 */
#include "fish/FishSwimController.hpp"

#include <algorithm>

#include "core/Const.hpp"
#include "core/GameDataManager.hpp"
#include "engine/core/Random.hpp"
#include "engine/physics/Collider2D.hpp"
#include "engine/physics/Rigidbody2D.hpp"
#include "engine/render/SpriteRenderer.hpp"
#include "engine/tween/TweenManager.hpp"
#include "fish/FishController.hpp"
#include "fish/RippleController.hpp"
#include "fish/SmallFishController.hpp"

using engine::Color;
using engine::Random;
using engine::Vec2;

namespace {
// Limits each axis on its own, so a diagonal drift can reach about 2.1 in length.
constexpr float kMaxDrift = 1.5f;
constexpr float kColourFade = 1;  // seconds
}  // namespace

void FishSwimController::Start() {
    mainFish = engine::Object::Find("#fish_zhuyu/#fish_zhuyu");
    FishController* main = mainFish ? mainFish->GetComponent<FishController>() : nullptr;
    for (const auto& h : smallFishes) {
        engine::Object* o = h.get();
        if (!o) continue;
        if (auto* fish = o->GetComponent<SmallFishController>()) {
            // SmallFishController::Awake resets this state to dtNone, so the assignment has to
            // come after it. Its FixedUpdate pulls a partner along only in dtMainFish.
            fish->destinationType = dtMainFish;
            if (main) main->allSmallFishArray.push_back(fish);
        }
    }
    if (engine::Object* b = engine::Object::Find("Bounds"))
        if (auto* box = b->GetComponent<engine::BoxCollider2D>()) bounds = box->bounds();
    for (const auto& h : smallFishes)
        if (engine::Object* o = h.get()) {
            // One draw serves both x and y, so a fish changes size without being stretched.
            float s = Random::range(0.2f, 1.1f);
            o->transform().setLocalScale({s, s, 0});
        }
    changeDrift();
}

// Picks the next drift. Inside the bounds both axes are random. Outside, the force points back
// towards the world origin, not the centre of the bounds: a fish at (9, -0.5) gets (-1.5, 0.5).
void FishSwimController::changeDrift() {
    if (engine::Object* main = mainFish.get()) {
        Vec2 p = main->transform().position().xy();
        if (bounds.contains(p))
            dragForce = {Random::range(-kMaxDrift, kMaxDrift), Random::range(-kMaxDrift, kMaxDrift)};
        else
            dragForce = {std::clamp(-p.x, -kMaxDrift, kMaxDrift), std::clamp(-p.y, -kMaxDrift, kMaxDrift)};
    }
    // Scheduled even when the main fish is gone, so the chain of calls goes on; dragForce then
    // keeps its last value.
    Invoke(
        "changeDrift", [this] { changeDrift(); }, Random::range(1.0f, 3.0f));
}

void FishSwimController::Update() {
    if (engine::Object* main = mainFish.get()) {
        if (auto* rb = main->GetComponent<engine::Rigidbody2D>()) rb->AddForce(dragForce);
        if (auto* fc = main->GetComponent<FishController>()) fc->ApplyForce(dragForce);
    }
    GameDataManager* manager = GameDataManager::scene();
    // The fades start once per change of level, not once per frame. oldIndex begins at 0, so a
    // scene that opens on level 0 keeps the colours it was loaded with.
    if (!manager || manager->levelNumber == oldIndex) return;
    oldIndex = manager->levelNumber;
    // Level numbers past the table take its last colour and negative ones the first, while
    // oldIndex keeps the unclamped number for the comparison above.
    Color target = Const::ShadowColor[size_t(std::clamp(oldIndex, 0, int(Const::ShadowColor.size()) - 1))];
    for (const auto& h : smallFishShadows) {
        engine::Object* o = h.get();
        auto* r = o ? o->GetComponent<engine::SpriteRenderer>() : nullptr;
        if (!r) continue;
        // The tween's functions hold a handle instead of the raw pointer, because the renderer can
        // be destroyed during the fade. The getter then gives white and the setter does nothing.
        engine::Handle<engine::SpriteRenderer> shadow(r);
        engine::tween::to([shadow] { return shadow ? shadow->color : Color::white(); },
                          [shadow](Color c) {
                              if (shadow) shadow->color = c;
                          },
                          target, kColourFade)
            .setLink([shadow] { return bool(shadow); });
    }
    // Looked up only when the level changes. The tween moves the controller's shadowColor, which
    // each new ripple copies as it spawns.
    if (engine::Object* ripples = engine::Object::Find("Ripples"))
        if (auto* rc = ripples->GetComponent<RippleController>()) {
            engine::Handle<RippleController> ripple(rc);
            engine::tween::to([ripple] { return ripple ? ripple->shadowColor : Color::white(); },
                              [ripple](Color c) {
                                  if (ripple) ripple->shadowColor = c;
                              },
                              target, kColourFade)
                .setLink([ripple] { return bool(ripple); });
        }
}
