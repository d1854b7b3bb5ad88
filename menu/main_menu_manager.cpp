/*
 * Changes the player profile in memory and turns it into the JSON document kept in the save
 * database. Currency, XP and spin changes pass through one clamped path that traces the real
 * difference, while settings are stored as given. Both kinds of change, like progress on
 * statistics and achievements, only raise a dirty flag, so the write can come later. A one-time
 * reward is the exception: it credits, records the claim and saves in the same call.
 */
#include "menu/main_menu_manager.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

#include <nlohmann/json.hpp>

#include "platform/runtime/log.h"
#include "platform/runtime/trace.h"
#include "platform/storage/prefs.h"
#include "platform/storage/saves.h"

using nlohmann::json;
namespace Stats = Korvane::Statistics;
namespace Ach = Korvane::Achievements;

namespace {

// Held as 64-bit values so that std::clamp compares them with a 64-bit sum without narrowing it
// first.
constexpr std::int64_t kIntMin = std::numeric_limits<int>::min();
constexpr std::int64_t kIntMax = std::numeric_limits<int>::max();

int Saturate(std::int64_t v) {
    return static_cast<int>(std::clamp(v, kIntMin, kIntMax));
}

}  // namespace

// --- totals ---

void MainMenuManager::ChangeTotal(int& total, const char* field, std::int64_t delta) {
    // The total is widened before the addition, so the sum cannot overflow int; SetTotal then
    // clamps it.
    SetTotal(total, field, static_cast<std::int64_t>(total) + delta);
}

// Traces the delta that took effect, not the one asked for: adding 100 to 2147483600 stops at
// 2147483647 and reports 47. An unchanged total emits no trace but still marks the profile
// changed.
void MainMenuManager::SetTotal(int& total, const char* field, std::int64_t value) {
    int before = total;
    total = Saturate(value);
    if (total != before)
        engine::Trace::Emit(
            "profile",
            {{"field", field}, {"value", total}, {"delta", static_cast<std::int64_t>(total) - before}});
    MarkChanged();
}

void MainMenuManager::addCash(int quantity) {
    ChangeTotal(mainMenuDetails.totalCash, "totalCash", quantity);
    engine::Log::Info(std::to_string(quantity) + " cash Added");
}

// The quantity is widened before it is negated, because negating the lowest int would overflow. A
// balance of zero or less is set to 0 instead of being reduced further.
void MainMenuManager::consumeCash(int quantity) {
    auto& cash = mainMenuDetails.totalCash;
    if (cash > 0)
        ChangeTotal(cash, "totalCash", -static_cast<std::int64_t>(quantity));
    else
        SetTotal(cash, "totalCash", 0);
}

void MainMenuManager::addCoins(int quantity) {
    ChangeTotal(mainMenuDetails.totalCoins, "totalCoins", quantity);
}

void MainMenuManager::consumeCoins(int quantity) {
    auto& coins = mainMenuDetails.totalCoins;
    if (coins > 0)
        ChangeTotal(coins, "totalCoins", -static_cast<std::int64_t>(quantity));
    else
        SetTotal(coins, "totalCoins", 0);
}

void MainMenuManager::addXP(int quantity) {
    ChangeTotal(mainMenuDetails.totalXP, "totalXP", quantity);
}
void MainMenuManager::addSpins(int quantity) {
    ChangeTotal(mainMenuDetails.totalSpins, "totalSpins", quantity);
}

void MainMenuManager::consumeSpin() {
    auto& spins = mainMenuDetails.totalSpins;
    if (spins > 0)
        ChangeTotal(spins, "totalSpins", -1);
    else
        SetTotal(spins, "totalSpins", 0);
}

// --- settings ---

void MainMenuManager::SetGraphicsSettingsLevel(GraphicsSettings level) {
    // Set does no range check and marks the profile changed even when the value is the same.
    Set(mainMenuDetails.graphicsSettings, level);
}
void MainMenuManager::SetUnlockedLevel(int v) {
    Set(mainMenuDetails.unlockedLevels, v);
}
void MainMenuManager::SetSelectedLevel(int v) {
    Set(mainMenuDetails.selectedLevel, v);
}
void MainMenuManager::SetSelectedMission(int v) {
    Set(mainMenuDetails.selectedMission, v);
}
void MainMenuManager::SetSensitivityValue(float v) {
    Set(mainMenuDetails.sensitivityValue, v);
}
void MainMenuManager::SetSoundVolume(float v) {
    Set(mainMenuDetails.soundsVolume, v);
}
void MainMenuManager::SetMusicVolume(float v) {
    Set(mainMenuDetails.musicVolume, v);
}
void MainMenuManager::SetIsSoundOn(bool v) {
    Set(mainMenuDetails.isSoundsON, v);
}
void MainMenuManager::SetIsMusicOn(bool v) {
    Set(mainMenuDetails.isMusicON, v);
}

