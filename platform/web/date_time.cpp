/*
 * Converts between calendar fields, text, a packed 64-bit number and the tick count that a
 * DateTime stores. Year, month and day are worked out from the ticks on each call through CivilOf,
 * and Parse goes the other way through DaysFromCivil. Arithmetic saturates in AddClamped and the
 * constructor then clamps to the calendar, so stored ticks stay within 0..kMaxTicks. FromBinary
 * and Parse check their input first and return nothing for bad data instead of letting the
 * constructor clamp it.
 */
#include "platform/web/date_time.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstdio>
#include <limits>

#include "platform/runtime/clock.h"
#include "platform/runtime/log.h"

namespace engine {
namespace {

constexpr std::uint64_t kLocalBit = std::uint64_t{1} << 63;
constexpr std::uint64_t kUtcBit = std::uint64_t{1} << 62;
// The low 62 bits. kMaxTicks is below 2^62, so a valid tick count never touches the two kind bits.
constexpr std::int64_t kTicksMask = 0x3FFF'FFFF'FFFF'FFFF;
// ToBinary wraps a local time whose UTC form falls before 0001-01-01 around this.
constexpr std::int64_t kTicksCeiling = 0x4000'0000'0000'0000;
constexpr std::int64_t kDaysTo1970 = 719'162;  // 0001-01-01 to 1970-01-01

// The offset is the one at the moment of the call, not one tied to the date being converted, so a
// local time packed under one offset and unpacked under another shows a different hour.
std::int64_t OffsetTicks() {
    return Clock::LocalOffsetSeconds() * TimeSpan::kTicksPerSecond;
}

// Days since 1970-01-01 in the proleptic Gregorian calendar (H. Hinnant's algorithm).
std::int64_t DaysFromCivil(std::int64_t y, int m, int d) {
    // Years are counted from March, so January and February belong to the year before and a leap
    // day comes last, where it shifts no other month.
    y -= m <= 2;
    // Subtracting 399 makes the division round down for negative years: -1 gives era -1, not 0.
    const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    const std::int64_t yoe = y - era * 400;
    // Day of the March-based year, from 0: 1 March gives 0 and 1 January gives (153 * 10 + 2) / 5
    // = 306.
    const std::int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const std::int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // An era is 400 years or 146097 days, and 719468 days separate 0000-03-01 from 1970-01-01. For
    // 1970-01-01 the era is 4, yoe 369 and doe 135080, so 584388 + 135080 - 719468 = 0.
    return era * 146097 + doe - 719468;
}

struct Civil {
    int year, month, day;
};
Civil CivilFromDays(std::int64_t z) {
    z += 719468;
    const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const std::int64_t doe = z - era * 146097;
    // Takes the leap days out before dividing by 365. On the last day of an era, doe 146096
    // becomes 146096 - 100 + 4 - 1 = 145999, which gives year 399 and not 400.
    const std::int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const std::int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const std::int64_t mp = (5 * doy + 2) / 153;
    const int d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    const int m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    return {static_cast<int>(yoe + era * 400 + (m <= 2)), m, d};
}

bool IsLeap(int y) {
    return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
}
// The month must be 1 to 12, as it indexes the table directly.
int DaysInMonth(int y, int m) {
    static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return m == 2 && IsLeap(y) ? 29 : kDays[m - 1];
}

Civil CivilOf(std::int64_t ticks) {
    // Ticks are never negative here, so the division rounds down to whole days since 0001-01-01
    // before the shift to the 1970 base.
    return CivilFromDays(ticks / TimeSpan::kTicksPerDay - kDaysTo1970);
}

std::int64_t AddClamped(std::int64_t a, std::int64_t b) {
    std::int64_t r;
    // A sum can overflow only when both operands have the same sign, so the sign of b tells which
    // limit was passed.
    if (__builtin_add_overflow(a, b, &r))
        return b > 0 ? std::numeric_limits<std::int64_t>::max() : std::numeric_limits<std::int64_t>::min();
    return r;
}

// A small cursor over the "G" text form.
struct Reader {
    std::string_view text;
    // Takes as many digits as it finds, up to maxDigits, and leaves the text untouched when there
    // are too few. Callers ask for four at most, so the value fits an int.
    bool Number(int minDigits, int maxDigits, int& out) {
        std::size_t n = 0;
        while (n < text.size() && n < static_cast<std::size_t>(maxDigits) &&
               std::isdigit(static_cast<unsigned char>(text[n])))
            ++n;
        if (n < static_cast<std::size_t>(minDigits)) return false;
        std::from_chars(text.data(), text.data() + n, out);
        text.remove_prefix(n);
        return true;
    }
    bool Char(char c) {
        if (text.empty() || text[0] != c) return false;
        text.remove_prefix(1);
        return true;
    }
    bool Spaces() {
        if (text.empty() || text[0] != ' ') return false;
        while (!text.empty() && text[0] == ' ') text.remove_prefix(1);
        return true;
    }
    bool Designator(bool& pm) {
        if (text.size() < 2) return false;
        const char a = static_cast<char>(std::toupper(static_cast<unsigned char>(text[0])));
        const char m = static_cast<char>(std::toupper(static_cast<unsigned char>(text[1])));
        if (m != 'M' || (a != 'A' && a != 'P')) return false;
        pm = a == 'P';
        text.remove_prefix(2);
        return true;
    }
};

std::string_view Trim(std::string_view s) {
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
    return s;
}

}  // namespace

DateTime::DateTime(std::int64_t ticks, DateTimeKind kind) : ticks_(ticks), kind_(kind) {
    if (ticks < 0 || ticks > kMaxTicks) {
        Log::Warning("DateTime: ticks " + std::to_string(ticks) + " are outside the calendar; clamped");
        ticks_ = std::clamp<std::int64_t>(ticks, 0, kMaxTicks);
    }
}

DateTime DateTime::UtcNow() {
    std::int64_t ticks = 0;
    // One microsecond is ten ticks. An overflowing product is pinned to the limit on its own side,
    // and the constructor brings it back into the calendar.
    if (__builtin_mul_overflow(Clock::NowUtcMicros(), std::int64_t{10}, &ticks))
        ticks = Clock::NowUtcMicros() > 0 ? std::numeric_limits<std::int64_t>::max()
                                          : std::numeric_limits<std::int64_t>::min();
    return DateTime(AddClamped(kUnixEpochTicks, ticks), DateTimeKind::Utc);
}

DateTime DateTime::Now() {
    return DateTime(AddClamped(UtcNow().ticks_, OffsetTicks()), DateTimeKind::Local);
}

std::int64_t DateTime::UtcTicks() const {
    // Not clamped: a local time less than one offset after 0001-01-01 00:00 can give a negative
    // result.
    return kind_ == DateTimeKind::Local ? ticks_ - OffsetTicks() : ticks_;
}

int DateTime::Year() const {
    return CivilOf(ticks_).year;
}
int DateTime::Month() const {
    return CivilOf(ticks_).month;
}
int DateTime::Day() const {
    return CivilOf(ticks_).day;
}

std::int64_t DateTime::ToBinary() const {
    switch (kind_) {
        case DateTimeKind::Local: {
            std::int64_t utc = ticks_ - OffsetTicks();
            // Local tick 0 at an offset of +1 hour is -36,000,000,000 in UTC; adding 2^62 makes it
            // positive and still leaves bit 62 clear.
            if (utc < 0) utc += kTicksCeiling;
            return static_cast<std::int64_t>(static_cast<std::uint64_t>(utc) | kLocalBit);
        }
        case DateTimeKind::Utc:
            return static_cast<std::int64_t>(static_cast<std::uint64_t>(ticks_) | kUtcBit);
        case DateTimeKind::Unspecified:
            break;
    }
    return ticks_;
}

std::optional<DateTime> DateTime::FromBinary(std::int64_t data) {
    const auto bits = static_cast<std::uint64_t>(data);
    std::int64_t ticks = data & kTicksMask;
    DateTimeKind kind = DateTimeKind::Unspecified;
    // The local bit is tested first, so a number with both bits set reads as local.
    if (bits & kLocalBit) {
        // Undoes the wrap in ToBinary. Values within a day of the ceiling lie far above kMaxTicks,
        // so no real date is mistaken for a wrapped one.
        if (ticks > kTicksCeiling - TimeSpan::kTicksPerDay) ticks -= kTicksCeiling;
        ticks += OffsetTicks();
        kind = DateTimeKind::Local;
    } else if (bits & kUtcBit) {
        kind = DateTimeKind::Utc;
    }
    // 62 bits can hold more than kMaxTicks, and the offset may push a local time below 0, so the
    // range is checked after both steps.
    if (ticks < 0 || ticks > kMaxTicks) {
        Log::Warning("DateTime: " + std::to_string(data) + " is not a packed date and time");
        return std::nullopt;
    }
    return DateTime(ticks, kind);
}

std::string DateTime::ToString() const {
    const Civil c = CivilOf(ticks_);
    const int h = Hour();
    // Hours 0 and 12 both print as 12, and 13 prints as 1.
    const int h12 = h % 12 == 0 ? 12 : h % 12;
    char out[96];  // room for any int the compiler cannot rule out
    std::snprintf(out, sizeof out, "%d/%d/%04d %d:%02d:%02d %s", c.month, c.day, c.year, h12, Minute(),
                  Second(), h < 12 ? "AM" : "PM");
    return out;
}

std::optional<DateTime> DateTime::Parse(std::string_view text) {
    Reader r{Trim(text)};
    int month = 0, day = 0, year = 0, hour = 0, minute = 0, second = 0;
    bool pm = false;
    const bool read = r.Number(1, 2, month) && r.Char('/') && r.Number(1, 2, day) && r.Char('/') &&
                      r.Number(1, 4, year) && r.Spaces() && r.Number(1, 2, hour) && r.Char(':') &&
                      r.Number(2, 2, minute) && r.Char(':') && r.Number(2, 2, second) && r.Spaces() &&
                      r.Designator(pm) && r.text.empty();
    // The order matters: the month is checked before DaysInMonth uses it as an index.
    const bool valid = read && year >= 1 && month >= 1 && month <= 12 && day >= 1 &&
                       day <= DaysInMonth(year, month) && hour >= 1 && hour <= 12 && minute <= 59 &&
                       second <= 59;
    if (!valid) {
        std::string shown(text.substr(0, 64));
        Log::Warning("DateTime: \"" + shown + "\" is not a date and time of the form M/d/yyyy h:mm:ss AM");
        return std::nullopt;
    }
    // The remainder turns 12 into 0, so 12 AM is 0, 12 PM is 12 and 3 PM is 15.
    const int h24 = hour % 12 + (pm ? 12 : 0);
    const std::int64_t days = DaysFromCivil(year, month, day) + kDaysTo1970;
    const std::int64_t ticks = days * TimeSpan::kTicksPerDay + h24 * TimeSpan::kTicksPerHour +
                               minute * TimeSpan::kTicksPerMinute + second * TimeSpan::kTicksPerSecond;
    return DateTime(ticks, DateTimeKind::Local);
}

DateTime operator+(const DateTime& a, TimeSpan span) {
    return DateTime(AddClamped(a.ticks_, span.Ticks()), a.kind_);
}

DateTime operator-(const DateTime& a, TimeSpan span) {
    // The lowest int64 has no positive counterpart, so negating it would overflow.
    if (span.Ticks() == std::numeric_limits<std::int64_t>::min())
        return DateTime(std::numeric_limits<std::int64_t>::max(), a.kind_);  // logged and clamped
    return a + (-span);
}

}  // namespace engine
