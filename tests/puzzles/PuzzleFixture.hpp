#pragma once
// The puzzle showcase river loaded as the game loads it: four puzzle spots (tree, pipes, gecko
// pairs, toad) with their panels under "Canvas/PuzzleWrapper", the level runner waiting on all
// four, and helpers that drive the panels through the input layer's one event per frame.

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "core/Const.hpp"
#include "engine/core/Object.hpp"
#include "engine/core/Random.hpp"
#include "engine/core/Scene.hpp"
#include "engine/ui/Text.hpp"
#include "input/InputUpdater.hpp"
#include "input/MenuInput.hpp"
#include "puzzles/PuzzleController.hpp"
#include "support/GameTest.hpp"

namespace puzzles_test {

using engine::Object;

class PuzzleTest : public testing_support::GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        engine::Random::seed(7);
        showcase_ = engine::SceneManager::LoadScene("puzzle_showcase", engine::LoadSceneMode::Additive);
        ASSERT_NE(showcase_, nullptr);
        engine::SceneManager::SetActiveScene(showcase_);
        // The tests hand each frame its one event themselves; the devices stay out of it.
        for (InputUpdater* pump : engine::findObjectsOfType<InputUpdater>(true)) pump->setEnabled(false);
        frames(5);
        ASSERT_EQ(Const::gameState, gsGame) << "the first part gives control to the fish";
    }

    PuzzleController& spot(const std::string& name) {
        Object* o = Object::Find(name);
        EXPECT_NE(o, nullptr) << name;
        return *o->GetComponent<PuzzleController>();
    }
    template <class Panel>
    Panel& panelOf(PuzzleController& s) {
        return *s.puzzleObject.get()->GetComponent<Panel>();
    }
    /// Opens a spot as its prompt does, and lets the panel start.
    template <class Panel>
    Panel& open(const std::string& name) {
        PuzzleController& s = spot(name);
        EXPECT_TRUE(s.openPuzzle());
        frames(2);
        return panelOf<Panel>(s);
    }

    /// One frame in which player 0's event is `input` (and a touch chose `touched`, or none).
    void input(InputType event, int touched = -1) {
        MenuInput& in = MenuInput::inst();
        in.keyCode[0] = event;
        in.touchObjectIndex = touched;
        frames(1);
        in.keyCode[0] = InputType::None;
        in.touchObjectIndex = -1;
    }
    /// A press and release on touch object k (or the selection, for k < 0).
    void tap(int k = -1) {
        input(InputType::button1Down, k);
        input(InputType::button1Up, k);
    }
    /// Runs frames until `done`, at most `limit`; whether it came true.
    bool until(const std::function<bool()>& done, int limit = 900) {
        for (int i = 0; i < limit; ++i) {
            if (done()) return true;
            frames(1);
        }
        return done();
    }
    std::string subtitle() {
        Object* o = Object::Find("Canvas/Subtitle");
        auto* text = o ? o->GetComponent<engine::ui::Text>() : nullptr;
        return text ? text->text : std::string();
    }

    engine::Scene* showcase_ = nullptr;
};

}  // namespace puzzles_test
