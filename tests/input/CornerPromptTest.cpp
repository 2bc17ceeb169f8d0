// The faint corner reminder of a button: its label comes in the player's language, and it
// shows only while the player steers the fish, and not on a touch screen.

#include <gtest/gtest.h>

#include "InputGameFixture.hpp"
#include "core/Const.hpp"
#include "engine/input/Input.hpp"
#include "engine/ui/CanvasGroup.hpp"
#include "engine/ui/Text.hpp"
#include "input/CornerPrompt.hpp"

namespace input_test {
namespace {

using CornerPromptTest = InputGameTest;

TEST_F(CornerPromptTest, TranslatesItsLabelAndShowsOnlyWhileThePlayerSteers) {
    auto lookup = Const::textLookup;
    Const::textLookup = [](const std::string& key) {
        return key == "指路" ? std::string("Show the way") : key;
    };
    Const::gameState = gsTransition;
    engine::Object* o = engine::Object::create("WayHint");
    engine::Object* label = engine::Object::create("Label", nullptr, &o->transform());
    auto& text = label->AddComponent<engine::ui::Text>();
    text.text = "指路";
    auto& prompt = o->AddComponent<CornerPrompt>();
    prompt.opacity = 0.6f;
    frames(30);
    EXPECT_EQ(text.text, "Show the way");
    auto* group = o->GetComponent<engine::ui::CanvasGroup>();
    ASSERT_TRUE(group);
    EXPECT_FLOAT_EQ(group->alpha, 0) << "hidden during a tour";
    Const::gameState = gsGame;
    frames(30);
    EXPECT_FLOAT_EQ(group->alpha, 0.6f) << "faded in while the player steers";
    Const::gameState = gsPuzzle;
    frames(30);
    EXPECT_FLOAT_EQ(group->alpha, 0) << "out of the way of a puzzle";
    Const::gameState = gsGame;
    engine::input::inject::touch(1, {200, 200}, engine::TouchPhase::Began);
    frames(30);
    EXPECT_FLOAT_EQ(group->alpha, 0) << "a finger has no such button";
    Const::textLookup = lookup;
    Const::gameState = gsGame;
}

}  // namespace
}  // namespace input_test
