/*
 * Works out an entry's state from the saved records or the developer unlock, and a star's picture
 * from the level number and the stars won. The functions only read the save, so both forms may ask
 * in any order.
 */
#include "menus/LevelSelectRules.hpp"

#include "core/GameSaveData.hpp"

namespace {

// Level 9 opens only through its own flag on the pages; the grid treats it like the others.
constexpr int32_t kLastOrdinaryLevel = 8;

// A null slot within the range counts as no record.
bool hasRecord(const GameSaveData& save, int32_t level) {
    return level >= 0 && static_cast<size_t>(level) < save.levelSaveDatas.size() &&
           save.levelSaveDatas[static_cast<size_t>(level)] != nullptr;
}

}  // namespace

LevelEntryState levelEntryState(LevelSelectForm form, int32_t level, const GameSaveData& save,
                                int32_t unlockLevel) {
    const auto records = static_cast<int64_t>(save.levelSaveDatas.size());
    const bool pages = form == LevelSelectForm::Pages;
    if (unlockLevel > 0) {
        // The grid form opens one level more than the developer asked for.
        int32_t open = pages ? unlockLevel : unlockLevel + 1;
        // With unlockLevel 3 the pages open levels 0 to 2 and the grid 0 to 3; later levels go on
        // to the test for Next.
        if (level + 1 <= open) return LevelEntryState::Played;
    } else {
        bool played = hasRecord(save, level) && (pages ? level < kLastOrdinaryLevel || save.level9unlocked
                                                       : level <= kLastOrdinaryLevel - 1);
        if (played) return LevelEntryState::Played;
    }
    bool next =
        pages ? (records == level && level < kLastOrdinaryLevel) || save.level9unlocked : records == level;
    return next ? LevelEntryState::Next : LevelEntryState::Locked;
}

StarPicture starPicture(int32_t levelNumber, int32_t star, size_t wonCount) {
    if (star < 0 || static_cast<size_t>(star) >= wonCount) return StarPicture::Keep;
    // For level 5 with 4 stars won, stars 0 to 2 are white, star 3 is yellow and star 4 keeps its
    // picture.
    bool white = star <= 2 && levelNumber >= 2 && levelNumber <= 8;
    return white ? StarPicture::White : StarPicture::Yellow;
}

size_t wonStars(const GameSaveData& save, int32_t level) {
    return hasRecord(save, level) ? save.levelSaveDatas[static_cast<size_t>(level)]->starts.size() : 0;
}
