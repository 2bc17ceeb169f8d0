#pragma once
// The arrow tutorial part: one guide arrow per partner fish points the way from
// the fish to its flower, one arrow at a time, in the order the fish joined.

#include <vector>

#include "level/LevelPart.hpp"

class LevelPart1 : public LevelPart {
public:
    /// Index-aligned with smallFishArray and with the part's flowers.
    std::vector<engine::Handle<engine::Object>> guideArrows;
    std::vector<engine::Handle<engine::Object>> smallFishArray;
    /// Arrows waiting to be shown, oldest first.
    std::vector<int32_t> guideIndexQueue;

    void Update() override;
    /// The part ends in the frame its last flower blossoms, before Update could hide that
    /// flower's arrow: every arrow goes with the part.
    void OnDisable() override;
};
