/*
 * Holds the shared colour and title tables and the operations that many behaviours call. Slow
 * motion counts its open moments and drives the time scale through one shared tween, while blur
 * and the white fade reach the main camera's effects through CameraLink. Leaving a scene runs
 * through loadNextScene, which fades the mask and then hands the name to the registered director.
 * Tweens here can outlast the objects they change, so their callbacks go through handles and check
 * them first. Platform, input and language services are optional function hooks, tested before
 * each call.
 */
#include "core/Const.hpp"

#include <cmath>
#include <nlohmann/json.hpp>
#include <numbers>

#include "core/BuildSettingsLoader.hpp"
#include "core/CameraLink.hpp"
#include "core/Director.hpp"
#include "core/GameSaveData.hpp"
#include "core/GameSettings.hpp"
#include "core/MusicCrossfade.hpp"
#include "engine/audio/AudioSource.hpp"
#include "engine/core/Engine.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Object.hpp"
#include "engine/core/Scene.hpp"
#include "engine/core/Time.hpp"
#include "engine/data/Assets.hpp"
#include "engine/data/Reflect.hpp"
#include "engine/data/SceneLoader.hpp"
#include "engine/input/Gestures.hpp"
#include "engine/render/Camera.hpp"
#include "engine/render/PostProcessVolume.hpp"
#include "engine/tween/LinkedTweens.hpp"
#include "engine/tween/TweenManager.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/Text.hpp"

using engine::Color;
using engine::Vec2;

// Indexing a std::array with [] is unchecked, so callers must keep the index within 0 to 8.
const std::array<Color, 9> Const::FishColor = {
    Color::rgb8(252, 106, 55), Color::rgb8(0, 0, 0),       Color::rgb8(82, 130, 251),
    Color::rgb8(0, 255, 138),  Color::rgb8(246, 142, 142), Color::rgb8(247, 84, 161),
    Color::rgb8(0, 255, 240),  Color::rgb8(255, 255, 255), Color::rgb8(247, 246, 84),
};

// Entries 0, 1 and 8 share one colour and 4 and 9 another; ShadowColor repeats at the same
// indices, so keep the two tables in step when editing.
const std::array<Color, 10> Const::LevelColor = {
    Color::rgb8(48, 170, 211), Color::rgb8(48, 170, 211), Color::rgb8(39, 159, 219),
    Color::rgb8(39, 215, 214), Color::rgb8(17, 31, 31),   Color::rgb8(37, 60, 50),
    Color::rgb8(50, 50, 50),   Color::rgb8(0, 0, 0),      Color::rgb8(48, 170, 211),
    Color::rgb8(17, 31, 31),
};

const std::array<Color, 10> Const::ShadowColor = {
    Color::rgb8(48, 127, 197), Color::rgb8(48, 127, 197), Color::rgb8(48, 127, 197),
    Color::rgb8(32, 192, 215), Color::rgb8(7, 21, 22),    Color::rgb8(24, 32, 24),
    Color::rgb8(38, 38, 38),   Color::rgb8(10, 15, 20),   Color::rgb8(48, 127, 197),
    Color::rgb8(7, 21, 22),
};

// The keys have gaps, and a const map has no operator[]: use find, or at, which throws for an
// absent key such as 0 or 9.
const std::map<int32_t, std::string> Const::GameStoryText = {
    {100, "游"},
    {101, "花与鱼"},
    {1, "六朵花"},
    {2, "花朵为何沉睡\n池塘为何躁动不安"},
    {3, "碎裂的花朵等待救赎\n迷失的小鱼被围困"},
    {4, "一河上下两世界"},
    {5, "污水中的呼唤"},
    {6, "迷宫"},
    {7, "逆流而上的希望"},
    {8, "星海湖"},
};

// The physics keeps 60 steps per scaled second whatever the time scale. A stopped clock
// (pause, result screen) stops the physics by itself; the step keeps its last length for
// the screens that pace themselves by it.
void Const::setTimeScale(float value) {
    engine::Time::timeScale = value;
    // A scale of 0.5 gives a step of 1/120 s. Zero is left out because it would make the step
    // itself zero.
    if (value > 0) engine::Time::fixedDeltaTime = value / 60.0f;
}

