/*
 * Works out in Awake whether a free spin is due, from a day number, a claimed flag for each day
 * and a time stamp, all kept in the settings store. The spin screen reads isSpinAvailable and
 * calls UpdateNextDay once the free spin has been used.
 */
#include "store/daily_spin_manager.h"

#include "platform/runtime/log.h"
#include "platform/storage/prefs.h"
#include "store/daily_stamp.h"

using engine::Prefs;

namespace Korvane::Store {

namespace {
constexpr const char* kDay = "DailyLoginDay";
constexpr const char* kStarted = "DailyLoginStarted";
constexpr const char* kTime = "DailyLoginTime";
}  // namespace

std::string DailySpinManager::ClaimedKey(int day) {
    // Day 3 gives "DailyLoginDay3isClaimed", so each day has its own flag.
    return std::string(kDay) + std::to_string(day) + "isClaimed";
}

void DailySpinManager::Awake() {
    currentDay = Prefs::GetInt(kDay, 1);
    isClaimed = Prefs::GetInt(ClaimedKey(currentDay), 0) != 0;
    currentDate = engine::DateTime::Now();
    if (Prefs::GetInt(kStarted, 0) == 0) {
        DailyStamp::WritePacked(kTime, currentDate);
        Prefs::SetInt(kStarted, 1);
        // The very first run grants a spin at once and starts the clock.
        isSpinAvailable = true;
        return;
    }
    auto stored = DailyStamp::ReadPacked(kTime, currentDate);
    if (!stored) return;
    oldDate = *stored;
    // Both as instants: a new time zone neither adds nor takes away waiting time.
    difference = engine::TimeSpan(currentDate.UtcTicks() - oldDate.UtcTicks());
    engine::Log::Info("uk :: Daily Spin oldDate: " + oldDate.ToString());
    engine::Log::Info("uk :: Daily Spin Difference: " + std::to_string(difference.Seconds()));
    // Less than a full day, or a clock set back, leaves isSpinAvailable untouched.
    if (difference.Days() <= 0) return;
    if (isClaimed) {
        isSpinAvailable = false;
        UpdateNextDay();
        return;
    }
    isSpinAvailable = true;
}

void DailySpinManager::consumeTodaysBonus() {
    Prefs::SetInt(ClaimedKey(currentDay), 1);
    isClaimed = true;
    isSpinAvailable = false;
}

void DailySpinManager::UpdateNextDay() {
    // Has to run before currentDay changes, because the claimed key is built from it: on day 3 the
    // flag of day 3 is written, and then the day becomes 4.
    consumeTodaysBonus();
    currentDay = Prefs::GetInt(kDay, 1) + 1;
    Prefs::SetInt(kDay, currentDay);
    DailyStamp::WritePacked(kTime, engine::DateTime::Now());
}

}  // namespace Korvane::Store
