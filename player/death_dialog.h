#pragma once
// The player's death dialog and its revive: ten seconds on the HUD's timer to choose between a
// rewarded video, which revives the player where the level began, and the End button; the timer
// running out ends the level as End does. FPSPlayer owns one and passes its operations here.

#include "platform/runtime/game_object.h"

enum class RewardVideoResults : int;
enum class RewardType : int;

namespace Korvane::GamePlay {
class GameplayUIController;
}

namespace Korvane::Player {

class FPSPlayer;

class DeathDialog {
public:
    static constexpr float kSeconds = 10;
    static constexpr int kReviveHealth = 200;

    explicit DeathDialog(FPSPlayer& player) : player_(player) {}
    DeathDialog(const DeathDialog&) = delete;
    DeathDialog& operator=(const DeathDialog&) = delete;

    // Holds the player and opens the dialog, once, unless the level is over.
    void Show();
    void TimeEnds();
    void EndMission();
    void WatchVideo();
    void VideoFinished(RewardVideoResults result, RewardType type);
    // Lets go of the HUD's timer, the dialog's buttons and a pending video.
    void Release();

private:
    void Open();
    void Close();
    void Revive();

    FPSPlayer& player_;
    engine::Ref<GamePlay::GameplayUIController> timerHud_;  // whose End carries TimeEnds
    bool reviveRequested_ = false;                          // the revive's rewarded video is pending
};

}  // namespace Korvane::Player
