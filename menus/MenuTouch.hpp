#pragma once
// The touch side of a menu piece: when the piece becomes active it waits for the
// end of that frame (so the objects it registers are built), pushes its touch
// scheme and registers its selectable objects as one touch group; when it
// becomes inactive it takes both off again. Only what was pushed is popped.

#include <functional>
#include <vector>

#include "engine/core/Object.hpp"
#include "engine/core/Routine.hpp"
#include "input/MenuInput.hpp"

class MenuTouch {
public:
    /// Call from OnEnable: `objects` is asked for the group at the end of the frame.
    void activate(engine::Component& owner, TouchScheme scheme,
                  std::function<std::vector<engine::Object*>()> objects);
    /// Call from OnDisable.
    void deactivate(engine::Component& owner);
    bool registered() const { return registered_; }

private:
    engine::Routine registerAtEndOfFrame(TouchScheme scheme,
                                         std::function<std::vector<engine::Object*>()> objects);

    engine::RoutineHandle pending_;
    TouchScheme scheme_ = TouchScheme::Null;
    bool registered_ = false;
};
