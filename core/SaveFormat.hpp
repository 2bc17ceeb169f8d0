#pragma once
// The bytes of save.dat: one MS-NRBF stream of the GameSaveData graph, laid
// out as the .NET and Mono binary formatters lay it out, so files move freely
// between this build and the game's earlier ones.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "core/GameSaveData.hpp"

/// The most level records (list slots included) a save holds: far more than the game has levels,
/// few enough that a damaged length cannot ask for gigabytes. Reading and importing share it.
inline constexpr int32_t kMaxLevelRecords = 65536;

/// A loaded record, or the reason the bytes were refused.
struct DecodeResult {
    std::optional<GameSaveData> record;
    std::string error;  ///< empty on success

    explicit operator bool() const { return record.has_value(); }
};

/// The stream for a record. Lists are written with the capacity a .NET list
/// grown one element at a time would have (0 when empty, else the smallest
/// power of two from 4 up that holds them) and a change count equal to their size;
/// all empty int lists share one empty backing array, as they do in .NET.
std::vector<uint8_t> encodeSave(const GameSaveData& record);

/// Reads a stream of exactly the save graph, in any object order the format
/// allows. Anything else (other classes, members, member types or libraries,
/// dangling ids, truncation, trailing bytes) is refused with a message that
/// names the byte offset. Never reads out of bounds; allocation stays
/// proportional to the input, and the level list within kMaxLevelRecords.
DecodeResult decodeSave(std::span<const uint8_t> bytes);