namespace {

// Starts from whatever scale time has at that moment, so a new tween takes over from a killed one
// without a jump. It runs on real time, as a tween slowed by the very scale it changes would
// stretch its own duration.
engine::Tween timeScaleTween(float duration, float speed) {
    return engine::tween::to([] { return engine::Time::timeScale; }, Const::setTimeScale, speed, duration)
        .setEase(engine::Ease::InOutSine)
        .setUpdate(true);
}

}  // namespace

// The radius to a tangent point is perpendicular to the line from xy, which fixes its angle from a
// and b. With xy (0, 0), center (2, 0) and radius 1, b is 30 degrees: an even direction gives 120
// degrees and the point (1.5, 0.87), an odd one the mirror point (1.5, -0.87).
Vec2 Const::tangentPoint(Vec2 xy, Vec2 center, float radius, int32_t direction) {
    float a = std::atan2(center.y - xy.y, center.x - xy.x);
    float d = Vec2::distance(xy, center);
    // From inside the circle radius / d exceeds 1, where asin would give NaN. Clamped, b is 90
    // degrees and both directions give the circle point on the side of xy.
    float b = std::asin(std::clamp(radius / d, -1.0f, 1.0f));
    constexpr float halfPi = std::numbers::pi_v<float> / 2;
    float t = (direction % 2 != 0) ? a - b - halfPi : a + b + halfPi;
    return center + Vec2{std::cos(t), std::sin(t)} * radius;
}

// Acts on tweens alone and leaves the time scale as it is, though a slow-motion tween in progress
// is held and resumed with the others.
void Const::pauseSlow(bool isPause) {
    if (isPause)
        engine::tween::pauseAll();
    else
        engine::tween::playAll();
}

void Const::slowDown(float duration, float speed, bool /*showMask*/) {
    ++slowCount;
    // Always the newest moment drives time: a speed-up still easing back to 1 must not outlive it.
    slowTween.kill();
    slowTween = timeScaleTween(duration, speed);
}

void Const::speedUp(float duration, float speed) {
    --slowCount;
    // Moments may overlap: after two slowDown calls the first speedUp only brings the count to 1,
    // and the second one starts the return.
    if (slowCount > 0) return;
    slowTween.kill();
    slowTween = timeScaleTween(duration, speed);
    // A speedUp without an open moment, for example after endSlowMoments, brings the count to -1.
    // Left there, the next moments would be counted one short and time would return too early.
    slowCount = 0;
}

void Const::endSlowMoments() {
    // The tween has to go first, or its next update would overwrite the normal scale set below.
    slowTween.kill();
    slowTween = {};
    slowCount = 0;
    setTimeScale(1);
}

namespace {

// Blur tweens outlive scenes on real time; they reach the camera's volume through a handle.
engine::Handle<engine::PostProcessVolume> blurVolume() {
    CameraLink* link = CameraLink::main();
    engine::PostProcessVolume* volume = link ? link->volumeComponent() : nullptr;
    using VolumeHandle = engine::Handle<engine::PostProcessVolume>;
    return volume ? VolumeHandle(volume) : VolumeHandle();
}

engine::Tween focusTween(const engine::Handle<engine::PostProcessVolume>& v, float target, float duration) {
    // With the volume gone the getter answers the target and the setter does nothing, so a late
    // update is harmless.
    return engine::tween::to([v, target] { return v ? v->depthOfField.focusDistance : target; },
                             [v](float x) {
                                 if (v) v->depthOfField.focusDistance = x;
                             },
                             target, duration)
        .setLink([v] { return static_cast<bool>(v); });
}

}  // namespace

// The pointer leads into the camera's volume and is valid only as long as that lives; fetch it
// again after a scene change.
engine::DepthOfField* Const::GetBlur() {
    engine::Handle<engine::PostProcessVolume> v = blurVolume();
    return v ? &v->depthOfField : nullptr;
}

void Const::GoBlur(float duration) {
    engine::Handle<engine::PostProcessVolume> v = blurVolume();
    if (!v) return;
    engine::Sequence seq = engine::tween::sequence().setUpdate(true);
    // The effect is switched on before the focus moves, so the whole ease to 0.1 is visible.
    // ExitBlur runs the opposite order: it eases back to 3 first and switches off last, which
    // avoids a sudden cut.
    seq.appendCallback([v] {
        if (v) v->depthOfField.active = true;
    });
    seq.append(focusTween(v, 0.1f, duration));
}

