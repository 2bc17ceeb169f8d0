#pragma once
// The glowing gate that burns away: DirectOpen (or the scene's GameEvents hub)
// dissolves its material ("_FX" 1 -> 0 with a burning edge over 3 s of game time)
// and drops its collider at once. Needs `gate` with a SpriteRenderer; `gate2`,
// the sounds, particles and the two tree animators beside it are optional.

#include "engine/core/Component.hpp"
#include "engine/tween/Tween.hpp"

namespace engine {
class Animator;
class AudioSource;
class Material;
class ParticleSystem;
}  // namespace engine

class OpenGateController : public engine::Component {
public:
    engine::Handle<engine::Object> gate;
    engine::Handle<engine::Object> gate2;
    engine::Handle<engine::AudioSource> sfx0;
    engine::Handle<engine::AudioSource> sfx;
    engine::Handle<engine::Object> gateCollider;
    engine::Handle<engine::ParticleSystem> openParticle;
    engine::Handle<engine::Animator> tree1Anim;
    engine::Handle<engine::Animator> tree2Anim;
    engine::Handle<engine::ParticleSystem> particleOpen;

    /// Opens this gate only (scripts and the tree puzzle).
    void DirectOpen();
    /// Raises the scene's open-gate event (a debugging hook).
    void TestOpen();
    /// The dissolve amount of the gate's material copy (1 solid, 0 gone).
    float dissolve() const;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    void setTreeSpeed(float speed);

    std::shared_ptr<engine::Material> gateMat;
    engine::Tween openTween;
    int listener_ = 0;
};
