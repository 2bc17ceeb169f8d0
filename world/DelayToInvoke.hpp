#pragma once
// The one-shot game-time timer the blinking hazards share: run by its owner, it
// waits and then calls the action once; it dies with its owner's activity.

#include <functional>

#include "engine/core/Routine.hpp"

struct DelayToInvoke {
    /// Waits delaySeconds of scaled game time, then calls action; start it on the owner.
    static engine::Routine DelayToInvokeDo(std::function<void()> action, float delaySeconds);
};
