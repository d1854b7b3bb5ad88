#include "menu/main_menu_manager.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

#include <nlohmann/json.hpp>

#include "platform/runtime/log.h"
#include "platform/runtime/trace.h"
#include "platform/storage/saves.h"

using nlohmann::json;
namespace Stats = Korvane::Statistics;
namespace Ach = Korvane::Achievements;

namespace {

constexpr std::int64_t kIntMin = std::numeric_limits<int>::min();
constexpr std::int64_t kIntMax = std::numeric_limits<int>::max();

int Saturate(std::int64_t v) {
    return static_cast<int>(std::clamp(v, kIntMin, kIntMax));
}

bool ValidVolume(float v) {
    return std::isfinite(v) && v >= 0.0f && v <= 1.0f;
}
bool ValidSensitivity(float v) {
    return std::isfinite(v) && v > 0.0f;
}
bool ValidGraphics(int v) {
    return v >= 0 && v <= 2;
}

// Reads one typed field when present and of the right kind; false leaves `out` alone.
template <class T>
bool Read(const json& obj, const char* key, T& out) {
    auto it = obj.find(key);
    if (it == obj.end()) return false;
    if constexpr (std::is_same_v<T, bool>) {
        if (!it->is_boolean()) return false;
    } else if constexpr (std::is_integral_v<T>) {
        if (!it->is_number_integer()) return false;
        auto v = it->get<std::int64_t>();
        if (v < kIntMin || v > kIntMax) return false;
    } else if constexpr (std::is_floating_point_v<T>) {
        if (!it->is_number()) return false;
    } else {
        if (!it->is_string()) return false;
    }
    out = it->get<T>();
    return true;
}

// The fields the asset and the save hold alike and that need no range check.
void ReadPlainDetails(const json& m, MainMenuDetails& d) {
    Read(m, "totalCash", d.totalCash);
    Read(m, "totalCoins", d.totalCoins);
    Read(m, "totalXP", d.totalXP);
    Read(m, "totalSpins", d.totalSpins);
    Read(m, "isSoundsON", d.isSoundsON);
    Read(m, "isMusicON", d.isMusicON);
    Read(m, "selectedLevel", d.selectedLevel);
    Read(m, "selectedMission", d.selectedMission);
    Read(m, "unlockedLevels", d.unlockedLevels);
}

// Reads an optional list of authored entries; false with a message naming the list when it
// or one of its entries is malformed.
template <class T, class F>
bool ReadEntries(const json& asset, const char* key, std::vector<T>& out, std::string& error, F readEntry) {
    auto it = asset.find(key);
    if (it == asset.end()) return true;
    if (!it->is_array()) {
        error = std::string("'") + key + "' must be a list";
        return false;
    }
    for (const auto& e : *it) {
        T entry;
        if (!e.is_object() || !readEntry(e, entry)) {
            error = std::string("a '") + key + "' entry is not an object with a valid 'type'";
            return false;
        }
        out.push_back(std::move(entry));
    }
    return true;
}

}  // namespace

// --- totals ---

void MainMenuManager::ChangeTotal(int& total, const char* field, std::int64_t delta) {
    SetTotal(total, field, static_cast<std::int64_t>(total) + delta);
}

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

std::shared_ptr<engine::Sprite> MainMenuManager::getSoundIcon(bool isOn) const {
    return isOn ? mainMenuDetails.SoundOffIcon : mainMenuDetails.SoundOnIcon;
}

// --- records ---

void MainMenuManager::UpdateStatistics(Stats::Type dataType, int addValue) {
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
        if (a.isCompleted || a.type != dataType) continue;
        a.current = Saturate(static_cast<std::int64_t>(a.current) + addValue);
        engine::Trace::Emit("achievement", {{"kind", Ach::Name(dataType)}, {"value", a.current}});
        MarkChanged();
        return;
    }
}

// --- the authored asset ---

bool MainMenuManager::LoadAuthored(const json& asset, std::string& error) {
    try {
        return LoadAuthoredChecked(asset, error);
    } catch (const json::exception& e) {
        error = std::string("a value has the wrong type (") + e.what() + ")";
        return false;
    }
}

