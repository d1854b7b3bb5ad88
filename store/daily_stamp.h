#pragma once
// The saved moments of the daily rewards, read strictly: the packed 64-bit form under
// "DailyLoginTime" and the general text form under "LoginDayTime". A stamp that is missing,
// unreadable or later than now is replaced by now with a log line, and the caller grants
// nothing this time: a broken or wound-back clock never pays out early.

#include <optional>
#include <string_view>

#include "platform/web/date_time.h"

namespace Korvane::Store {

class DailyStamp {
public:
    // The decimal text of the packed value, all of it a number.
    static std::optional<engine::DateTime> ParsePacked(std::string_view text);
    // Exactly the form DateTime prints, nothing more or less.
    static std::optional<engine::DateTime> ParseText(std::string_view text);

    static void WritePacked(std::string_view key, const engine::DateTime& when);
    static void WriteText(std::string_view key, const engine::DateTime& when);

    // The stamp under `key`, or none once it has been replaced by `now`.
    static std::optional<engine::DateTime> ReadPacked(std::string_view key, const engine::DateTime& now);
    static std::optional<engine::DateTime> ReadText(std::string_view key, const engine::DateTime& now);
};

}  // namespace Korvane::Store