void Const::ExitBlur(float duration) {
    engine::Handle<engine::PostProcessVolume> v = blurVolume();
    if (!v) return;
    engine::tween::sequence().setUpdate(true).append(focusTween(v, 3.0f, duration)).appendCallback([v] {
        if (v) v->depthOfField.active = false;
    });
}

engine::ui::Image* Const::whiteMask() {
    CameraLink* link = CameraLink::main();
    return link ? link->whitemaskImage() : nullptr;
}

// Returns at once; the change itself happens when the sequence reaches its last step. With a mask
// that is after a one second fade, without one the sequence holds only that step.
void Const::loadNextScene(const std::string& name, bool isBlur) {
    // A scene this build does not have is answered at once, before any fade: fading out into
    // nothing would leave a white flash and a black second before the answer.
    if (!engine::SceneManager::exists(name) && engine::SceneManager::onMissingScene) {
        engine::SceneManager::onMissingScene(name);
        return;
    }
    if (!BuildSettingsLoader::LS().useVeloSDK) {
        if (platform.trackEvent) platform.trackEvent("#loadScene", name);
        std::string props = "{\"lastScene\":" + engine::json(name).dump() + "}";
        if (platform.userInitialise) platform.userInitialise(props);
        if (platform.userUpdate) platform.userUpdate(props);
    }
    setTimeScale(1);
    // The music goes on over the change and hands over to the next scene's.
    MusicCrossfade::carry();

    if (engine::Camera* cam = engine::Camera::main())
        if (stopInputPump) stopInputPump(cam->gameObject());
    engine::gestures::setEnabled(false);

    // Runs after this call has returned, so the name is captured by copy. The director is looked
    // up at that point, not captured, because it may only register itself during the fade.
    auto finish = [name] {
        Const::nextSceneName = name;
        if (Const::director) Const::director->loadScene(name);
    };
    engine::Sequence seq = engine::tween::sequence().setUpdate(true);
    if (isBlur) GoBlur(1);
    engine::ui::Image* mask = whiteMask();
    if (mask) {
        engine::Handle<engine::Component> h(mask);
        // The mask may be gone by the time the sequence reaches this step (a scene change
        // started from a scene that is itself being left): read it through the handle too.
        seq.append(engine::tween::to([mask, h] { return h ? mask->color.a : 1.0f; },
                                     [mask, h](float a) {
                                         if (h) mask->color.a = a;
                                     },
                                     1.0f, 1.0f)
                       .setLink([h] { return static_cast<bool>(h); }));
    }
    seq.appendCallback(finish);

    // Loaded additively so the current scene stays on screen while it fades. The new director then
    // counts more than one scene, skips its own first scene and waits for the finish step above.
    if (!director) engine::SceneManager::LoadScene("DirectorScene", engine::LoadSceneMode::Additive);
}

void Const::setSubtitle(const std::string& sub, bool /*openCircle*/) {
    engine::Object* o = engine::Object::Find("Canvas/Subtitle");
    if (!o) return;
    // Last among its siblings, the subtitle is drawn over the rest of the canvas.
    o->transform().setAsLastSibling();
    auto* text = o->GetComponent<engine::ui::Text>();
    if (!text) return;
    // A player who reads at their own pace keeps the last line until they press something.
    if (sub.empty() && GameSettings::holdSubtitle(*text)) return;
    GameSettings::releaseSubtitle();
    text->text = textLookup ? textLookup(sub) : sub;
    // Each new line starts transparent and fades in over 0.3 seconds, even if the one before it
    // was fully visible.
    text->color = Color(1, 1, 1, 0);
    engine::Handle<engine::ui::Text> h(text);
    engine::tween::to([h] { return h ? h->color.a : 1.0f; },
                      [h](float a) {
                          if (h) h->color.a = a;
                      },
                      1.0f, 0.3f)
        .setLink([h] { return static_cast<bool>(h); });
}