// A true flag means the audio listener is paused, hence the off icon for true.
std::shared_ptr<engine::Sprite> MainMenuManager::getSoundIcon(bool isOn) const {
    return isOn ? mainMenuDetails.SoundOffIcon : mainMenuDetails.SoundOnIcon;
}

// --- one-time rewards ---

bool MainMenuManager::HasClaimed(const std::string& flag) const {
    if (std::find(claimedRewards.begin(), claimedRewards.end(), flag) != claimedRewards.end()) return true;
    // The settings flag counts only while claimsSaved is false; otherwise the saved list alone
    // decides.
    return !claimsSaved && engine::Prefs::GetInt(flag, 0) != 0;
}

bool MainMenuManager::ClaimCash(const std::string& flag, int cash) {
    if (HasClaimed(flag)) return false;
    addCash(cash);
    claimedRewards.push_back(flag);
    // Saving after both the credit and the claim puts them in one document. The settings flag
    // follows, so an interruption before the save cannot leave the reward marked as taken but
    // unpaid.
    SaveNow();
    engine::Prefs::SetInt(flag, 1);
    return true;
}

// --- records ---

void MainMenuManager::UpdateStatistics(Stats::Type dataType, int addValue) {
    // Only the first entry of the type is updated; a type with no entry changes nothing.
    for (auto& s : gameStats) {
        if (s.type != dataType) continue;
        s.AddValue(addValue);
        engine::Trace::Emit("statistic", {{"kind", Stats::Name(dataType)}, {"value", s.current}});
        MarkChanged();
        return;
    }
}

void MainMenuManager::UpdateAchievements(Ach::Type dataType, int addValue) {
    for (auto& a : gameAchievements) {
        // Completed entries are passed over, so with two of the same type and the first one done,
        // progress goes to the second.
        if (a.isCompleted || a.type != dataType) continue;
        a.current = Saturate(static_cast<std::int64_t>(a.current) + addValue);
        engine::Trace::Emit("achievement", {{"kind", Ach::Name(dataType)}, {"value", a.current}});
        MarkChanged();
        return;
    }
}

void MainMenuManager::SetAuthored(const MainMenuDetails& details, std::vector<Stats::StatsData> stats,
                                  std::vector<Ach::ItemData> achievements) {
    mainMenuDetails = details;
    // A second copy keeps the authored values readable after play changes the live ones.
    authoredDetails_ = details;
    gameStats = std::move(stats);
    gameAchievements = std::move(achievements);
    // Freshly seeded values do not count as a change waiting to be saved.
    dirty_ = false;
}

// --- the save ---

json MainMenuManager::ClaimedForSave() const {
    // Works on a copy, so building a save leaves claimedRewards untouched. The search below keeps
    // a flag already in the list from being added twice.
    json claimed = claimedRewards;
    // A save from before claims were kept learns them from the settings once.
    if (!claimsSaved)
        for (const char* flag : {"StartCashAwarded"})
            if (engine::Prefs::GetInt(flag, 0) != 0 &&
                std::find(claimedRewards.begin(), claimedRewards.end(), flag) == claimedRewards.end())
                claimed.push_back(flag);
    return claimed;
}

// Icons, totalMissions and totalLevel are left out of the document. Enums are written as their
// integer values, so renumbering an enumerator would change the meaning of existing saves.
json MainMenuManager::ToSave() const {
    const auto& d = mainMenuDetails;
    json stats = json::array();
    for (const auto& s : gameStats)
        stats.push_back({{"type", static_cast<int>(s.type)}, {"current", s.current}});
    json achievements = json::array();
    for (const auto& a : gameAchievements)
        achievements.push_back({{"type", static_cast<int>(a.type)},
                                {"current", a.current},
                                {"isCompleted", a.isCompleted},
                                {"isRewadCollect", a.isRewadCollect}});
    return {{"version", 2},
            {"mainMenuDetails",
             {{"totalCash", d.totalCash},
              {"totalCoins", d.totalCoins},
              {"totalXP", d.totalXP},
              {"totalSpins", d.totalSpins},
              {"graphicsSettings", static_cast<int>(d.graphicsSettings)},
              {"soundsVolume", d.soundsVolume},
              {"sensitivityValue", d.sensitivityValue},
              {"musicVolume", d.musicVolume},
              {"isSoundsON", d.isSoundsON},
              {"isMusicON", d.isMusicON},
              {"selectedLevel", d.selectedLevel},
              {"selectedMission", d.selectedMission},
              {"unlockedLevels", d.unlockedLevels}}},
            {"claimedRewards", ClaimedForSave()},
            {"gameStats", stats},
            {"gameAchievements", achievements}};
}

void MainMenuManager::MarkChanged() {
    dirty_ = true;
}

void MainMenuManager::SaveNow() {
    engine::Saves::Put(kSaveName, ToSave().dump());
    // The document just written holds every earlier change, so none is left pending.
    dirty_ = false;
}
