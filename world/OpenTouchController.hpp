#pragma once
// The open prompt floating over a flower, a puzzle frame or a broken flower:
// a picture on the screen canvas (`image1`) that follows its owner and, while
// shown, opens it on the action button. Needs an Animator with int
// "ButtonState" and triggers "ShowButton", "HideButton"; its show and hide clips
// call setButtonState(2) and setButtonState(0).

#include "core/GameEnums.hpp"
#include "engine/core/Component.hpp"

namespace engine {
class Animator;
namespace ui {
class Image;
}
}  // namespace engine

class FlowerController;
class BrokenFlowerController;

/// What a prompt owner other than a flower offers: the puzzle frame implements it to be opened.
class OpenPuzzleTarget {
public:
    virtual ~OpenPuzzleTarget() = default;
    /// Opens the puzzle; true when the prompt is no longer needed.
    virtual bool openPuzzle() = 0;
};

class OpenTouchController : public engine::Component {
public:
    PuzzleType type = flowerPuzzle;
    engine::Handle<FlowerController> flowerController;
    /// The puzzle frame: a component implementing OpenPuzzleTarget.
    engine::Handle<engine::Component> puzzleController;
    engine::Handle<BrokenFlowerController> brokenController;
    engine::Handle<engine::ui::Image> image1;

    void Awake() override;
    void Update() override;

    /// The owner's part of the prompt: its button shows once the main fish is within the flower
    /// sensor (`distance` in world units) and hides once it swims off, ending a slow moment that
    /// nobody else holds.
    static void showByDistance(engine::Animator& prompt, float distance);

    /// The press: opens the owner; destroys the prompt when the owner opened.
    void MouseClick();
    /// Called by the prompt's animation clips.
    void setButtonState(int32_t newState);

private:
    engine::Handle<engine::Animator> openTouchAnim;
    int32_t stickMappedPlayerId = 0;
    bool buttonPause = false;
    engine::Vec3 targetPos;
};
