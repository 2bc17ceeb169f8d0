#pragma once
// A development window for the achievement list of the save: six buttons that remove, add,
// clear or unlock achievements and clear a level's stars, each followed by a save without the
// award rules. Switched off when created; a developer switches the component on.
// Needs the scene's "GameDataManager".

#include <cstdint>

#include "engine/core/Object.hpp"

class AchiecementTest : public engine::Component {
public:
    int32_t i_1 = 0;  ///< index to remove
    int32_t i_3 = 0;  ///< index to add
    int32_t i_2 = 0;  ///< index to unlock
    int32_t i_4 = 7;  ///< level whose stars are cleared

    void Awake() override;
    void Update() override;

    void removeOne();
    void addOne();
    void clearAll();
    void unlockOne();
    /// False (and nothing saved) when level i_4 has no record.
    bool clearStars();
};

/// Re-runs the award rules and writes the save once, when it is created (development scenes).
class testTrophiesController : public engine::Component {
public:
    void Start() override;
};
