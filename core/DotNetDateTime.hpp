#pragma once
// The save file's date and time as the .NET runtime stores it: one 64-bit word,
// 100 ns ticks since 0001-01-01 in the low 62 bits and the kind in the top 2.
// Keeping the raw word lets a file read and written again keep every bit.

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

struct DotNetDateTime {
    enum class Kind : uint8_t { Unspecified = 0, Utc = 1, Local = 2, LocalAmbiguousDst = 3 };

    static constexpr uint64_t kTicksMask = 0x3FFF'FFFF'FFFF'FFFFull;
    /// Ticks of 9999-12-31T23:59:59.9999999, the last moment .NET accepts.
    static constexpr int64_t kMaxTicks = 3'155'378'975'999'999'999;
    /// Ticks of 1970-01-01T00:00:00.
    static constexpr int64_t kUnixEpochTicks = 621'355'968'000'000'000;
    static constexpr int64_t kTicksPerSecond = 10'000'000;

    uint64_t raw = 0;

    int64_t ticks() const { return static_cast<int64_t>(raw & kTicksMask); }
    Kind kind() const { return static_cast<Kind>(raw >> 62); }
    /// False for a tick count past the year 9999, which .NET refuses to load.
    bool valid() const { return ticks() <= kMaxTicks; }

    static DotNetDateTime fromTicks(int64_t ticks, Kind kind);
    /// A UTC value for a system clock moment, truncated to 100 ns.
    static DotNetDateTime fromSystemClock(std::chrono::system_clock::time_point t);
    /// The moment the ticks name, read as UTC whatever the kind; saturates outside the clock's range.
    std::chrono::system_clock::time_point toSystemClock() const;

    /// "2024-05-01T08:30:00.1234567Z"; without the "Z" unless the kind is UTC.
    std::string toIso() const;
    /// Parses toIso's form (0 to 7 fraction digits); "Z" gives a UTC value, none Unspecified.
    static std::optional<DotNetDateTime> fromIso(std::string_view text);

    friend bool operator==(const DotNetDateTime&, const DotNetDateTime&) = default;
};
