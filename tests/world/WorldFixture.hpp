/*
 * Base fixture that builds a scene before each test and offers builders and small readers on top
 * of it. SetUp lets GameTest prepare first, then writes the controller files that the builders
 * load later, then makes the camera, corner shadow and bounds. GamePlay, followers and flowers are
 * made only when a test asks for them. Builders that wire up fields keep the object inactive until
 * these are set, so its components go live with them in place.
 */
#pragma once
// A level-like scene for the world-object tests: a main camera with its
// CameraController and corner shadow, "GamePlay", "GameDataManager", the main fish
// "#fish_zhuyu/#fish_zhuyu" and its partner fish, a save folder of its own, and
// small animator controllers written to that folder for flowers and prompts.

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "app/App.hpp"
#include "core/Const.hpp"
#include "core/GameDataManager.hpp"
#include "core/GameSaveData.hpp"
#include "engine/anim/Animator.hpp"
#include "engine/audio/AudioSource.hpp"
#include "engine/core/Object.hpp"
#include "engine/core/Time.hpp"
#include "engine/data/Assets.hpp"
#include "engine/data/Files.hpp"
#include "engine/data/SceneLoader.hpp"
#include "engine/physics/Collider2D.hpp"
#include "engine/physics/Rigidbody2D.hpp"
#include "engine/render/Camera.hpp"
#include "engine/render/SpriteRenderer.hpp"
#include "engine/ui/Image.hpp"
#include "fish/FishController.hpp"
#include "fish/SmallFishController.hpp"
#include "input/MenuInput.hpp"
#include "level/CameraController.hpp"
#include "level/GamePlay.hpp"
#include "support/GameTest.hpp"
#include "world/CornerShadowController.hpp"
#include "world/FlowerController.hpp"
#include "world/OpenTouchController.hpp"

namespace world_test {

namespace fs = std::filesystem;
using engine::Object;
using engine::Vec2;
using engine::Vec3;

// Idle passes to Blossom when isBlossom is true, and Blossom to Stay when isStay is true; Stay has
// no way out. Blossom does not loop, so it waits at its end for isStay. FlowerShake is declared
// but starts no transition, so setting it leaves the state unchanged.
inline const char* kFlowerController = R"({
  "parameters": [{"name": "isBlossom", "type": "bool"}, {"name": "isStay", "type": "bool"},
                 {"name": "FlowerShake", "type": "trigger"}],
  "states": [
    {"name": "Idle", "transitions": [{"to": "Blossom", "conditions": [{"parameter": "isBlossom", "mode": "true"}]}]},
    {"name": "Blossom", "loop": false,
     "transitions": [{"to": "Stay", "conditions": [{"parameter": "isStay", "mode": "true"}]}]},
    {"name": "Stay", "loop": true}
  ]})";

// One looping state without transitions: the parameters can be set but never change what plays.
inline const char* kWhiteLightController = R"({
  "parameters": [{"name": "FlowerState", "type": "int"}, {"name": "FlowerOpen", "type": "trigger"}],
  "states": [{"name": "Idle", "loop": true}]})";

inline const char* kPromptController = R"({
  "parameters": [{"name": "ButtonState", "type": "int"}, {"name": "ShowButton", "type": "trigger"},
                 {"name": "HideButton", "type": "trigger"}],
  "states": [{"name": "Idle", "loop": true}]})";

class WorldFixture : public testing_support::GameTest {
protected:
    void SetUp() override {
        // Must come first: the scene and the data folder used by everything below come from
        // GameTest. A derived fixture calls this SetUp in the same way before adding its own
        // parts, as FlyBeansTest does.
        GameTest::SetUp();

        writeText("flower.controller.json", kFlowerController);
        writeText("light.controller.json", kWhiteLightController);
        writeText("prompt.controller.json", kPromptController);

        Object* cam = Object::create("Main Camera", &scene());
        cam->setTag("MainCamera");
        cam->transform().setPosition(Vec3{0, 0, -10});
        cam->AddComponent<engine::Camera>();
        camera = &cam->AddComponent<CameraController>();
        Object* shadowObject = Object::create("cornerShadow", &scene());
        Object* s1 = Object::create("shadow1", &scene(), &shadowObject->transform());
        Object* s2 = Object::create("shadow2", &scene(), &shadowObject->transform());
        shadowObject->SetActive(false);
        cornerShadow = &shadowObject->AddComponent<CornerShadowController>();
        cornerShadow->shadow1 = &s1->AddComponent<engine::ui::Image>();
        cornerShadow->shadow2 = &s2->AddComponent<engine::ui::Image>();
        shadowObject->SetActive(true);
        camera->cornerShadow = shadowObject;

        Object* bounds = Object::create("Bounds", &scene());
        auto& box = bounds->AddComponent<engine::BoxCollider2D>();
        box.isTrigger = true;
        // Centred on the origin, the box reaches from -100 to 100 on both axes; being a trigger,
        // it reports overlaps without blocking movement.
        box.size = {200, 200};
    }

    /// Starts the test over with a fresh scene (for tables of cases that each need one).
    void restart() {
        // Both calls are virtual, so a derived fixture's own SetUp runs again too. References
        // taken before a restart must not be used after it; camera and cornerShadow are pointed at
        // the new objects by SetUp.
        TearDown();
        SetUp();
    }

