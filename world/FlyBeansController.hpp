#pragma once
// A one-shot shower of beans from the main fish to `destPos`, started when a
// level script writes `destPos` and activates the object.

#include <memory>
#include <vector>

#include "engine/core/Component.hpp"
#include "engine/data/SceneLoader.hpp"
#include "world/Bezier.hpp"

class FlyBeansController : public engine::Component {
public:
    engine::Vec3 destPos;
    std::shared_ptr<engine::Prefab> bean;
    std::shared_ptr<engine::Prefab> beanBurst;
    std::vector<Bezier> myBezier;

    void Awake() override;
    void FixedUpdate() override;

private:
    engine::Handle<engine::Object> mainFish;
    std::vector<engine::Handle<engine::Object>> beans;
    /// Whether beans[i] was spawned (a destroyed bean must not come back).
    std::vector<bool> spawned;
    engine::Handle<engine::Object> originBean;
    std::vector<float> t;
    int32_t number = 100;
};
