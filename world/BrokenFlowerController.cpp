/*
 * Offers a prompt at a broken flower once more than two pieces are collected, and mends the flower
 * when openPuzzle is called. Awake makes the prompt and gives its OpenTouchController a pointer
 * back to this object; Update then drives the prompt's animator by the fish's distance. openPuzzle
 * shrinks this object and its pieces while goodFlower is switched on and grows to full size.
 */
#include "world/BrokenFlowerController.hpp"

#include "core/Const.hpp"
#include "engine/anim/Animator.hpp"
#include "engine/audio/AudioSource.hpp"
#include "engine/tween/LinkedTweens.hpp"
#include "engine/tween/TweenManager.hpp"
#include "world/OpenTouchController.hpp"

using engine::Handle;
using engine::Object;
using engine::Vec2;
using engine::Vec3;

namespace {

constexpr size_t kFragments = 3;
constexpr float kCombineSeconds = 3;  // the mending effect's life
constexpr float kMendSeconds = 1;
constexpr float kMergeSeconds = 0.3f;

}  // namespace

void BrokenFlowerController::Awake() {
    // Makes three empty slots, dropping whatever the list held; openPuzzle skips slots that are
    // still empty.
    fragments.assign(kFragments, {});
    mainFish = Object::Find("#fish_zhuyu/#fish_zhuyu");
    if (!openTouchButton) return;
    if (Object* prompt = engine::instantiate(*openTouchButton, nullptr, transform().position(), 0.0f)) {
        openButton = prompt;
        if (auto* touch = prompt->GetComponent<OpenTouchController>()) {
            touch->type = brokenPuzzle;
            touch->brokenController = this;
        }
        openTouchAnim = prompt->GetComponent<engine::Animator>();
    }
}

void BrokenFlowerController::Update() {
    if (collectNumber <= 2) return;
    Object* fish = mainFish.get();
    engine::Animator* prompt = openTouchAnim.get();
    if (!fish || !prompt) return;
    OpenTouchController::showByDistance(
        *prompt, Vec2::distance(fish->transform().position().xy(), transform().position().xy()));
}

bool BrokenFlowerController::openPuzzle() {
    if (auto* source = GetComponent<engine::AudioSource>()) source->Play();
    Vec3 here = transform().position();
    if (particleCombine)
        if (Object* fx = engine::instantiate(*particleCombine, nullptr, here + Vec3{0, 0, 1}, 0.0f))
            Object::Destroy(fx, kCombineSeconds);
    engine::tween::scale(gameObject(), {0, 0, 0}, kMendSeconds);
    if (Object* good = goodFlower.get()) {
        good->SetActive(true);
        engine::tween::scale(*good, {1, 1, 1}, kMendSeconds);
    }
    for (const auto& f : fragments) {
        Object* piece = f.get();
        if (!piece) continue;
        // The callback runs 0.3 s later, when something else may already have destroyed the piece,
        // so it holds a handle it can test and not a raw pointer. Shrinking and moving run
        // together, and the piece is destroyed after both.
        Handle<Object> h(piece);
        engine::tween::sequence()
            .append(engine::tween::scale(*piece, {0, 0, 0}, kMergeSeconds))
            .join(engine::tween::move(*piece, here, kMergeSeconds))
            .appendCallback([h] {
                if (h) Object::Destroy(h.get());
            });
    }
    return true;
}
