// The result card at the end of level 7's movie shows what the movie's end saves: the better
// of the saved record and this run's, with the completion star once the level is complete.

#include <gtest/gtest.h>

#include "core/LevelSaveData.hpp"
#include "menus/MovieLevelResult.hpp"

namespace {

LevelSaveData record(int32_t blossoms, std::vector<int32_t> stars, std::vector<int32_t> pieces, int32_t talks,
                     int32_t collected = 0) {
    LevelSaveData r;
    r.maxFlowerBlossom = blossoms;
    r.starts = std::move(stars);
    r.puzzles = std::move(pieces);
    r.talkWithToad = talks;
    r.collected = collected;
    return r;
}

TEST(MovieLevelResult, ShowsTheBetterOfTheSavedRecordAndThisRun) {
    struct Case {
        const char* name;
        std::optional<LevelSaveData> saved;
        LevelSaveData running;
        std::vector<int32_t> stars;
        float found;
    };
    const Case cases[] = {
        {"first time, everything", std::nullopt, record(5, {1, 2, 3}, {1, 2, 3, 4}, 1), {1, 2, 3, 4}, 1.0f},
        {"first time, a star missed", std::nullopt, record(5, {1, 3}, {1, 2, 3, 4}, 1), {1, 3}, 12 / 13.0f},
        {"a poorer replay keeps the saved result",
         record(5, {1, 2, 3, 4}, {1, 2, 3, 4}, 1, 13),
         record(2, {2}, {}, 0),
         {1, 2, 3, 4},
         1.0f},
        {"a replay adds a star the record lacked",
         record(4, {1}, {1, 2}, 1, 8),
         record(3, {2}, {}, 0),
         {1, 2},
         8 / 13.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto result = MovieLevelResult::resultOf(6, c.saved ? &*c.saved : nullptr, c.running);
        EXPECT_EQ(result.stars, c.stars);
        EXPECT_FLOAT_EQ(result.found, c.found);
    }
}

}  // namespace
