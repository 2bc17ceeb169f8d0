/*
 * Builds in code the scene that the level tests run in: camera, dragger, story canvas, strips
 * animator, joystick, main fish and an empty "GamePlay" object. SetUp creates them through make
 * and keeps pointers in members that the other helpers and the tests use, so it has to run before
 * any of them. Flowers and small fish are added per test with their controllers disabled, which
 * leaves their state to the test. Input is written into the one shared MenuInput instance.
 */
#include "LevelScene.hpp"

#include <algorithm>

#include "engine/data/SceneLoader.hpp"
#include "world/FlowerController.hpp"

namespace level_test {

using engine::AnimatorParameterType;

void LevelScene::SetUp() {
    GameTest::SetUp();
    // The time scale is global, so it is set here and not taken over from whatever ran before.
    engine::Time::timeScale = 1;

    camera = make("Main Camera");
    camera->setTag("MainCamera");
    camera->AddComponent<engine::Camera>().orthographicSize = 3;
    cameraController = &camera->AddComponent<CameraController>();

    dragger = make("CameraDragger");
    dragger->AddComponent<CamDragerController>();

    Object* canvas = make("Canvas");
    story = make("Story", canvas);
    make("Text", story)->AddComponent<engine::ui::Text>();
    Object* stripsObject = make("blackstrips", canvas);
    strips = &addAnimator(*stripsObject, {{"show", AnimatorParameterType::Trigger},
                                          {"close", AnimatorParameterType::Trigger},
                                          {"state", AnimatorParameterType::Int}});
    subtitleObject = make("Subtitle", canvas);
    subtitleObject->AddComponent<engine::ui::Text>();

    joystick = &make("MainJoystick")->AddComponent<engine::OnScreenJoystick>();

    Object* fishRoot = make("#fish_zhuyu");
    fish = make("#fish_zhuyu", fishRoot);
    fishController = &fish->AddComponent<FishController>();
    // Disabled so that its own updates do not run; tests place the fish through its transform.
    fishController->setEnabled(false);

    gamePlayObject = make("GamePlay");
}

Object* LevelScene::make(const std::string& name, Object* parent, Vec3 position) {
    Object* o = Object::create(name, &scene(), parent ? &parent->transform() : nullptr);
    o->transform().setPosition(position);
    return o;
}

Object* LevelScene::makeFlower(const std::string& name, Vec3 position, int32_t group) {
    Object* stem = make(name + "Stem", nullptr, position);
    Object* flower = make(name, stem, position);
    // Kept on disable, so a switched-off animator still says "isBlossom" and the runner alone
    // must ignore it.
    addAnimator(*flower, {{"isBlossom", AnimatorParameterType::Bool}}).keepAnimatorStateOnDisable = true;
    // With the default group 0 the flower has an animator only; a positive group adds a disabled
    // controller that carries the number.
    if (group > 0) {
        auto& fc = flower->AddComponent<FlowerController>();
        fc.setEnabled(false);
        fc.flowerGroupNum = group;
    }
    return flower;
}

void LevelScene::blossom(Object* flower, bool value) {
    flower->GetComponent<engine::Animator>()->SetBool("isBlossom", value);
}

SmallFishController& LevelScene::makeSmallFish(const std::string& name, Vec3 position, DestinationType dt) {
    Object* o = make(name, nullptr, position);
    auto& sf = o->AddComponent<SmallFishController>();
    sf.setEnabled(false);
    sf.destinationType = dt;
    // The search keeps a fish that is already in the list from being entered twice.
    if (std::find(fishController->allSmallFishArray.begin(), fishController->allSmallFishArray.end(),
                  engine::Handle<SmallFishController>(&sf)) == fishController->allSmallFishArray.end())
        fishController->allSmallFishArray.push_back(&sf);
    return sf;
}

void LevelScene::setInput(InputType input) {
    MenuInput& in = MenuInput::inst();
    // mainStickId counts from 1 and keyCode from 0, so id 1 writes slot 0; an id of 0 would wrap
    // to a huge index.
    in.keyCode[static_cast<size_t>(in.mainStickId - 1)] = input;
}

void LevelScene::press(InputType input) {
    // The event is in place for exactly one frame and then put back to None, so it cannot count
    // again in later frames.
    setInput(input);
    frames(1);
    setInput(InputType::None);
}

std::string LevelScene::subtitle() const { return subtitleObject->GetComponent<engine::ui::Text>()->text; }

}  // namespace level_test
