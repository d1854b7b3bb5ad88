/*
 * Turns a saved reward moment into a time the caller can use, or into none. Each reader fetches
 * the text from the prefs, parses it and compares it with the caller's now; a text that fails
 * either step goes through Replace, which logs it and stores now in the same form, so that the
 * next read of that key can parse it.
 */
#include "store/daily_stamp.h"

#include <charconv>
#include <cstdint>
#include <string>

#include "platform/runtime/log.h"
#include "platform/storage/prefs.h"

using engine::DateTime;

namespace Korvane::Store {
namespace {

void Replace(std::string_view key, std::string_view text, const char* why, const DateTime& now, bool packed) {
    engine::Log::Error(std::string(key) + " holds " + why + " ('" + std::string(text) +
                       "'); it is reset to now and grants nothing this time");
    if (packed)
        DailyStamp::WritePacked(key, now);
    else
        DailyStamp::WriteText(key, now);
}

}  // namespace

std::optional<DateTime> DailyStamp::ParsePacked(std::string_view text) {
    std::int64_t value = 0;
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, value);
    // from_chars stops at the first character it can't use, so "123abc" yields 123 with ptr at the
    // 'a'; comparing ptr with end refuses it. A number too large for 64 bits sets ec and gives
    // none too.
    if (text.empty() || ec != std::errc() || ptr != end) return std::nullopt;
    return DateTime::FromBinary(value);
}

std::optional<DateTime> DailyStamp::ParseText(std::string_view text) {
    auto parsed = DateTime::Parse(text);
    // Printing the parsed time and comparing it with the input refuses any other spelling that
    // Parse may accept.
    if (!parsed || parsed->ToString() != text) return std::nullopt;
    return parsed;
}

void DailyStamp::WritePacked(std::string_view key, const DateTime& when) {
    engine::Prefs::SetString(key, std::to_string(when.ToBinary()));
}

void DailyStamp::WriteText(std::string_view key, const DateTime& when) {
    engine::Prefs::SetString(key, when.ToString());
}

std::optional<DateTime> DailyStamp::ReadPacked(std::string_view key, const DateTime& now) {
    const std::string text = engine::Prefs::GetString(key);
    auto when = ParsePacked(text);
    if (!when) {
        Replace(key, text, "no readable time", now, true);
        return std::nullopt;
    }
    // Compared as instants, so a change of time zone is no time passing.
    if (when->UtcTicks() > now.UtcTicks()) {
        Replace(key, text, "a time in the future", now, true);
        return std::nullopt;
    }
    return when;
}

std::optional<DateTime> DailyStamp::ReadText(std::string_view key, const DateTime& now) {
    const std::string text = engine::Prefs::GetString(key);
    auto when = ParseText(text);
    if (!when) {
        Replace(key, text, "no readable time", now, false);
        return std::nullopt;
    }
    // A stamp equal to now is kept; just a later one is replaced.
    if (*when > now) {
        Replace(key, text, "a time in the future", now, false);
        return std::nullopt;
    }
    return when;
}

}  // namespace Korvane::Store
