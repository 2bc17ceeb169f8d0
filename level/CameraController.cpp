#include "level/CameraController.hpp"

#include <algorithm>
#include <cmath>

#include "core/Const.hpp"
#include "core/GameSettings.hpp"
#include "engine/core/Random.hpp"
#include "engine/core/Scene.hpp"
#include "engine/core/Time.hpp"
#include "engine/input/Input.hpp"
#include "engine/physics/Collider2D.hpp"
#include "engine/physics/Rigidbody2D.hpp"
#include "engine/render/Camera.hpp"
#include "engine/render/PostProcessVolume.hpp"
#include "engine/tween/LinkedTweens.hpp"
#include "engine/tween/TweenManager.hpp"
#include "engine/ui/Image.hpp"
#include "input/MenuInput.hpp"

using engine::Vec3;

namespace {

constexpr float kShakeSeconds = 0.3f;
constexpr float kFastSpeed = 3;  ///< units per second: above it the camera zooms out
constexpr float kZoomedOutSize = 4;
constexpr float kZoomedInSize = 3;
constexpr float kMaskFadeSeconds = 1;
constexpr float kTiltUnits = 2;  ///< world units of offset per g of device tilt

// The critically damped step that smooths the zoom, started from rest, with a smoothing
// time of 15 physics steps: about 0.8 % of the remaining difference per step.
float zoomStep(float size, float target) {
    constexpr float x = 2.0f / 15.0f;
    return target + (size - target) * (1 + x) / (1 + x + 0.48f * x * x + 0.235f * x * x * x);
}

// Keeps v inside [lo, hi]; a view wider than the bounds sits at their middle.
float clampView(float v, float lo, float hi) { return lo <= hi ? std::clamp(v, lo, hi) : (lo + hi) / 2; }

}  // namespace

// With reduced motion the camera stays still.
void CameraController::ShakeCamera() {
    shakeDuration = GameSettings::current().reduceMotion ? 0 : kShakeSeconds;
}

engine::ui::Image* CameraController::whitemaskImage() { return whitemask.get(); }

engine::PostProcessVolume* CameraController::volumeComponent() { return volume.get(); }

void CameraController::Start() {
    camera = GetComponent<engine::Camera>();
    // Reduced motion softens the white fades to a dim blue-grey, so a scene change never flashes.
    if (engine::ui::Image* mask = whitemask.get())
        mask->color = GameSettings::current().reduceMotion ? engine::Color(0.42f, 0.5f, 0.55f, 1)
                                                           : engine::Color(1, 1, 1, 1);
    StartCoroutine(fadeIn());
    MenuInput::inst().Refresh();

    engine::BoxCollider2D* box = Bounds.get();
    if (!box) return;
    engine::Rect r = box->bounds();
    _min = Vec3(r.xMin(), r.yMin(), 0);
    _max = Vec3(r.xMax(), r.yMax(), 0);
    engine::Object* fish = engine::Object::Find("#fish_zhuyu/#fish_zhuyu");
    if (!fish) return;
    Player = fish;
    Vec3 fishPos = fish->transform().position();
    Vec3 own = transform().position();
    transform().setPosition(Vec3(fishPos.x, fishPos.y, own.z));
    pastFollowerPosition = transform().position();
    pastTargetPosition = fishPos;
}

// The director activates the new scene only at the end of a switch; fading before that
// would uncover the old scene's last frame.
engine::Routine CameraController::fadeIn() {
    engine::Scene* own = gameObject().scene();
    co_await engine::until([own] { return engine::SceneManager::GetActiveScene() == own; });
    engine::ui::Image* mask = whitemask.get();
    if (!mask) co_return;
    engine::tween::fade(*mask, 0.0f, kMaskFadeSeconds).setUpdate(true);
}

void CameraController::FixedUpdate() { follow(engine::Time::deltaTime); }

void CameraController::follow(float dt) {
    engine::Object* target = Player.get();
    if (!target) return;
    float t = dt * followSpeed;
    if (t <= 0) return;

    targetPosition = target->transform().position();
    Vec3 f = (targetPosition - pastTargetPosition) / t;
    Vec3 follower = targetPosition - f + (pastFollowerPosition - pastTargetPosition + f) * std::exp(-t);
    pastFollowerPosition = follower;
    pastTargetPosition = targetPosition;

    if (!camera) camera = GetComponent<engine::Camera>();
    engine::Camera* cam = camera.get();
    float x = follower.x, y = follower.y;
    if (cam && Bounds) {
        float h = cam->orthographicSize;
        float w = h * cam->aspect();
        x = clampView(x, _min.x + w, _max.x - w);
        y = clampView(y, _min.y + h, _max.y - h);
    }

    float shakeX = 0, shakeY = 0;
    if (shakeDuration > 0) {
        shakeDuration -= dt;
        shakeX = engine::Random::range(-0.5f, 0.5f);
        shakeY = engine::Random::range(-0.5f, 0.5f);
    }
    float z = transform().position().z;

    if (cam)
        if (auto* body = target->GetComponent<engine::Rigidbody2D>()) {
            if (body->velocity().length() > kFastSpeed) {
                zoomOutDelay -= dt;
                if (zoomOutDelay < 0) {
                    cam->orthographicSize = zoomStep(cam->orthographicSize, kZoomedOutSize);
                    zoomOutDelay = -Const::zoomDelay;
                }
                zoomInDelay = Const::zoomDelay;
            } else {
                zoomInDelay -= dt;
                if (zoomInDelay < 0) {
                    cam->orthographicSize = zoomStep(cam->orthographicSize, kZoomedInSize);
                    zoomInDelay = -Const::zoomDelay;
                }
                zoomOutDelay = Const::zoomDelay;
            }
        }

    // A 2D camera cannot pitch towards the look-at point, so the tilt stays a plain offset.
    Vec3 acc = engine::Input::acceleration();
    float a = acc.x * lowPassFactor + (1 - lowPassFactor) * lastAccX;
    float b = acc.y * lowPassFactor + (1 - lowPassFactor) * lastAccY;
    lastAccX = a;
    lastAccY = b;
    transform().setPosition(Vec3(x + shakeX + kTiltUnits * a, y + shakeY + kTiltUnits * b, z));
}
