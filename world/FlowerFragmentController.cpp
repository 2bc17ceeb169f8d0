/*
 * Sends a fragment on a single flight to its flower. Update waits for the main fish to come within
 * reach, then claims the slot numbered by the flower's collectNumber and raises that count. The
 * fragments share the count, so the order of collecting decides who gets which slot.
 */
#include "world/FlowerFragmentController.hpp"

#include "core/Const.hpp"
#include "engine/anim/Animator.hpp"
#include "engine/audio/AudioSource.hpp"
#include "engine/core/Log.hpp"
#include "engine/tween/LinkedTweens.hpp"
#include "world/BrokenFlowerController.hpp"

using engine::Object;
using engine::Vec2;
using engine::Vec3;

namespace {

constexpr float kReach = 0.6f;  // of Const::flowerSensor
constexpr float kFlySeconds = 5;

}  // namespace

void FlowerFragmentController::Awake() { mainFish = Object::Find("#fish_zhuyu/#fish_zhuyu"); }

void FlowerFragmentController::Update() {
    if (isCollected) return;
    Object* fish = mainFish.get();
    if (!fish) return;
    float d = Vec2::distance(fish->transform().position().xy(), transform().position().xy());
    if (d >= kReach * Const::flowerSensor) return;
    Object* flowerObject = brokenFlower.get();
    auto* flower = flowerObject ? flowerObject->GetComponent<BrokenFlowerController>() : nullptr;
    if (!flower) return;
    auto slot = static_cast<size_t>(flower->collectNumber);
    // Slots and fragments are only indexed here and never grown, so both need an entry for each
    // piece beforehand.
    Object* target = slot < flower->slots.size() ? flower->slots[slot].get() : nullptr;
    if (!target || slot >= flower->fragments.size()) {
        // A broken flower holds three pieces; one more has nowhere to go.
        engine::log::warning("fragment " + gameObject().name() + ": no free slot");
        // Also ends the checks, so the warning is logged once and not in every frame.
        isCollected = true;
        return;
    }
    if (auto* anim = GetComponent<engine::Animator>()) anim->SetTrigger("rotate");
    Vec3 p = transform().position();
    transform().setPosition(Vec3{p.x, p.y, -1});
    Vec3 to = target->transform().position();
    engine::tween::move(gameObject(), Vec3{to.x, to.y, to.z - 1}, kFlySeconds)
        .setEase(engine::Ease::InOutBack);
    // Booked at take-off and not on landing, so another fragment collected during the five-second
    // flight gets the next slot. The count can therefore be complete while pieces are still in the
    // air.
    flower->fragments[slot] = &gameObject();
    flower->collectNumber += 1;
    isCollected = true;
    if (auto* source = GetComponent<engine::AudioSource>()) source->Play();
}
