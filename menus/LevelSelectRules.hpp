#pragma once
// Which levels the player may start and which star pictures a level shows. The
// sliding pages and the grid form read the save record slightly differently
// (level 9 and the developer unlock), so both forms share these rules and say
// which form asks.

#include <cstddef>
#include <cstdint>

class GameSaveData;

enum class LevelEntryState { Played, Next, Locked };
enum class LevelSelectForm { Pages, Grid };
enum class StarPicture { Keep, White, Yellow };

/// The state of the zero-based `level` for the given form; `unlockLevel` is Const::unlockLevel.
LevelEntryState levelEntryState(LevelSelectForm form, int32_t level, const GameSaveData& save,
                                int32_t unlockLevel);
/// The picture of the zero-based star `star` of the one-based level `levelNumber` that won `wonCount`
/// stars: a won star is white among the first three of levels 2 to 8, yellow otherwise; the rest keep
/// their empty picture.
StarPicture starPicture(int32_t levelNumber, int32_t star, size_t wonCount);
/// How many stars the record of the zero-based `level` holds; 0 without a record.
size_t wonStars(const GameSaveData& save, int32_t level);
