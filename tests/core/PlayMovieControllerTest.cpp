// The movie scene's level-7 completion star.

#include <gtest/gtest.h>

#include "core/GameSaveData.hpp"
#include "core/PlayMovieController.hpp"

namespace {

// Star 4 is added when everything is collected and the list holds three stars without a 4. The
// last row, with four stars and 14 of 13 collected, stays as it is.
TEST(PlayMovieController, CompleteLevelSevenGetsStarFourOnce) {
    struct Case {
        const char* name;
        int collected, total;
        std::vector<int32_t> stars;
        std::vector<int32_t> expected;
    };
    const Case cases[] = {
        {"complete with stars 1-3", 13, 13, {1, 2, 3}, {1, 2, 3, 4}},
        {"already has star 4", 13, 13, {1, 2, 4}, {1, 2, 4}},
        {"not complete", 12, 13, {1, 2, 3}, {1, 2, 3}},
        {"more than three stars", 14, 13, {1, 2, 3, 5}, {1, 2, 3, 5}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameSaveData::current = GameSaveData::fresh(engine::SystemLanguage::English);
        auto level = std::make_shared<LevelSaveData>();
        level->collected = c.collected;
        level->collectTotal = c.total;
        level->starts = c.stars;
        // The first six entries are null and index 6 is level seven. The list shares the object
        // with the local pointer, so the check below sees what the call changed.
        GameSaveData::current.levelSaveDatas.assign(7, nullptr);
        GameSaveData::current.levelSaveDatas[6] = level;
        PlayMovieController::awardCompletionStar(6);
        PlayMovieController::awardCompletionStar(6);  // a second viewing adds nothing
        EXPECT_EQ(level->starts, c.expected);
    }
}

}  // namespace
