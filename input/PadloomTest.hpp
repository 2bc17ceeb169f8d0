#pragma once
// The adapter between the game and the gamepad action library: a scene that
// reads gamepad input through the library carries one. It names the library
// player, tells the unified input whether the library is in use, reads the
// player's main actions every frame and answers whether "Pause" went down.
// Creating one fixes the frame pacing at 30 fps without vertical sync.

#include <cstdint>
#include <optional>
#include <string>

#include "engine/core/Component.hpp"
#include "engine/input/Gamepad.hpp"
#include "input/MenuInput.hpp"

class PadloomTest : public engine::Component {
public:
    bool usePadloom = false;
    /// usePadloom of the last adapter created; read by the unified input and the main fish.
    static inline bool mUsePadloom = false;
    /// The first adapter still alive.
    static inline engine::Handle<PadloomTest> instance;
    int32_t playerID = 0;
    engine::gamepad::Player* player = nullptr;
    std::string HorizontalStr = "Horizontal";
    std::string VerticalStr = "Vertical";
    std::string SubmitStr = "Submit";
    std::string CancleStr = "Cancle";
    std::string PauseStr = "Pause";
    float x = 0;
    float y = 0;
    bool submit = false;
    bool cancle = false;
    bool pause = false;
    /// Seconds between repeats of the translated event.
    float repeatTime = 0.3f;
    std::optional<engine::gamepad::Controller> lastController;

    void Awake() override;
    void Update() override;

    /// Pause when the instance's player pressed "Pause" this frame, else None; records the last controller.
    InputType TransformToMenuInputInputType();
    /// The player's last active controller's name, empty before any input.
    std::string GetLastController();
    void GetInput();
    void ProcessInput() {}

    /// Clears the static flag and instance (tests).
    static void resetForTests();

private:
    float mRepeatTime = 0;
    InputType menuInputType = InputType::None;
    InputType lastInputType = InputType::None;
    InputType inputType = InputType::None;
    bool canNextInput = false;
};
