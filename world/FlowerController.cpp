/*
 * Takes a flower from bud to bloom. Update measures how far the main fish is and from that drives
 * the white light, the slow motion and the prompt. flowerBlossom consumes the partner fish, starts
 * the opening effects and changes the shared Const state; once Update sees the blossom animation
 * finish, blossomEnd brings back normal speed and the game state. Const is shared with the rest of
 * the game, so each change made to it here has to be taken back on a later step.
 */
#include "world/FlowerController.hpp"

#include <algorithm>

#include "core/Const.hpp"
#include "core/GameDataManager.hpp"
#include "core/GameSaveData.hpp"
#include "core/SaturatingCount.hpp"
#include "engine/anim/Animator.hpp"
#include "engine/audio/AudioSource.hpp"
#include "engine/core/Random.hpp"
#include "engine/core/Time.hpp"
#include "engine/physics/Collider2D.hpp"
#include "engine/render/SpriteRenderer.hpp"
#include "engine/tween/LinkedTweens.hpp"
#include "engine/tween/TweenManager.hpp"
#include "fish/FishController.hpp"
#include "fish/SmallFishController.hpp"
#include "level/GamePlay.hpp"
#include "level/TutorialGuidePart.hpp"
#include "world/CornerShadowController.hpp"
#include "world/OpenTouchController.hpp"

using engine::Animator;
using engine::Handle;
using engine::Object;
using engine::Vec2;
using engine::Vec3;

namespace {

constexpr float kBudSeconds = 0.3f;
constexpr float kPetalSeconds = 0.3f;
constexpr float kOpenSeconds = 2.0f;  // "_FX_open" 0 -> 2
constexpr float kOpenFully = 2.0f;
// Keeps the world moving when the fish sits right on the flower, where the distance alone would
// give a scale of 0.
constexpr float kMinTimeScale = 0.1f;
constexpr int32_t kBlossomBeans = 5;
constexpr float kBlossomLockSeconds = 0.5f;  // game time before another prompt may react
constexpr int32_t kTouchTrophy = 16;
constexpr int32_t kFlowerGuide = 7;

int32_t buttonState(const Handle<Animator>& prompt) { return prompt->GetInteger("ButtonState"); }

}  // namespace

void FlowerController::Awake() {
    // Has to come first: it finds mainFish and gamePlay, and the controller lookup below relies on
    // mainFish.
    FlowerBase::Awake();
    isBlossomForever = false;
    isFlowerBlossomEnd = false;
    audio = GetComponent<engine::AudioSource>();
    if (!flowerAnim) flowerAnim = GetComponent<Animator>();
    if (Object* fish = mainFish.get()) mainFishController = fish->GetComponent<FishController>();
    if (openTouchButton) {
        if (Object* prompt = engine::instantiate(*openTouchButton, nullptr, transform().position(), 0.0f)) {
            prompt->transform().setLocalScale({1, 1, 1});
            openButton = prompt;
            // Gives the prompt its way back to this flower.
            if (auto* touch = prompt->GetComponent<OpenTouchController>()) touch->flowerController = this;
            openTouchAnim = prompt->GetComponent<Animator>();
        }
    }
    if (engine::Transform* parent = transform().parent())
        if (engine::Transform* light = parent->find("flowerWhiteLight"))
            whiteLightAnim = light->gameObject().GetComponent<Animator>();
    if (Object* bud = flowerBud.get()) bud->SetActive(true);
    flowerPetalsRenders.clear();
    if (Object* petals = flowerPetals.get()) {
        petals->SetActive(false);
        for (auto* r : petals->GetComponentsInChildren<engine::SpriteRenderer>(true))
            flowerPetalsRenders.push_back(r);
    }
}

