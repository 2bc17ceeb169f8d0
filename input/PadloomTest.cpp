/*
 * Polls one gamepad library player each frame and keeps its axes and button presses in plain
 * fields. Awake has to run first, since it looks the player up; Update then refreshes the fields
 * and derives a menu event from them, either Pause or None.
 */
#include "input/PadloomTest.hpp"

#include "engine/core/Log.hpp"
#include "engine/core/Time.hpp"

namespace {

// The game is paced for 30 frames per second; vertical sync would fight the pacing.
constexpr int kTargetFrameRate = 30;

}  // namespace

void PadloomTest::Awake() {
    if (!instance) instance = this;
    // Each Awake overwrites this shared flag, while the instance above stays with the first
    // adapter.
    mUsePadloom = usePadloom;
    player = engine::gamepad::player(playerID);
    engine::log::info("player: " + (player ? player->name() : std::string()));
    engine::Time::vSyncCount = 0;
    engine::Time::targetFrameRate = kTargetFrameRate;
}

void PadloomTest::Update() { GetInput(); }

void PadloomTest::GetInput() {
    // Without a player the fields keep their last values.
    if (player) {
        x = player->GetAxis(HorizontalStr);
        y = player->GetAxis(VerticalStr);
        submit = player->GetButtonDown(SubmitStr);
        cancle = player->GetButtonDown(CancleStr);
        pause = player->GetButtonDown(PauseStr);
    }
    menuInputType = TransformToMenuInputInputType();
    lastInputType = menuInputType;
}

InputType PadloomTest::TransformToMenuInputInputType() {
    GetLastController();
    // Pause is read from the shared instance's player, while the controller recorded above belongs
    // to this object's own player.
    const PadloomTest* source = instance ? instance.get() : this;
    if (source->player && source->player->GetButtonDown(source->PauseStr)) return InputType::Pause;
    return InputType::None;
}

std::string PadloomTest::GetLastController() {
    const engine::gamepad::Controller* c = player ? player->GetLastActiveController() : nullptr;
    if (!c) {
        lastController.reset();
        return {};
    }
    lastController = *c;
    return c->name;
}

void PadloomTest::resetForTests() {
    mUsePadloom = false;
    instance.reset();
}
