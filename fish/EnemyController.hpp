#pragma once
// A shock area: a fish that swims into its trigger dies with a flash of its
// skeleton ("fish_bone") and the shock sound (the object's AudioSource).

#include "engine/core/Component.hpp"

namespace engine {
class AudioSource;
class OnScreenJoystick;
}  // namespace engine

class EnemyController : public engine::Component {
public:
    void Start() override;
    void OnTriggerEnter2D(engine::Collider2D& other) override;

private:
    void shockFlash(engine::Object& fish);

    engine::Handle<engine::AudioSource> audioSrc;
    engine::Handle<engine::OnScreenJoystick> joystick;
};
