#pragma once
// A faint reminder of a button at the edge of the screen ("Q  Show the way"): its texts
// are translation keys, put into the player's language when it starts, and it shows only
// while the player steers the fish, so tours, puzzles and talks keep a clean screen, and
// not to a player on a touch screen.
// Fades through a CanvasGroup on its own object.

#include "engine/core/Component.hpp"

class CornerPrompt : public engine::Component {
public:
    /// How opaque the prompt is while it shows.
    float opacity = 1;
    /// Seconds (real time) of a full fade.
    float fadeSeconds = 0.4f;

    void Start() override;
    void Update() override;
};
