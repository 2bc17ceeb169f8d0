#pragma once
// A puzzle spot in the river: shows the open prompt while the main fish is near, opens its
// panel (`puzzleObject`) on the action button and takes control from the fish; when the panel
// reports a win it gives control back and hands out the reward of its kind.

#include <memory>
#include <string>

#include "engine/core/Component.hpp"
#include "engine/tween/Tween.hpp"
#include "puzzles/PuzzleControllerType.hpp"
#include "world/OpenTouchController.hpp"

namespace engine {
class Animator;
class OnScreenJoystick;
class Prefab;
}  // namespace engine

class FishController;

class PuzzleController : public engine::Component, public OpenPuzzleTarget {
public:
    engine::Handle<engine::Object> puzzleObject;
    std::shared_ptr<engine::Prefab> openTouchButton;
    /// What the reward acts on: a gate or the broken flower.
    engine::Handle<engine::Object> zhangai_shuzhi;
    engine::Handle<engine::Object> gate;
    bool isWin = false;
    PuzzleControllerType puzzleType = PuzzleControllerType::treePuzzle;

    static inline std::string wrapperName = "PuzzleWrapper";
    static inline bool needScale = true;

    void Awake() override;
    void Update() override;

    bool openPuzzle() override;
    /// Called by the panel once it is solved.
    void winPuzzle();

    /// Enlarges a panel inside a wrapper object named `wrapperName`, made on first use.
    static void scalePuzzle(engine::Object& content, float scale);
    /// Where the pause screen finds an open panel: "Canvas/" plus the wrapper when panels scale.
    static std::string puzzleBasePath();

    engine::Object* openButtonObject() const { return openButton.get(); }

private:
    void enableControl();
    engine::Sequence disableControl();
    void giveReward();

    engine::Handle<engine::Object> openButton;
    engine::Handle<engine::Animator> openTouchAnim;
    engine::Handle<FishController> mainFishController;
    engine::Handle<engine::Object> mainFish;
    engine::Handle<engine::OnScreenJoystick> joystick;
};