bool MainMenuManager::LoadAuthoredChecked(const json& asset, std::string& error) {
    if (!asset.is_object()) {
        error = "the profile must be a JSON object";
        return false;
    }
    MainMenuDetails d;
    if (auto it = asset.find("mainMenuDetails"); it != asset.end()) {
        if (!it->is_object()) {
            error = "'mainMenuDetails' must be an object";
            return false;
        }
        const json& m = *it;
        ReadPlainDetails(m, d);
        int g = static_cast<int>(d.graphicsSettings);
        if (Read(m, "graphicsSettings", g)) {
            if (!ValidGraphics(g)) {
                error = "'graphicsSettings' must be 0, 1 or 2";
                return false;
            }
            d.graphicsSettings = static_cast<GraphicsSettings>(g);
        }
        Read(m, "soundsVolume", d.soundsVolume);
        Read(m, "sensitivityValue", d.sensitivityValue);
        Read(m, "musicVolume", d.musicVolume);
        if (!ValidVolume(d.soundsVolume) || !ValidVolume(d.musicVolume) ||
            !ValidSensitivity(d.sensitivityValue)) {
            error = "volumes must lie in 0..1 and the sensitivity must be a positive number";
            return false;
        }
        Read(m, "SoundOnIcon", d.soundOnIconName);
        Read(m, "SoundOffIcon", d.soundOffIconName);
        Read(m, "totalMissions", d.totalMissions);
        Read(m, "totalLevel", d.totalLevel);
    }
    std::vector<Stats::StatsData> stats;
    bool ok = ReadEntries(asset, "gameStats", stats, error, [](const json& e, Stats::StatsData& s) {
        Read(e, "Title", s.Title);
        Read(e, "description", s.description);
        Read(e, "max", s.max);
        Read(e, "current", s.current);
        int tt = static_cast<int>(s.textType), ty = 0;
        Read(e, "textType", tt);
        if (!Read(e, "type", ty) || ty < 0 || ty > 4 || tt < 0 || tt > 2) return false;
        s.textType = static_cast<Stats::TextType>(tt);
        s.type = static_cast<Stats::Type>(ty);
        s.current = std::min(s.current, s.max);
        return true;
    });
    if (!ok) return false;
    std::vector<Ach::ItemData> achievements;
    ok = ReadEntries(asset, "gameAchievements", achievements, error, [](const json& e, Ach::ItemData& a) {
        Read(e, "Title", a.Title);
        Read(e, "description", a.description);
        Read(e, "max", a.max);
        Read(e, "current", a.current);
        Read(e, "valueOfReward", a.valueOfReward);
        Read(e, "isCompleted", a.isCompleted);
        Read(e, "isRewadCollect", a.isRewadCollect);
        Read(e, "icon", a.iconName);
        int ty = 0;
        if (!Read(e, "type", ty) || ty < 0 || ty > 4) return false;
        a.type = static_cast<Ach::Type>(ty);
        return true;
    });
    if (!ok) return false;
    mainMenuDetails = d;
    authoredDetails_ = d;
    gameStats = std::move(stats);
    gameAchievements = std::move(achievements);
    dirty_ = false;
    return true;
}

// --- the save ---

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
    return {{"version", 1},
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
            {"gameStats", stats},
            {"gameAchievements", achievements}};
}

void MainMenuManager::ApplySave(const json& save) {
    if (!save.is_object()) {
        engine::Log::Error("Profile save is not an object; the authored profile is used");
        return;
    }
    auto& d = mainMenuDetails;
    const auto& a = authoredDetails_;
    if (auto it = save.find("mainMenuDetails"); it != save.end() && it->is_object()) {
        const json& m = *it;
        ReadPlainDetails(m, d);
        int g = static_cast<int>(a.graphicsSettings);
        if (Read(m, "graphicsSettings", g)) {
            if (ValidGraphics(g)) {
                d.graphicsSettings = static_cast<GraphicsSettings>(g);
            } else {
                engine::Log::Error("Profile save: graphics level " + std::to_string(g) +
                                   " is out of range; the authored level is used");
                d.graphicsSettings = a.graphicsSettings;
            }
        }
        auto readChecked = [&](const char* key, float& field, float authored, bool (*valid)(float)) {
            float v = authored;
            if (!Read(m, key, v)) return;
            if (valid(v)) {
                field = v;
            } else {
                engine::Log::Error(std::string("Profile save: ") + key +
                                   " is out of range; the authored value is used");
                field = authored;
            }
        };
        readChecked("soundsVolume", d.soundsVolume, a.soundsVolume, ValidVolume);
        readChecked("musicVolume", d.musicVolume, a.musicVolume, ValidVolume);
        readChecked("sensitivityValue", d.sensitivityValue, a.sensitivityValue, ValidSensitivity);
    }
    if (auto it = save.find("gameStats"); it != save.end() && it->is_array()) {
        for (std::size_t i = 0; i < it->size(); ++i) {
            const json& e = (*it)[i];
            int type = -1, current = 0;
            if (!e.is_object() || !Read(e, "type", type) || !Read(e, "current", current) ||
                i >= gameStats.size() || static_cast<int>(gameStats[i].type) != type) {
                engine::Log::Error("Profile save: statistic entry " + std::to_string(i) +
                                   " no longer matches the authored list and is dropped");
                continue;
            }
            gameStats[i].current = std::min(gameStats[i].max, current);
        }
    }
    if (auto it = save.find("gameAchievements"); it != save.end() && it->is_array()) {
        for (std::size_t i = 0; i < it->size(); ++i) {
            const json& e = (*it)[i];
            int type = -1, current = 0;
            if (!e.is_object() || !Read(e, "type", type) || !Read(e, "current", current) ||
                i >= gameAchievements.size() || static_cast<int>(gameAchievements[i].type) != type) {
                engine::Log::Error("Profile save: achievement entry " + std::to_string(i) +
                                   " no longer matches the authored list and is dropped");
                continue;
            }
            auto& entry = gameAchievements[i];
            entry.current = current;
            Read(e, "isCompleted", entry.isCompleted);
            Read(e, "isRewadCollect", entry.isRewadCollect);
        }
    }
    dirty_ = false;
}

void MainMenuManager::MarkChanged() {
    dirty_ = true;
}

void MainMenuManager::SaveNow() {
    engine::Saves::Put(kSaveName, ToSave().dump());
    dirty_ = false;
}

void MainMenuManager::LoadSaved() {
    auto text = engine::Saves::Get(kSaveName);
    if (!text) return;  // a new player: the authored values stand
    json save = json::parse(*text, nullptr, false);
    if (save.is_discarded() || !save.is_object()) {
        // Keep the unreadable save for inspection; never overwrite it.
        std::string aside = engine::Saves::KeepAside(kSaveName, *text);
        engine::Log::Error("The profile save could not be read; it was kept as '" + aside +
                           "' and play starts from the authored profile");
        return;
    }
    ApplySave(save);
}
