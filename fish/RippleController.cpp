/*
 * Spawns ripple prefabs at random points of the camera's view on a random timer. Start caches the
 * audio source, the level's shadow colour and the optional no-ripple box; Update counts
 * rippleDelay down and calls spawn. A spawn that is turned down, for example inside the box, is
 * not retried: the timer simply draws its next delay.
 */
#include "fish/RippleController.hpp"

#include <algorithm>

#include "core/Const.hpp"
#include "core/GameDataManager.hpp"
#include "engine/audio/AudioSource.hpp"
#include "engine/core/Random.hpp"
#include "engine/core/Time.hpp"
#include "engine/data/SceneLoader.hpp"
#include "engine/physics/Collider2D.hpp"
#include "engine/render/Camera.hpp"
#include "engine/render/SpriteRenderer.hpp"

using engine::Random;
using engine::Vec2;
using engine::Vec3;

namespace {
// Passed to Destroy as the ripple's lifetime, so a longer animation would be cut off unless this
// grows with it.
constexpr float kRippleLife = 1.611f;  // seconds: the ripple animation's length
constexpr float kRippleDepth = 1;
}  // namespace

void RippleController::Start() {
    audio = GetComponent<engine::AudioSource>();
    if (GameDataManager* manager = GameDataManager::scene())
        shadowColor = Const::ShadowColor[size_t(
            std::clamp(manager->levelNumber, 0, int(Const::ShadowColor.size()) - 1))];
    if (engine::Object* area = engine::Object::Find("NoRipple"))
        NoRippleArea = area->GetComponent<engine::BoxCollider2D>();
}

void RippleController::Update() {
    rippleDelay -= engine::Time::deltaTime;
    // rippleDelay starts at 0, so the first frame with any elapsed time already spawns.
    if (rippleDelay >= 0) return;
    spawn();
    rippleDelay = Random::range(0.1f, 2.0f);
}

void RippleController::spawn() {
    engine::Camera* cam = engine::Camera::main();
    if (!cam) return;
    // orthographicSize is half the height of the view. With 5 and an aspect of 1.6, x runs from -8
    // to 8 and y from -5 to 5 around the camera.
    float h = cam->orthographicSize;
    float w = h * cam->aspect();
    float x = Random::range(-w, w);
    float y = Random::range(-h, h);
    Vec2 point = cam->transform().position().xy() + Vec2{x, y};
    if (engine::BoxCollider2D* area = NoRippleArea.get(); area && area->OverlapPoint(point)) return;
    if (!ripplePrefab) return;
    engine::Object* ripple = engine::instantiate(*ripplePrefab, nullptr, Vec3{point, kRippleDepth}, 0.0f);
    if (!ripple) return;
    float s = Random::range(0.15f, 0.6f);
    // Multiplies the prefab's own scale, so its proportions are kept.
    ripple->transform().setLocalScale(ripple->transform().localScale() * s);
    engine::Object::Destroy(ripple, kRippleLife);
    // The colour is copied at spawn, so ripples already on the water keep theirs while shadowColor
    // fades. A child that is not found is skipped.
    for (const std::string& child : shadowName)
        if (engine::Transform* t = ripple->transform().find(child))
            if (auto* r = t->gameObject().GetComponent<engine::SpriteRenderer>()) r->color = shadowColor;
    if (!rippleSound.empty())
        if (engine::AudioSource* source = audio.get()) {
            // Relies on the integer range leaving out its upper bound: with 3 clips the index is
            // 0, 1 or 2.
            source->clip = rippleSound[size_t(Random::range(0, int(rippleSound.size())))];
            source->Play();
        }
}