    std::string writeText(const std::string& name, const std::string& text) {
        fs::path p = dataDir_ / name;
        // The temporary stream closes at the end of this statement, so the file is complete before
        // its path is returned. A file of the same name is overwritten.
        std::ofstream(p) << text;
        return p.string();
    }
    std::string pathOf(const std::string& name) const { return (dataDir_ / name).string(); }

    std::shared_ptr<engine::AnimatorController> controller(const std::string& file) {
        return engine::assets().load<engine::AnimatorController>(pathOf(file));
    }

    GamePlay& gamePlay(int levelNum) {
        Object* o = Object::create("GamePlay", &scene());
        o->SetActive(false);
        auto& g = o->AddComponent<GamePlay>();
        g.levelNum = levelNum;
        o->SetActive(true);
        return g;
    }

    /// A partner fish following the main fish (listed in its smallFishArray).
    SmallFishController& follower(FishController& fish, Vec2 at, const std::string& name = "smallFish_red",
                                  DestinationType state = dtMainFish) {
        SmallFishController& s = partnerFish(at, name);
        s.destinationType = state;
        fish.smallFishArray.push_back(&s);
        return s;
    }

    // The prefab is a JSON description that names its controller by key, so the controller has to
    // be registered under exactly that key before the prefab is instantiated. The file itself must
    // already have been written by SetUp.
    std::shared_ptr<engine::Prefab> promptPrefab() {
        // Data may name files inside the assets folder only: the test's controller is put there.
        engine::assets().put("test/prompt.controller.json", controller("prompt.controller.json"));
        engine::json object = {{"name", "OpenTouch"},
                               {"components",
                                {{{"type", "Animator"}, {"controller", "test/prompt.controller.json"}},
                                 {{"type", "OpenTouchController"}}}}};
        return std::make_shared<engine::Prefab>(
            engine::Prefab{"prompt", std::make_shared<engine::json>(object)});
    }

    // Describes an object with a name and no components. That is enough for tests that count
    // instances by name, as FlyBeansTest does with "bean".
    static std::shared_ptr<engine::Prefab> plainPrefab(const std::string& name) {
        engine::json object = {{"name", name}};
        return std::make_shared<engine::Prefab>(engine::Prefab{name, std::make_shared<engine::json>(object)});
    }

    /// A red flower under a parent of scale 1, with its white light sibling, bud and petals.
    FlowerController& flower(Vec2 at, const std::string& fishName = "smallFish_red") {
        Object* group = Object::create("FlowerGroup", &scene());
        // The light hangs beside the flower under the group, not below the flower, and
        // lightAnimator finds it by this name through the flower's parent. It is completed before
        // the flower goes live at the end.
        Object* light = Object::create("flowerWhiteLight", &scene(), &group->transform());
        light->SetActive(false);
        light->AddComponent<engine::Animator>().controller = controller("light.controller.json");
        light->SetActive(true);
        Object* o = Object::create("Flower_red", &scene(), &group->transform());
        o->transform().setPosition(Vec3{at, 0});
        Object* bud = Object::create("bud", &scene(), &o->transform());
        Object* petals = Object::create("petals", &scene(), &o->transform());
        petals->AddComponent<engine::SpriteRenderer>();
        o->SetActive(false);
        o->AddComponent<engine::Animator>().controller = controller("flower.controller.json");
        o->AddComponent<engine::AudioSource>().playOnAwake = false;
        auto& f = o->AddComponent<FlowerController>();
        f.smallFishName = fishName;
        f.openTouchButton = promptPrefab();
        f.bean = plainPrefab("bean");
        f.beanBurst = plainPrefab("beanBurst");
        f.flowerBud = bud;
        f.flowerPetals = petals;
        o->SetActive(true);
        return f;
    }

    // Usable only once the flower has made its prompt from openTouchButton.
    static engine::Animator& promptAnimator(const FlowerController& f) {
        return *f.openButtonObject()->GetComponent<engine::Animator>();
    }
    static engine::Animator& lightAnimator(const FlowerController& f) {
        return *f.transform()
                    .parent()
                    ->find("flowerWhiteLight")
                    ->gameObject()
                    .GetComponent<engine::Animator>();
    }
    // Sets z to 0 as well, so any depth the object had is lost.
    static void place(engine::Component& c, Vec2 at) { c.transform().setPosition(Vec3{at, 0}); }
    /// Holds the action button for one frame.
    void press() {
        MenuInput::inst().keyCode[0] = InputType::button1Down;
        frames(1);
        // Cleared after the frame, so that later frames do not read the button as pressed again.
        MenuInput::inst().keyCode[0] = InputType::None;
    }
    static int awardedCount(int32_t trophy) {
        // A save without a trophy list counts as an empty one, giving 0. value_or returns a copy,
        // which the const reference keeps alive to the end of the function. Repeats are counted,
        // so {4, 4} gives 2 for trophy 4 and shows a double award.
        const auto& list = GameSaveData::current.awardedTrophies.value_or(std::vector<int32_t>{});
        return int(std::count(list.begin(), list.end(), trophy));
    }

    CameraController* camera = nullptr;
    CornerShadowController* cornerShadow = nullptr;
};

}  // namespace world_test
