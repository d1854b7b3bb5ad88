#pragma once
// A calendar date and time of day in 100-nanosecond ticks since 0001-01-01 00:00, marked
// local, UTC or unspecified. Read from engine::Clock; packs into a 64-bit binary form for
// saves and prints and parses the general "M/d/yyyy h:mm:ss tt" text form.

#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/web/time_span.h"

namespace engine {

enum class DateTimeKind { Unspecified, Utc, Local };

class DateTime {
public:
    static constexpr std::int64_t kMaxTicks = 3'155'378'975'999'999'999;  // 9999-12-31 23:59:59.9999999
    static constexpr std::int64_t kUnixEpochTicks = 621'355'968'000'000'000;

    constexpr DateTime() = default;
    // Ticks outside 0001-01-01 .. 9999-12-31 are logged and clamped.
    DateTime(std::int64_t ticks, DateTimeKind kind);

    // The wall clock as local time (the device's current offset) and as UTC.
    static DateTime Now();
    static DateTime UtcNow();

    std::int64_t Ticks() const { return ticks_; }
    DateTimeKind Kind() const { return kind_; }
    // Ticks of the same instant in UTC; local times use the device's current offset.
    std::int64_t UtcTicks() const;

    int Year() const;
    int Month() const;
    int Day() const;
    int Hour() const { return static_cast<int>(ticks_ / TimeSpan::kTicksPerHour % 24); }
    int Minute() const { return static_cast<int>(ticks_ / TimeSpan::kTicksPerMinute % 60); }
    int Second() const { return static_cast<int>(ticks_ / TimeSpan::kTicksPerSecond % 60); }
    int Millisecond() const { return static_cast<int>(ticks_ / TimeSpan::kTicksPerMillisecond % 1000); }

    // Local times pack as UTC ticks with the top bit set (so the number is negative), UTC
    // times with bit 62, unspecified ones as plain ticks.
    std::int64_t ToBinary() const;
    // The inverse of ToBinary; a local time comes back in the device's current offset.
    // Numbers that no date packs to are logged and give nothing.
    static std::optional<DateTime> FromBinary(std::int64_t data);

    // "M/d/yyyy h:mm:ss tt", e.g. "1/2/2026 3:04:05 PM".
    std::string ToString() const;
    // Reads the ToString form back as a local time; anything else is logged and gives
    // nothing.
    static std::optional<DateTime> Parse(std::string_view text);

    // Differences and comparisons look at the ticks only, whatever the kinds.
    friend TimeSpan operator-(const DateTime& a, const DateTime& b) { return TimeSpan(a.ticks_ - b.ticks_); }
    // A result beyond the calendar is logged and clamped.
    friend DateTime operator+(const DateTime& a, TimeSpan span);
    friend DateTime operator-(const DateTime& a, TimeSpan span);
    friend bool operator==(const DateTime& a, const DateTime& b) { return a.ticks_ == b.ticks_; }
    friend auto operator<=>(const DateTime& a, const DateTime& b) { return a.ticks_ <=> b.ticks_; }

private:
    std::int64_t ticks_ = 0;
    DateTimeKind kind_ = DateTimeKind::Unspecified;
};

}  // namespace engine
