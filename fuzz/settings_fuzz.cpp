// Settings the game reads back, each holding whatever an old version, another build or a broken
// file left there: the input is "<key index><kind>value" records separated by newlines, kind
// 'i', 'f' or anything else for text.
#include <array>
#include <cmath>
#include <cstring>

#include "fuzz_input.h"
#include "menu/level_btn_controller.h"
#include "platform/runtime/scene.h"
#include "platform/storage/prefs.h"
#include "platform/web/date_time.h"
#include "store/check_daily_bonuns.h"
#include "store/daily_spin_manager.h"
#include "store/daily_stamp.h"

using engine::Prefs;

namespace {
constexpr std::array<const char*, 12> kKeys = {
    "DailyLoginDay", "DailyLoginStarted",    "DailyLoginTime", "DailyLogin1isClaimed",
    "LoginDayTime",  "CurrentGiftCollected", "LevelsCleared",  "removeadsPopUp",
    "RemoveAds",     "PolicyAgreed",         "Grenades",       "ConsentReceived"};

void Store(const std::string& record) {
    if (record.size() < 2) return;
    const char* key = kKeys[static_cast<unsigned char>(record[0]) % kKeys.size()];
    const std::string value = record.substr(2);
    if (record[1] == 'i') {
        Prefs::SetInt(key, static_cast<int>(std::strtol(value.c_str(), nullptr, 10)));
    } else if (record[1] == 'f') {
        Prefs::SetFloat(key, std::strtof(value.c_str(), nullptr));
    } else {
        Prefs::SetString(key, value);
    }
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    korvane::fuzz::Engine();
    Prefs::DeleteAll();
    for (const std::string& record : korvane::fuzz::Pieces(korvane::fuzz::Text(data, size), '\n', 16))
        Store(record);

    const engine::DateTime now = engine::DateTime::Now();
    for (const char* key : {"DailyLoginTime", "LoginDayTime"}) {
        if (auto when = Korvane::Store::DailyStamp::ReadPacked(key, now))
            korvane::fuzz::Require(when->UtcTicks() <= now.UtcTicks(), "a stored time is not in the future");
        if (auto when = Korvane::Store::DailyStamp::ReadText(key, now))
            korvane::fuzz::Require(!(*when > now), "a stored time is not in the future");
    }
    const int gift = Korvane::Store::CheckDailyBonuns::CurrentGiftStatus();
    korvane::fuzz::Require(gift >= 0 && gift < Korvane::Store::CheckDailyBonuns::kGiftCount,
                           "the next gift is a gift");
    korvane::fuzz::Require(LevelBtnController::LevelsCleared() >= 0, "cleared levels are not negative");

    // The daily spin reads its day, its claim and its time as it wakes.
    auto& spin = engine::GameObject::Create("DailySpin");
    spin.AddComponent<Korvane::Store::DailySpinManager>();
    engine::Destroy(spin);
    korvane::fuzz::Engine().Step();
    engine::Log::Clear();
    return 0;
}
