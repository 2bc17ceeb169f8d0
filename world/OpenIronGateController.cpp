/*
 * Gives each gear its own material so that its glow can change alone, and turns all gears when the
 * gate opens. Awake fills mat1 to mat3, which lightGear and gearGlow then use; a gear without a
 * sprite leaves its material null and both treat it as absent. Lighting and opening are
 * independent: OpenIronGate does not check which gears are lit.
 */
#include "world/OpenIronGateController.hpp"

#include "engine/anim/Animator.hpp"
#include "engine/audio/AudioSource.hpp"
#include "engine/render/Material.hpp"
#include "engine/render/SpriteRenderer.hpp"
#include "engine/tween/TweenManager.hpp"

namespace {

constexpr float kFlickerSeconds = 0.5f;
constexpr float kLitGlow = 10;
constexpr float kTurnSeconds = 3;

}  // namespace

// Any index other than 0 or 1 yields the third gear, so callers keep n within 0 to 2.
engine::Object* OpenIronGateController::gear(int n) const {
    switch (n) {
        case 0:
            return gear1.get();
        case 1:
            return gear2.get();
        default:
            return gear3.get();
    }
}

void OpenIronGateController::Awake() {
    aus = GetComponent<engine::AudioSource>();
    // Pointers to the members, so the loop can store each copy in its own field.
    std::shared_ptr<engine::Material>* mats[] = {&mat1, &mat2, &mat3};
    const engine::Color colors[] = {gear1Color, gear2Color, gear3Color};
    for (int n = 0; n < 3; ++n) {
        engine::Object* g = gear(n);
        auto* sprite = g ? g->GetComponent<engine::SpriteRenderer>() : nullptr;
        if (!sprite) continue;
        auto copy = std::make_shared<engine::Material>(sprite->material());
        copy->setColor("_ColorHDR", colors[n]);
        copy->setFloat("_HDR", 0);
        sprite->setMaterial(copy);
        *mats[n] = copy;
    }
}

float OpenIronGateController::gearGlow(int n) const {
    const std::shared_ptr<engine::Material>* mats[] = {&mat1, &mat2, &mat3};
    if (n < 0 || n > 2 || !*mats[n]) return 0;
    return (*mats[n])->getFloat("_HDR", 0);
}

void OpenIronGateController::lightGear(int n) {
    std::shared_ptr<engine::Material> mat = n == 0 ? mat1 : n == 1 ? mat2 : mat3;
    if (!mat || !gear(n)) return;
    // The old flicker must stop before the reset, or it would go on writing over the new one.
    flicker_[size_t(n)].kill();
    // From dark every time: lighting a lit gear runs the flicker again.
    mat->setFloat("_HDR", 0);
    engine::Handle<OpenIronGateController> self(this);
    // InBounce climbs in growing hops that fall back to 0 in between, and ends at 10.
    flicker_[size_t(n)] =
        engine::tween::to([mat] { return mat->getFloat("_HDR", 0); },
                          [mat](float v) { mat->setFloat("_HDR", v); }, kLitGlow, kFlickerSeconds)
            .setEase(engine::Ease::InBounce)
            .setLink([self] { return static_cast<bool>(self); });
}

void OpenIronGateController::OpenIronGate() {
    if (engine::AudioSource* a = aus.get()) a->Play();
    if (engine::Animator* anim = gateAnim.get()) anim->SetTrigger("OpenGate");
    // Neighbouring gears turn opposite ways, as meshed gears do. A gear starting at 30 degrees
    // with -360 ends at -330, the same pose.
    const float turns[] = {360, -360, 360};
    for (int n = 0; n < 3; ++n) {
        engine::Object* g = gear(n);
        if (!g) continue;
        engine::Handle<engine::Object> h(g);
        float start = g->transform().localRotation();
        auto done = std::make_shared<float>(0.0f);
        engine::tween::to([done] { return *done; },
                          [h, start, done](float v) {
                              *done = v;
                              if (engine::Object* o = h.get()) o->transform().setLocalRotation(start + v);
                          },
                          turns[n], kTurnSeconds)
            .setEase(engine::Ease::InOutSine)
            .setLink([h] { return static_cast<bool>(h); });
    }
    // Takes effect at once, while the gears are still turning.
    if (engine::Object* c = gateCollider.get()) c->SetActive(false);
}
