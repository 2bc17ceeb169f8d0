/*
 * Opens the gate by tweening one float into "_FX" on a private material copy. Awake makes the copy
 * and freezes the trees, Start subscribes DirectOpen to the GameEvents hub, and OnDestroy
 * unsubscribes and stops the tween. The collider goes at once, while the trees and the second
 * sound wait for the dissolve to end.
 */
#include "world/OpenGateController.hpp"

#include "engine/anim/Animator.hpp"
#include "engine/audio/AudioSource.hpp"
#include "engine/render/Material.hpp"
#include "engine/render/ParticleSystem.hpp"
#include "engine/render/SpriteRenderer.hpp"
#include "engine/tween/TweenManager.hpp"
#include "world/GameEvents.hpp"

namespace {

constexpr float kDissolveSeconds = 3;

void play(engine::AudioSource* s) {
    if (s) s->Play();
}

void play(engine::ParticleSystem* p) {
    if (p) p->Play();
}

}  // namespace

void OpenGateController::Awake() {
    engine::Object* g = gate.get();
    auto* sprite = g ? g->GetComponent<engine::SpriteRenderer>() : nullptr;
    if (sprite) {
        // One copy per gate, shared by both halves, so two gates of a scene never dissolve together.
        gateMat = std::make_shared<engine::Material>(sprite->material());
        if (!gateMat->hasFloat("_FX")) gateMat->setFloat("_FX", 1);
        sprite->setMaterial(gateMat);
        if (engine::Object* g2 = gate2.get())
            if (auto* s2 = g2->GetComponent<engine::SpriteRenderer>()) s2->setMaterial(gateMat);
    }
    for (engine::Animator* a : {tree1Anim.get(), tree2Anim.get()}) {
        if (!a) continue;
        // Rewinds the current state to its first frame, applies that pose with a zero-length
        // update and then freezes it, until setTreeSpeed(1) lets it run.
        a->Play(a->GetCurrentAnimatorStateInfo(0).name, 0, 0);
        a->Update(0);
        a->speed = 0;
    }
}

void OpenGateController::Start() {
    if (GameEvents* hub = GameEvents::current) {
        engine::Handle<OpenGateController> self(this);
        listener_ = hub->addOpenGateListener([self] {
            if (OpenGateController* c = self.get()) c->DirectOpen();
        });
    }
}

void OpenGateController::OnDestroy() {
    // The hub may already be gone at teardown, and a listener id of 0 means Start never
    // subscribed.
    if (GameEvents* hub = GameEvents::current; hub && listener_) hub->removeOpenGateListener(listener_);
    openTween.kill();
}

void OpenGateController::setTreeSpeed(float speed) {
    for (engine::Animator* a : {tree1Anim.get(), tree2Anim.get()})
        if (a) a->speed = speed;
}

float OpenGateController::dissolve() const { return gateMat ? gateMat->getFloat("_FX", 1) : 1; }

void OpenGateController::DirectOpen() {
    play(sfx0.get());
    if (engine::Object* c = gateCollider.get()) c->SetActive(false);
    play(openParticle.get());
    play(particleOpen.get());
    // A repeated call drops the running dissolve and starts again from 1, so two tweens never
    // write the same material.
    openTween.kill();
    std::shared_ptr<engine::Material> mat = gateMat;
    engine::Handle<OpenGateController> self(this);
    // The tween runs on its own float, not on the material, so without a gate sprite the trees and
    // closing sound still follow after the full time.
    auto shared = std::make_shared<float>(1.0f);
    // The easing is slow at both ends: after 0.75 s the value is still about 0.94, at 1.5 s it is
    // 0.5.
    openTween = engine::tween::to([shared] { return *shared; },
                                  [shared, mat](float v) {
                                      *shared = v;
                                      if (mat) mat->setFloat("_FX", v);
                                  },
                                  0.0f, kDissolveSeconds)
                    .setEase(engine::Ease::InOutCubic)
                    .setLink([self] { return static_cast<bool>(self); })
                    .onComplete([self, mat, shared] {
                        if (mat) mat->setFloat("_FX", *shared);
                        OpenGateController* c = self.get();
                        if (!c) return;
                        c->setTreeSpeed(1);
                        play(c->sfx.get());
                    });
}

void OpenGateController::TestOpen() { GameEvents::openCurrent(); }
