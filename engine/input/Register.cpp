/*
 * Makes the input components known to the type registry and ties input into the engine's event,
 * frame start and reset handling.
 */
#include "engine/input/Register.hpp"

#include "engine/core/Engine.hpp"
#include "engine/core/Time.hpp"
#include "engine/data/Reflect.hpp"
#include "engine/input/Input.hpp"
#include "engine/input/OnScreenJoystick.hpp"
#include "engine/input/TouchGestureController.hpp"

namespace engine {

void registerInputTypes() {
    types().add<OnScreenJoystick>("OnScreenJoystick", reflect);
    types().add<TouchGestureController>("TouchGestureController", reflect);
}

namespace input {

void install() {
    // The id outlives the call, so a second install replaces the earlier event handler rather than
    // handling each event twice; -1 means none was added yet.
    static int handler = -1;
    if (handler >= 0) Engine::removeEventHandler(handler);
    handler = Engine::addEventHandler([](const SDL_Event& e) { handleEvent(e); });
    // Device state comes before every other BeginFrame hook: they may read it.
    Engine::addHook(
        FramePhase::BeginFrame, "input", [] { beginFrame(Time::unscaledDeltaTime); }, hook_priority::kInput);
    Engine::addHook(FramePhase::Reset, "input.reset", [] { reset(); });
}

}  // namespace input
}  // namespace engine
