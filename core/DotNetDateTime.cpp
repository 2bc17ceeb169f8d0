/*
 * Converts between the raw .NET tick word, the system clock and ISO text. Calendar dates pass
 * through a day count relative to 1970-01-01, which kDaysToUnixEpoch shifts to the tick origin of
 * 0001-01-01. Parsing moves a shared cursor, `pos`, through digits and expect, so the first
 * mismatch ends it. New values are packed by fromTicks.
 */
#include "core/DotNetDateTime.hpp"

#include <cstdio>

namespace {

constexpr int64_t kTicksPerDay = 864'000'000'000;
// Days from 0001-01-01 to 1970-01-01 in the proleptic Gregorian calendar.
constexpr int64_t kDaysToUnixEpoch = 719'162;

// Days since 1970-01-01 of a civil date (H. Hinnant's algorithm).
int64_t daysFromCivil(int64_t y, unsigned m, unsigned d) {
    // Years are counted from March so that a leap day comes last: January and February belong to
    // the year before.
    y -= m <= 2;
    // Integer division truncates toward zero, so negative years are shifted first: year -1 gives
    // -400 / 400 = -1, not 0.
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const auto yoe = static_cast<unsigned>(y - era * 400);
    // Months count from March = 0, and (153 * month + 2) / 5 is the number of days before the
    // month: 0 for March, 31 for April, 61 for May.
    const unsigned doy = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + static_cast<int64_t>(doe) - 719468;
}

void civilFromDays(int64_t z, int64_t& y, unsigned& m, unsigned& d) {
    z += 719468;
    const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const auto doe = static_cast<unsigned>(z - era * 146097);
    // Takes out the leap days passed so far, so that dividing by 365 cannot land in the wrong year
    // near its end.
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    y = static_cast<int64_t>(yoe) + era * 400;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    d = doy - (153 * mp + 2) / 5 + 1;
    m = mp < 10 ? mp + 3 : mp - 9;
    // Undoes the shift to a March year: January and February go back to the next calendar year.
    y += m <= 2;
}

bool leapYear(int64_t y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

unsigned daysInMonth(int64_t y, unsigned m) {
    static constexpr unsigned kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // `m` must be 1 to 12, as it indexes the table unchecked.
    return m == 2 && leapYear(y) ? 29 : kDays[m - 1];
}

// Reads exactly `count` decimal digits at `pos`.
bool digits(std::string_view text, size_t& pos, size_t count, int64_t& out) {
    // On failure `pos` stays where it was, but `out` may hold part of the number.
    if (pos + count > text.size()) return false;
    out = 0;
    for (size_t i = 0; i < count; ++i) {
        const char c = text[pos + i];
        if (c < '0' || c > '9') return false;
        out = out * 10 + (c - '0');
    }
    pos += count;
    return true;
}

bool expect(std::string_view text, size_t& pos, char c) {
    if (pos >= text.size() || text[pos] != c) return false;
    ++pos;
    return true;
}

}  // namespace

DotNetDateTime DotNetDateTime::fromTicks(int64_t ticks, Kind kind) {
    // The mask keeps the high bits of a negative or oversized tick count out of the kind.
    return {(static_cast<uint64_t>(ticks) & kTicksMask) | (static_cast<uint64_t>(kind) << 62)};
}

DotNetDateTime DotNetDateTime::fromSystemClock(std::chrono::system_clock::time_point t) {
    using Ticks = std::chrono::duration<int64_t, std::ratio<1, kTicksPerSecond>>;
    // floor rounds moments before 1970 down to the earlier tick, where a plain cast would round
    // them up toward the epoch.
    const auto sinceEpoch = std::chrono::floor<Ticks>(t.time_since_epoch()).count();
    return fromTicks(sinceEpoch + kUnixEpochTicks, Kind::Utc);
}

std::chrono::system_clock::time_point DotNetDateTime::toSystemClock() const {
    using Clock = std::chrono::system_clock;
    using Ticks = std::chrono::duration<int64_t, std::ratio<1, kTicksPerSecond>>;
    const Ticks since{ticks() - kUnixEpochTicks};
    // A clock counting in nanoseconds reaches only about 292 years either side of 1970, so the
    // bounds are compared in ticks before the cast can overflow.
    const auto limit = std::chrono::duration_cast<Ticks>(Clock::duration::max());
    if (since >= limit) return Clock::time_point::max();
    if (since <= -limit) return Clock::time_point::min();
    return Clock::time_point{std::chrono::duration_cast<Clock::duration>(since)};
}

std::string DotNetDateTime::toIso() const {
    const int64_t t = ticks();
    int64_t y = 0;
    unsigned mo = 0, d = 0;
    civilFromDays(t / kTicksPerDay - kDaysToUnixEpoch, y, mo, d);
    const int64_t inDay = t % kTicksPerDay;
    const int64_t secs = inDay / kTicksPerSecond;
    char buf[48];
    // The fraction has seven digits, one per 100 ns tick. Local kinds get no suffix, so fromIso
    // reads them back as Unspecified.
    std::snprintf(buf, sizeof buf, "%04lld-%02u-%02uT%02lld:%02lld:%02lld.%07lld%s",
                  static_cast<long long>(y), mo, d, static_cast<long long>(secs / 3600),
                  static_cast<long long>(secs / 60 % 60), static_cast<long long>(secs % 60),
                  static_cast<long long>(inDay % kTicksPerSecond), kind() == Kind::Utc ? "Z" : "");
    return buf;
}

std::optional<DotNetDateTime> DotNetDateTime::fromIso(std::string_view text) {
    size_t pos = 0;
    int64_t y = 0, mo = 0, d = 0, h = 0, mi = 0, s = 0;
    if (!digits(text, pos, 4, y) || !expect(text, pos, '-') || !digits(text, pos, 2, mo) ||
        !expect(text, pos, '-') || !digits(text, pos, 2, d) || !expect(text, pos, 'T') ||
        !digits(text, pos, 2, h) || !expect(text, pos, ':') || !digits(text, pos, 2, mi) ||
        !expect(text, pos, ':') || !digits(text, pos, 2, s))
        return std::nullopt;
    // The month is tested before the day because daysInMonth relies on it.
    if (y < 1 || mo < 1 || mo > 12 || d < 1 || d > daysInMonth(y, static_cast<unsigned>(mo)) || h > 23 ||
        mi > 59 || s > 59)
        return std::nullopt;
    int64_t fraction = 0;
    if (pos < text.size() && text[pos] == '.') {
        ++pos;
        size_t count = 0;
        while (pos < text.size() && text[pos] >= '0' && text[pos] <= '9') {
            // An eighth digit is finer than a tick and is refused, not rounded.
            if (++count > 7) return std::nullopt;
            fraction = fraction * 10 + (text[pos++] - '0');
        }
        if (count == 0) return std::nullopt;
        // Pads to whole ticks: ".5" reads as 5 and becomes 5000000, half a second.
        for (; count < 7; ++count) fraction *= 10;
    }
    Kind kind = Kind::Unspecified;
    if (pos < text.size() && text[pos] == 'Z') {
        kind = Kind::Utc;
        ++pos;
    }
    // Leftover text, such as an offset of "+02:00", fails the whole parse.
    if (pos != text.size()) return std::nullopt;
    const int64_t days =
        daysFromCivil(y, static_cast<unsigned>(mo), static_cast<unsigned>(d)) + kDaysToUnixEpoch;
    const int64_t ticks = days * kTicksPerDay + (h * 3600 + mi * 60 + s) * kTicksPerSecond + fraction;
    return fromTicks(ticks, kind);
}