void Const::fadeOutMusic() {
    engine::Object* bgm = engine::Object::Find("BGM");
    if (!bgm) return;
    auto* source = bgm->GetComponent<engine::AudioSource>();
    // Without a source there is no volume to fade, so the object goes immediately.
    if (!source) {
        engine::Object::Destroy(bgm);
        return;
    }
    engine::Handle<engine::Object> h(bgm);
    engine::tween::volume(*source, 0.0f, 1.0f).setUpdate(true).onComplete([h] {
        if (h) engine::Object::Destroy(h.get());
    });
}

std::string Const::getAboutSceneName() {
    // Chinese and ChineseSimplified share one scene; every other language value gets the second.
    auto lang = GameSaveData::current.currentLangId;
    return lang == engine::SystemLanguage::Chinese || lang == engine::SystemLanguage::ChineseSimplified
               ? "about_meun1"
               : "about_meun";
}

void Const::PhoneVibration(int64_t milliseconds) {
    if (vibrate) vibrate(0, milliseconds);
}

int64_t Const::vibrationMilliseconds(int32_t leftMotor, int32_t rightMotor) {
    // Widened before taking the absolute value, since the negation of INT32_MIN does not fit in 32
    // bits. Motors of 60 and 0 give 3 ms, 200 and 0 give 50 ms, and two zeros give none.
    int64_t l = std::llabs(static_cast<int64_t>(leftMotor)), r = std::llabs(static_cast<int64_t>(rightMotor));
    if ((l >= 1 && l <= 125) || (r >= 1 && r <= 124)) return 3;
    if (l > 125 || r > 125) return 50;
    return 0;
}

void Const::PadSetVibration(int32_t playerId, int32_t leftMotor, int32_t rightMotor) {
    int64_t ms = vibrationMilliseconds(leftMotor, rightMotor);
    if (ms > 0 && vibrate) vibrate(playerId, ms);
}

void Const::bindAudioSource(engine::AudioSource* aus) {
    if (platform.bindAudioSource) platform.bindAudioSource(aus);
}

void Const::unlockAchievement(int32_t unlockId) {
    if (platform.unlockAchievement)
        platform.unlockAchievement(unlockId);
    else
        engine::log::info("achievement unlocked: " + std::to_string(unlockId));
}

void Const::updateGameProgress(float percent) {
    if (platform.updateGameProgress)
        platform.updateGameProgress(percent);
    else
        engine::log::info("game progress: " + std::to_string(percent));
}

// Has to come before the director starts, which takes its first scene name from the settings this
// object publishes in Awake.
void Const::OnBeforeSceneLoadRuntimeMethod() {
    engine::log::info("Before scene loaded");
    std::string error;
    auto prefab = engine::assets().resource<engine::Prefab>(BuildSettingsLoader::resourceName, &error);
    if (!prefab) {
        engine::log::error("BuildSettingsLoader resource missing: " + error);
        return;
    }
    // Straight into the kept-objects scene: the director counts the loaded scenes.
    engine::Object* o = engine::instantiateInto(*prefab, *engine::SceneManager::dontDestroyOnLoadScene());
    if (!o) return;
    // The resource may go by another name in a login build; the object is called the same either
    // way.
    o->setName("BuildSettingsLoader");
}

// These values repeat the initialisers in Const.hpp, so a changed default has to be changed in
// both places.
void Const::resetForTests() {
    director = nullptr;
    supportTwoPlayer = false;
    collectLanguages = true;
    unlockLevel = -1;
    fishLost = true;
    canBlossomFlower = true;
    nextSceneName.clear();
    sceneNotInBuild.clear();
    slowCount = 0;
    cameraFollowSpeed = 5;
    isSaveLoaded = false;
    playerCount = 1;
    slowTween = {};
    gameState = gsGame;
}

CameraLink* CameraLink::main() {
    engine::Camera* cam = engine::Camera::main();
    if (!cam) return nullptr;
    // CameraLink is not itself a component type, so each component is tested by dynamic_cast and
    // the first that implements it wins. Nothing is cached, so the answer follows a change of main
    // camera.
    for (const auto& c : cam->gameObject().components())
        if (auto* link = dynamic_cast<CameraLink*>(c.get())) return link;
    return nullptr;
}
