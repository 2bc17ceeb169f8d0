#pragma once
// Counters kept in the save are 32-bit and a save file can hold any value: a counter
// that has reached its limit stays there instead of wrapping (signed overflow is
// undefined behaviour, and a wrapped play time or blossom total would read as nonsense).

#include <cstdint>
#include <limits>

/// a + b, held to the range of int32_t.
constexpr int32_t saturatingAdd(int32_t a, int64_t b) {
    const int64_t sum = static_cast<int64_t>(a) + b;
    if (sum > std::numeric_limits<int32_t>::max()) return std::numeric_limits<int32_t>::max();
    if (sum < std::numeric_limits<int32_t>::min()) return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(sum);
}

/// Adds to a counter in place, held to the range of int32_t.
constexpr void saturatingIncrease(int32_t& counter, int64_t by = 1) { counter = saturatingAdd(counter, by); }
