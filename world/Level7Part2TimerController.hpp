#pragma once
// Level 7 part 2: counts the seconds of game time from the start of the race until the
// main fish reaches the exit into the save record.

#include "engine/core/Component.hpp"

class Level7Part2TimerController : public engine::Component {
public:
    void Awake() override;
};
