#pragma once
// A fish's shadow on the river bed: follows `fish` at Const::shadowOffset, copies its
// turn, scale and swim speed, and takes the level's shadow colour. Expects
// "GameDataManager" in its scene; a sprite shadow has a SpriteRenderer (and an
// Animator to match the fish's), a 3D one a material with "_Color0" and "_speed".

#include <memory>

#include "engine/core/Component.hpp"

namespace engine {
class Material;
}

class ShadowFollow : public engine::Component {
public:
    engine::Handle<engine::Object> fish;
    float zOffset = 0.1f;  ///< world units
    bool is3D = false;

    // The last computed shadow position, world units.
    engine::Vec3 fishPos;

    void Start() override;
    void Update() override;

private:
    std::shared_ptr<engine::Material> shadowMat;
    std::shared_ptr<engine::Material> targetMat;
};
