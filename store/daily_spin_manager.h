#pragma once
// The daily clock of the prize wheel: one free spin a day, decided when the menu is created
// from the day number and the stamp kept in the settings store.

#include <string>

#include "platform/runtime/game_object.h"
#include "platform/web/date_time.h"
#include "platform/web/time_span.h"

namespace Korvane::Store {

class DailySpinManager : public engine::Behaviour {
public:
    int currentDay = 1;
    bool isClaimed = false;        // today's free spin was used
    bool isSpinAvailable = false;  // a free spin is available now
    engine::DateTime currentDate;
    engine::DateTime oldDate;
    engine::TimeSpan difference;

    void Awake() override;

    // Uses today's free spin and starts the wait for the next one from now.
    void UpdateNextDay();
    void consumeTodaysBonus();

    static std::string ClaimedKey(int day);
};

}  // namespace Korvane::Store