// Walks the main fish's followers in list order and takes the first whose name equals
// smallFishName and that is neither dead nor lost. A dead main fish has no usable partner at all.
SmallFishController* FlowerController::usablePartner() const {
    FishController* fish = mainFishController.get();
    if (!fish || fish->destinationType == dtDead) return nullptr;
    for (const auto& entry : fish->smallFishArray) {
        SmallFishController* s = entry.get();
        if (!s || s->gameObject().name() != smallFishName) continue;
        if (s->destinationType == dtDead || s->destinationType == dtLost) continue;
        return s;
    }
    return nullptr;
}

void FlowerController::Update() {
    Object* fish = mainFish.get();
    Animator* light = whiteLightAnim.get();
    Animator* anim = flowerAnim.get();
    // The light's animator is required for more than the light: without it or the fish, the
    // prompt, the slow motion and the check for the end of the blossom are skipped as well, and
    // only the beans move.
    if (light && fish) {
        // The flag lets blossomEnd run once, although the finished state may still be reported in
        // later frames.
        if (anim && !isFlowerBlossomEnd) {
            engine::AnimatorStateInfo info = anim->GetCurrentAnimatorStateInfo(0);
            if (info.IsName("Blossom") && info.normalizedTime >= 1) blossomEnd();
        }
        float d = Vec2::distance(fish->transform().position().xy(), transform().position().xy());
        float sensor = Const::flowerSensor;
        bool blossomed = anim && anim->GetBool("isBlossom");
        // At exactly the sensor distance neither branch runs and everything stays as it was.
        if (d < sensor) {
            if (!blossomed)
                light->SetInteger("FlowerState", 1);
            else if (light->GetInteger("FlowerState") == 0)
                greetOpenFlower();
            if (usablePartner()) {
                // The world slows down as the fish comes close to a flower it can open.
                if (Const::slowCount <= 0 && !blossomed && Const::gameState != gsPause) {
                    // Time slows in proportion to the distance: with a sensor range of 4, a
                    // distance of 2 gives 0.5 and a distance of 0.2 is held at 0.1.
                    float scale = std::clamp(d / sensor, kMinTimeScale, 1.0f);
                    Const::setTimeScale(scale);
                }
                // Only a prompt at rest is shown, so the trigger fires once and not in every
                // frame.
                if (openTouchAnim && buttonState(openTouchAnim) == 0) {
                    openTouchAnim->SetInteger("ButtonState", 1);
                    openTouchAnim->SetTrigger("ShowButton");
                }
            }
        } else if (d > sensor) {
            light->SetInteger("FlowerState", 0);
            if (openTouchAnim) {
                int32_t state = buttonState(openTouchAnim);
                // Moving on to state 3 makes this branch run once per departure, so the speed-up
                // is not requested again in each frame spent out of range.
                if (state == 1 || state == 2) {
                    openTouchAnim->SetInteger("ButtonState", 3);
                    openTouchAnim->SetTrigger("HideButton");
                    if (Const::slowCount <= 0) Const::speedUp(0.5f, 1);
                }
            }
        }
    }
    // This override does not call FlowerBase::Update, so the beans are advanced here.
    updateBeans();
}

void FlowerController::greetOpenFlower() {
    whiteLightAnim->SetTrigger("FlowerOpen");
    // State 2 marks the visit as greeted; Update sets it back to 0 once the fish is out of range.
    whiteLightAnim->SetInteger("FlowerState", 2);
    if (Animator* anim = flowerAnim.get()) anim->SetTrigger("FlowerShake");
    saturatingIncrease(GameSaveData::current.touchBlossomFlower);
    GameDataManager::checkTrophy(kTouchTrophy);
}

