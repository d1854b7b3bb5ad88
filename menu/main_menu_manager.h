#pragma once
// The player profile: totals, settings, statistics and achievements, one shared object for
// the menu and the level. It is seeded from the authored profile asset and kept in the save
// database, so it survives a restart.

#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "menu/item_data.h"
#include "menu/stats_data.h"

namespace engine {
class Sprite;
}

enum class GraphicsSettings : int { Low = 0, Medium = 1, High = 2 };

struct MainMenuDetails {
    int totalCash = 0;
    int totalCoins = 0;
    int totalXP = 0;
    int totalSpins = 0;
    GraphicsSettings graphicsSettings = GraphicsSettings::Medium;
    float soundsVolume = 1;
    float sensitivityValue = 1;
    float musicVolume = 1;
    bool isSoundsON = true;  // true pauses the audio listener
    bool isMusicON = true;
    std::string soundOnIconName, soundOffIconName;
    std::shared_ptr<engine::Sprite> SoundOnIcon;
    std::shared_ptr<engine::Sprite> SoundOffIcon;
    int totalMissions = 1;
    int totalLevel = 10;
    int selectedLevel = 1;
    int selectedMission = 1;
    int unlockedLevels = 1;
};

class MainMenuManager {
public:
    MainMenuDetails mainMenuDetails;
    std::vector<Korvane::Statistics::StatsData> gameStats;
    std::vector<Korvane::Achievements::ItemData> gameAchievements;

    int GetTotalCashCount() const { return mainMenuDetails.totalCash; }
    void addCash(int quantity);
    void consumeCash(int quantity);
    int GetTotalCoinsCount() const { return mainMenuDetails.totalCoins; }
    void addCoins(int quantity);
    void consumeCoins(int quantity);
    int GetTotalXPCount() const { return mainMenuDetails.totalXP; }
    void addXP(int quantity);
    int GetTotalSpins() const { return mainMenuDetails.totalSpins; }
    void addSpins(int quantity);
    void consumeSpin();

    GraphicsSettings GetGraphicsSettingsLevel() const { return mainMenuDetails.graphicsSettings; }
    void SetGraphicsSettingsLevel(GraphicsSettings level);

    int UnlockedLevel() const { return mainMenuDetails.unlockedLevels; }
    void SetUnlockedLevel(int v);
    int SelectedLevel() const { return mainMenuDetails.selectedLevel; }
    void SetSelectedLevel(int v);
    int SelectedMission() const { return mainMenuDetails.selectedMission; }
    void SetSelectedMission(int v);
    float SensitivityValue() const { return mainMenuDetails.sensitivityValue; }
    void SetSensitivityValue(float v);
    float SoundVolume() const { return mainMenuDetails.soundsVolume; }
    void SetSoundVolume(float v);
    float MusicVolume() const { return mainMenuDetails.musicVolume; }
    void SetMusicVolume(float v);
    bool IsSoundOn() const { return mainMenuDetails.isSoundsON; }
    void SetIsSoundOn(bool v);
    bool IsMusicOn() const { return mainMenuDetails.isMusicON; }
    void SetIsMusicOn(bool v);
    std::shared_ptr<engine::Sprite> getSoundIcon(bool isOn) const;

    // One-time rewards (the welcome gift, later the daily rewards) already credited. They are
    // kept in the save beside the totals they add to, so one commit holds both: an interrupted
    // claim leaves neither, and a lost settings file cannot pay a reward twice.
    std::vector<std::string> claimedRewards;
    // False for a save written before claims were saved: the settings' flag of that name decides.
    bool claimsSaved = true;
    bool HasClaimed(const std::string& flag) const;
    // Credits the cash and marks the reward taken in one save commit, then mirrors the flag into
    // the settings; false (and nothing credited) when it was taken already.
    bool ClaimCash(const std::string& flag, int cash);

    void UpdateStatistics(Korvane::Statistics::Type dataType, int addValue);
    void UpdateAchievements(Korvane::Achievements::Type dataType, int addValue);

    // --- keeping it ---

    // Replaces the profile with authored values (read from the profile asset in content/).
    void SetAuthored(const MainMenuDetails& details, std::vector<Korvane::Statistics::StatsData> stats,
                     std::vector<Korvane::Achievements::ItemData> achievements);
    const MainMenuDetails& AuthoredDetails() const { return authoredDetails_; }
    // The saved part: totals, settings, statistics and achievements progress.
    nlohmann::json ToSave() const;

    // Called after any change; a change reaches the save database by the end of the frame.
    void MarkChanged();
    bool Dirty() const { return dirty_; }
    // Writes to the save database now (the welcome gift does so in the same step).
    void SaveNow();
    // The profile now matches what the save database holds.
    void MarkSaved() { dirty_ = false; }
    // The save database document this profile lives in.
    static constexpr const char* kSaveName = "profile";

private:
    nlohmann::json ClaimedForSave() const;
    template <class T>
    void Set(T& field, T value) {
        field = value;
        MarkChanged();
    }
    void ChangeTotal(int& total, const char* field, std::int64_t delta);
    void SetTotal(int& total, const char* field, std::int64_t value);
    bool dirty_ = false;
    MainMenuDetails authoredDetails_;
};
