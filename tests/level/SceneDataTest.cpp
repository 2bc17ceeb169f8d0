// The level types as scenes write them: names, fields, the camera-script struct and enum.

#include <gtest/gtest.h>

#include "LevelScene.hpp"
#include "engine/data/SceneLoader.hpp"
#include "level/TutorialGuidePart.hpp"

namespace level_test {
namespace {

using SceneDataTest = LevelScene;

// Builds a scene from JSON text and checks what arrived in the components, without running a
// frame. The runner names its parts as "object:type" although those objects come later in the
// list, so references must resolve whatever the order.
TEST_F(SceneDataTest, ALevelSceneWithItsRunnerPartsAndCameraScriptLoads) {
    const char* text = R"({"objects":[
      {"name":"GamePlay","components":[{"type":"GamePlay","levelNum":101,"showStory":false,
        "levelParts":["Part1:TutorialGuidePart","Part2:LevelPart"],"levelPartObject":["Extra"]}]},
      {"name":"Extra","active":false},
      {"name":"#shouhu5","transform":{"position":[5,0,0]}},
      {"name":"Part1","active":false,"components":[{"type":"TutorialGuidePart","levelNumber":101,"partNumber":1,
        "destArray":["#shouhu5"],"autoGuideTimeOut":4}]},
      {"name":"Part2","active":false,"components":[{"type":"LevelPart","levelNumber":101,"partNumber":2,
        "cameraAction":[{"actionType":"DisableControl","parameters":[]},
                        {"actionType":"MoveZoom","parameters":["#shouhu5","3","0"]},
                        {"actionType":"Invoke","parameters":["enableControl"]}]}]}
    ]})";
    std::string error;
    auto built = engine::buildScene(engine::json::parse(text), "level101", "scenes/level101.json", error);
    // The loader's message is printed on failure, and stopping here keeps the null result from
    // being used.
    ASSERT_TRUE(built) << error;
    // built keeps ownership; s and the component pointers taken from it are good only while it
    // lives.
    engine::Scene* s = built.get();
    auto* gp = s->find("GamePlay")->GetComponent<GamePlay>();
    ASSERT_EQ(gp->levelParts.size(), 2u);
    // levelParts holds its entries as LevelPart, so the cast shows that the component was created
    // as the derived type the scene names.
    auto* first = dynamic_cast<TutorialGuidePart*>(gp->levelParts[0].get());
    ASSERT_TRUE(first);
    EXPECT_FLOAT_EQ(first->autoGuideTimeOut, 4);
    EXPECT_EQ(first->destArray.size(), 1u);
    const auto& script = gp->levelParts[1]->cameraAction;
    ASSERT_EQ(script.size(), 3u);
    EXPECT_EQ(script[1].actionType, CameraActionType::MoveZoom);
    // Parameters stay strings, numbers included: "3" and "0" are not converted on loading.
    EXPECT_EQ(script[1].parameters, (std::vector<std::string>{"#shouhu5", "3", "0"}));
    EXPECT_TRUE(engine::types().find("LevelPart1")->findMethod("LevelPartStart"))
        << "parts inherit the callable steps";
    EXPECT_TRUE(engine::types().find("TutorialGuidePart")->findMethod("playGuide"));
}

}  // namespace
}  // namespace level_test
