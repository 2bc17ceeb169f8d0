/*
 * Spawns chasers round the main fish on a repeating timer and ends the level part once enough
 * catches are counted. It hands each chaser a fixed force and the isLevel7part3 flag; from then on
 * BlackFishController moves it and raises deadCounter here when it catches the main fish. The
 * counter is read only at a spawn, so the change of scene can follow the deciding catch by up to 5
 * s.
 */
#include "fish/BlackGeneratorController.hpp"

#include "core/Const.hpp"
#include "engine/audio/AudioSource.hpp"
#include "engine/core/Random.hpp"
#include "engine/data/SceneLoader.hpp"
#include "engine/tween/TweenManager.hpp"
#include "engine/ui/Image.hpp"
#include "fish/BlackFishController.hpp"
#include "fish/ShadowFollow.hpp"

using engine::Vec3;

namespace {

constexpr float kFirstSpawn = 3;   // seconds
constexpr float kSpawnEvery = 5;   // seconds
constexpr float kChaserLife = 10;  // seconds
constexpr float kChaseForce = 50;
constexpr float kChaserTurn = 3000;
constexpr float kMusicFade = 1;  // real seconds

// Fades the music to silence, then destroys its object. The handles let the tween end quietly if
// the object goes away sooner.
void fadeOutBgm() {
    engine::Object* bgm = engine::Object::Find("BGM");
    auto* aus = bgm ? bgm->GetComponent<engine::AudioSource>() : nullptr;
    if (!aus) return;
    engine::Handle<engine::AudioSource> h(aus);
    engine::Handle<engine::Object> obj(bgm);
    engine::tween::to([h] { return h ? h->volume : 0.0f; },
                      [h](float v) {
                          if (engine::AudioSource* a = h.get()) a->volume = v;
                      },
                      0.0f, kMusicFade)
        .setUpdate(true)
        .setLink([h] { return static_cast<bool>(h); })
        .onComplete([obj] {
            if (engine::Object* o = obj.get()) engine::Object::Destroy(o);
        });
}

}  // namespace

void BlackGeneratorController::Start() {
    mainFish = engine::Object::Find("#fish_zhuyu/#fish_zhuyu");
    if (!mainFish) return;
    engine::Handle<BlackGeneratorController> self(this);
    InvokeRepeating(
        "createBlackFish",
        [self] {
            if (BlackGeneratorController* g = self.get()) g->createBlackFish();
        },
        kFirstSpawn, kSpawnEvery);
}

void BlackGeneratorController::createBlackFish() {
    engine::Object* main = mainFish.get();
    if (!main) return;
    // With the default limit of 4, the fifth catch passes it. leaving_ makes the exit happen once,
    // and the call still goes on to spawn a last chaser.
    if (deadCounter > deadLimit && !leaving_) {
        leaving_ = true;
        CancelInvoke("createBlackFish");
        if (engine::ui::Image* mask = Const::whiteMask()) mask->color = engine::Color(0, 0, 0, 0);
        fadeOutBgm();
        Const::loadNextScene("Level7_part4", true);
    }
    // Drawn in this order, so a seeded run spawns the same chasers.
    float a = engine::Random::range(5.0f, 8.0f);
    float s = engine::Random::range(-1.0f, 1.0f);
    float b = engine::Random::range(5.0f, 8.0f);
    float t = engine::Random::range(-1.0f, 1.0f);
    Vec3 m = main->transform().position();
    // Each axis is offset by 5 to 8 units with its own sign, so a chaser appears diagonally from
    // the fish, at least about 7 units away in the plane.
    Vec3 spawn{m.x + (s > 0 ? a : -a), m.y + (t > 0 ? b : -b), m.z - 1};
    if (!blackFish) return;
    engine::Object* fish = engine::instantiate(*blackFish, nullptr, spawn, 0.0f);
    if (!fish) return;
    if (engine::Transform* light = fish->transform().find("2DLight")) light->gameObject().SetActive(false);
    engine::Object* shadow =
        blackFishShadow ? engine::instantiate(*blackFishShadow, nullptr, spawn, 0.0f) : nullptr;
    if (shadow)
        if (auto* follow = shadow->GetComponent<ShadowFollow>())
            if (engine::Transform* body = fish->transform().find("黑鱼")) follow->fish = &body->gameObject();
    if (auto* c = fish->GetComponent<BlackFishController>()) {
        // The flag makes finishAttack return the fish to dtMoveTo, so a chaser pushes on after a
        // catch instead of recharging.
        c->isLevel7part3 = true;
        c->destPoint = main;
        c->destinationType = dtMoveTo;
        c->ApplyForce((m - spawn).xy() * 10);
        // In three dimensions: the depth step of 1 shortens the push a little, as it always did.
        Vec3 to = m - spawn;
        float len = to.length();
        // Scaled to a total length of 50. Offsets of 6 and 7 with the depth of 1 give a length of
        // about 9.27, which leaves about 49.7 in the plane. A zero distance gives no force instead
        // of a division by zero.
        c->moveToForce = len > 0 ? to * (kChaseForce / len) : Vec3{};
        c->turnSpeed = kChaserTurn;
    }
    // At one spawn every 5 s, a life of 10 s keeps the number of chasers small.
    engine::Object::Destroy(fish, kChaserLife);
    if (shadow) engine::Object::Destroy(shadow, kChaserLife);
}
