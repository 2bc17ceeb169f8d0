#pragma once
// The iron gate with up to three gears: each completed flower group lights one
// gear (its "_HDR" glow flickers up to 10 in its "_ColorHDR" colour), and
// OpenIronGate turns the gears a full round over 3 s while the gate animation
// ("OpenGate" trigger on gateAnim) lifts it. The gate's own AudioSource is its sound.

#include <array>
#include <memory>

#include "engine/core/Component.hpp"
#include "engine/tween/Tween.hpp"

namespace engine {
class Animator;
class AudioSource;
class Material;
}  // namespace engine

class OpenIronGateController : public engine::Component {
public:
    engine::Handle<engine::Animator> gateAnim;
    engine::Handle<engine::Object> gear1;
    engine::Color gear1Color{1, 0.6f, 0.2f, 1};
    engine::Handle<engine::Object> gear2;
    engine::Color gear2Color{1, 0.6f, 0.2f, 1};
    engine::Handle<engine::Object> gear3;
    engine::Color gear3Color{1, 0.6f, 0.2f, 1};
    engine::Handle<engine::Object> gateCollider;

    void LightGear1() { lightGear(0); }
    void LightGear2() { lightGear(1); }
    void LightGear3() { lightGear(2); }
    void OpenIronGate();
    /// The glow of gear n (0-based), 0 dark .. 10 lit; 0 for a missing gear.
    float gearGlow(int n) const;

    void Awake() override;

private:
    void lightGear(int n);
    engine::Object* gear(int n) const;

    std::shared_ptr<engine::Material> mat1;
    std::shared_ptr<engine::Material> mat2;
    std::shared_ptr<engine::Material> mat3;
    engine::Handle<engine::AudioSource> aus;
    std::array<engine::Tween, 3> flicker_;
};
