#pragma once
// Tints the waterfall ("_Color0" of its sprite material) with the level's water colour.

#include "engine/core/Component.hpp"

class WaterfallColorInit : public engine::Component {
public:
    void Awake() override;
    /// The LevelColor index of a level runner's level number (1, 100 and 101 share the first).
    static int colorIndex(int levelNum);
};