bool FlowerController::flowerBlossom() {
    // Assumed lost until a partner is found. When the flower refuses to open, fishLost stays true
    // and nothing else has been touched.
    Const::fishLost = true;
    SmallFishController* partner = usablePartner();
    if (partner) Const::fishLost = false;
    FishController* fish = mainFishController.get();
    if (Const::fishLost || !fish || fish->destinationType == dtDead) return false;

    Const::gameState = gsTransition;

    auto& list = fish->smallFishArray;
    auto found =
        std::find_if(list.begin(), list.end(), [partner](const auto& h) { return h.get() == partner; });
    // Out of this list, the partner can no longer be picked by usablePartner, so one fish cannot
    // open two flowers.
    if (found != list.end()) list.erase(found);
    if (auto* collider = partner->GetComponent<engine::Collider2D>()) collider->setEnabled(false);
    partner->destinationType = dtPreFlower;
    partner->flowerController = this;
    smallFishController = partner;

    if (Object* bud = flowerBud.get()) {
        Handle<Object> h(bud);
        // The bud may be destroyed during the tween, so the callback goes through a handle.
        engine::tween::scale(*bud, {0, 0, 0}, kBudSeconds).onComplete([h] {
            if (h) h->SetActive(false);
        });
    }
    if (Object* petals = flowerPetals.get()) {
        petals->SetActive(true);
        // Activated and shrunk to nothing first, so that the tween has something to grow from.
        petals->transform().setLocalScale({0, 0, 0});
        engine::tween::scale(*petals, {1, 1, 1}, kPetalSeconds);
    }
    for (const auto& r : flowerPetalsRenders)
        if (engine::SpriteRenderer* sprite = r.get())
            engine::tween::materialFloat(*sprite, "_FX_open", 0, kOpenFully, kOpenSeconds)
                .setEase(engine::Ease::OutExpo);

    // Blocks other prompts until the short sequence near the end of this method releases them.
    Const::canBlossomFlower = false;
    Const::slowDown(0.1f, 0.1f, true);
    if (CornerShadowController* shadow = CornerShadowController::ofMainCamera())
        shadow->showCornerShadow(true);

    if (Animator* anim = flowerAnim.get()) {
        anim->speed = 1;
        anim->SetBool("isBlossom", true);
    }
    isBlossomForever = true;
    saturatingIncrease(GameSaveData::current.levelTempPartData->maxFlowerBlossom);

    engine::Transform* parent = transform().parent();
    // The ring grows with the flower: the radius is the length of the whole scale vector, so a
    // scale of (1, 1, 1) gives about 1.73 world units.
    float radius = parent ? parent->localScale().length() : transform().localScale().length();
    createBeans(transform().position(), radius, kBlossomBeans);

    if (engine::AudioSource* source = audio.get(); source && !flowerBlossomSound.empty()) {
        int pick = engine::Random::range(0, static_cast<int>(flowerBlossomSound.size()));
        source->clip = flowerBlossomSound[static_cast<size_t>(pick)];
        source->Play();
    }
    if (flowerOpenParticle)
        engine::instantiate(*flowerOpenParticle, nullptr, transform().position() + Vec3{0, 0, -1}, 0.0f);

    // The guide plays only if the first level part really is a tutorial part; with another type
    // the cast gives null and nothing happens.
    if (GamePlay* g = gamePlay.get(); g && g->levelNum == 101 && !g->levelParts.empty())
        if (auto* tutorial = dynamic_cast<TutorialGuidePart*>(g->levelParts.front().get()))
            tutorial->playGuide(kFlowerGuide);

    // The callback touches only shared state and captures nothing, so it does not depend on this
    // flower still existing.
    engine::tween::sequence().appendInterval(kBlossomLockSeconds).appendCallback([] {
        Const::canBlossomFlower = true;
    });

    Const::fishLost = true;
    return true;
}

// Takes back what flowerBlossom set for the length of the animation: the slow motion, the dark
// corners and the transition state. "isBlossom" stays set, so Update goes on treating the flower
// as open.
void FlowerController::blossomEnd() {
    Const::speedUp(0.3f, 1);
    if (CornerShadowController* shadow = CornerShadowController::ofMainCamera())
        shadow->showCornerShadow(false);
    Const::gameState = gsGame;
    if (Animator* anim = flowerAnim.get()) anim->SetBool("isStay", true);
    isFlowerBlossomEnd = true;
}
