#pragma once
// Throws glowing beans: a ring of them around a point, each then homing in on
// `mainFish` along a curve that restarts from the bean every frame. Needs the
// main fish "#fish_zhuyu/#fish_zhuyu" and "GamePlay" in its scene.

#include <memory>
#include <vector>

#include "engine/core/Component.hpp"
#include "engine/data/SceneLoader.hpp"

class GamePlay;

class FlowerBase : public engine::Component {
public:
    /// The target the beans fly to; level scripts may point it elsewhere.
    engine::Handle<engine::Object> mainFish;
    /// Beans that reached their ring position and are homing; parallel to t, cp1Array, cp2Array.
    std::vector<engine::Handle<engine::Object>> beanArray;
    std::shared_ptr<engine::Prefab> bean;
    /// The small burst shown where a bean arrives.
    std::shared_ptr<engine::Prefab> beanBurst;

    engine::Handle<GamePlay> gamePlay;

    void Awake() override;
    void Update() override;

    /// Throws `number` beans from pos into a ring of `radius` world units; none in the tutorial levels.
    void createBeans(engine::Vec3 pos, float radius, int32_t number);
    /// Advances the homing beans by this frame's game time.
    void updateBeans();

protected:
    /// The level number of "GamePlay", or 0 without one.
    int32_t levelNum() const;

    float beanZ = 0;
    std::vector<float> t;
    std::vector<engine::Vec2> cp1Array;
    std::vector<engine::Vec2> cp2Array;
};
