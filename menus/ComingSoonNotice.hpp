#pragma once
// A line on the title that says the build ends here: shown once when the game asked
// for a scene this build does not have yet (the level after the last one shipped),
// then faded out. Sits on a Text; without the request it stays hidden.

#include "engine/core/Component.hpp"

class ComingSoonNotice : public engine::Component {
public:
    /// Seconds the line stays fully shown.
    float holdSeconds = 5;

    void Start() override;
};
