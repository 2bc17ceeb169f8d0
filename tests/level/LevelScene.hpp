#pragma once
// A level scene built in code: the objects the level runner, its parts and the camera find by
// name, and helpers to drive the frame, the input and the flowers.

#include <initializer_list>
#include <memory>
#include <string>
#include <utility>

#include "core/Const.hpp"
#include "core/GameSaveData.hpp"
#include "engine/anim/Animator.hpp"
#include "engine/core/Time.hpp"
#include "engine/input/OnScreenJoystick.hpp"
#include "engine/render/Camera.hpp"
#include "engine/tween/TweenManager.hpp"
#include "engine/ui/Text.hpp"
#include "fish/FishController.hpp"
#include "fish/SmallFishController.hpp"
#include "input/MenuInput.hpp"
#include "level/CameraController.hpp"
#include "level/GamePlay.hpp"
#include "level/LevelPart.hpp"
#include "support/GameTest.hpp"

namespace level_test {

using engine::Object;
using engine::Vec3;

/// An animator whose controller has the given parameters and one empty state.
inline engine::Animator& addAnimator(
    Object& o, std::initializer_list<std::pair<const char*, engine::AnimatorParameterType>> params) {
    auto controller = std::make_shared<engine::AnimatorController>();
    controller->name = o.name();
    for (const auto& [name, type] : params) controller->parameters.push_back({name, type, 0});
    engine::AnimatorLayer layer;
    layer.name = "Base";
    engine::AnimatorState idle;
    idle.name = "Idle";
    layer.states.push_back(idle);
    controller->layers.push_back(layer);
    auto& anim = o.AddComponent<engine::Animator>();
    anim.controller = controller;
    return anim;
}

class LevelScene : public testing_support::GameTest {
protected:
    void SetUp() override;

    Object* make(const std::string& name, Object* parent = nullptr, Vec3 position = {});
    /// An inactive part object with its LevelPart (woken when the runner activates it).
    template <class Part = LevelPart>
    Part& makePart(const std::string& name, int32_t level, int32_t part) {
        Object* o = make(name);
        o->SetActive(false);
        Part& p = o->AddComponent<Part>();
        p.levelNumber = level;
        p.partNumber = part;
        return p;
    }
    /// A flower: an object with an animator that has "isBlossom".
    Object* makeFlower(const std::string& name, Vec3 position = {}, int32_t group = 0);
    void blossom(Object* flower, bool value = true);
    /// A partner fish registered with the main fish; its own behaviour is switched off so the
    /// test alone decides its destinationType.
    SmallFishController& makeSmallFish(const std::string& name, Vec3 position, DestinationType dt);
    /// Runs one frame in which player 0's event is `input`.
    void press(InputType input);
    void setInput(InputType input);
    std::string subtitle() const;

    Object* camera = nullptr;
    CameraController* cameraController = nullptr;
    Object* dragger = nullptr;
    Object* fish = nullptr;
    FishController* fishController = nullptr;
    Object* story = nullptr;
    Object* subtitleObject = nullptr;
    engine::Animator* strips = nullptr;
    engine::OnScreenJoystick* joystick = nullptr;
    Object* gamePlayObject = nullptr;
};

}  // namespace level_test
