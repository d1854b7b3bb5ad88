/*
 * Runs the choice a player gets at death: Show holds the level, then Open subscribes the player's
 * handlers to the HUD timer and the dialog's two buttons. A completed video leads to Revive, any
 * other result of it to Open again, and End or the timer to the player's Die. Each of these ways
 * out drops the subscriptions through Close. The player's isDialog flag stays set from Show until
 * Revive or EndMission clears it, so a second Show in between does nothing.
 */
#include "player/death_dialog.h"

#include "core/dialog.h"
#include "core/game_controller.h"
#include "hud/gameplay_ui_controller.h"
#include "platform/fpskit/walker.h"
#include "platform/runtime/log.h"
#include "platform/runtime/trace.h"
#include "player/fps_player.h"
#include "player/input_control.h"
#include "services/ads_manager.h"

namespace Korvane::Player {

void DeathDialog::Show() {
    FPSPlayer& p = player_;
    if (p.isDialog || p.LevelOver()) return;
    p.isDialog = true;
    if (auto* controller = GameController::Instance()) controller->IsPaused = true;
    if (p.InputComponent) p.InputComponent->PlayerDie(true);
    if (p.FPSWalkerComponent) p.FPSWalkerComponent->inputX = p.FPSWalkerComponent->inputY = 0;
    engine::Trace::Emit("death_dialog");
    Open();
}

void DeathDialog::Open() {
    FPSPlayer& p = player_;
    if (auto* hud = p.Hud()) {
        // Remembered so that Close detaches from this very HUD, whatever Hud() gives by then.
        timerHud_ = hud;
        hud->End.Add(&p, &FPSPlayer::TimeEnds);
        hud->StartTimer(kSeconds);
    } else {
        engine::Log::Error(
            "FPSPlayer: no HUD for the death dialog's timer; only its End button ends the level");
    }
    Controller::Dialog::NoButton.Add(&p, &FPSPlayer::EndMission);
    Controller::Dialog::YesButton.Add(&p, &FPSPlayer::WatchVideo);
    if (auto* dialog = Controller::Dialog::Instance())
        dialog->Show(
            "Player Died", "Wath Video", "End",
            "Player Health is End ..Watch Video To Fill Health and Continue this Mission... Hits: Pick "
            "Health and Use before die..!",
            nullptr, true);
    else
        engine::Log::Error("FPSPlayer: no dialog to show \"Player Died\"");
}

void DeathDialog::Close() {
    FPSPlayer& p = player_;
    if (auto* hud = timerHud_.Get()) {
        hud->End.Remove(&p, &FPSPlayer::TimeEnds);
        hud->StopTimer();
    }
    timerHud_.Reset();
    Controller::Dialog::NoButton.Remove(&p, &FPSPlayer::EndMission);
    Controller::Dialog::YesButton.Remove(&p, &FPSPlayer::WatchVideo);
}

void DeathDialog::Release() {
    Close();
    if (auto* ads = AdsManager::Instance())
        ads->OnRewardedVideoCallBack.Remove(&player_, &FPSPlayer::RewardedVideoFinesh);
}

void DeathDialog::TimeEnds() {
    if (auto* hud = timerHud_.Get()) hud->End.Remove(&player_, &FPSPlayer::TimeEnds);
    player_.HideActivePopup();
    EndMission();
}

void DeathDialog::EndMission() {
    FPSPlayer& p = player_;
    // Comes before the level test, so the subscriptions are dropped even when the level has
    // already ended.
    Release();
    reviveRequested_ = false;
    if (p.LevelOver()) return;
    p.Die();
    p.isDialog = false;
    // A fatal hit leaves the old health in place while the dialog is up; it becomes zero here.
    p.hitPoints = 0;
}

void DeathDialog::WatchVideo() {
    FPSPlayer& p = player_;
    if (p.LevelOver()) {
        Close();
        return;
    }
    auto* ads = AdsManager::Instance();
    // With no video ready the dialog stays open, its buttons and timer still attached.
    if (!ads || !ads->HasRewardedVideo()) return;
    // Let go of the dialog first: a result reported at once may open it again.
    Close();
    // Set before the video is shown, because VideoFinished ignores a result that comes while this
    // is false.
    reviveRequested_ = true;
    ads->OnRewardedVideoCallBack.Add(&p, &FPSPlayer::RewardedVideoFinesh);
    ads->ShowRewardedVideo(RewardType::InventoryItem, kReviveHealth);
}

void DeathDialog::VideoFinished(RewardVideoResults result, RewardType type) {
    FPSPlayer& p = player_;
    if (auto* ads = AdsManager::Instance())
        ads->OnRewardedVideoCallBack.Remove(&p, &FPSPlayer::RewardedVideoFinesh);
    // Only the revive's own request counts: other videos of the same kind pass by.
    if (!reviveRequested_) return;
    reviveRequested_ = false;
    if (p.LevelOver() || !p.isDialog) return;
    if (result == RewardVideoResults::Completed && type == RewardType::InventoryItem) {
        Revive();
        return;
    }
    // No revive is coming: the dialog comes back with its End button and its timer.
    Open();
}

void DeathDialog::Revive() {
    FPSPlayer& p = player_;
    p.HideActivePopup();
    // Otherwise the flight could switch the action camera on after the revive.
    p.StopCoroutine(p.flight_);
    if (p.actionCamera) p.actionCamera->SetActive(false);
    // Adds to the health left before the fatal hit, capped at the maximum: 30 left with a maximum
    // of 100 gives 100, not 230.
    p.UpdateHealth(static_cast<float>(kReviveHealth));
    if (p.InputComponent) p.InputComponent->PlayerDie(false);
    p.isEnemyZoom = false;
    p.isDialog = false;
    if (auto* controller = GameController::Instance()) controller->IsPaused = false;
    // Start stored the level's starting place in targetTransform.
    p.transform.SetPositionAndRotation(p.targetTransform.Position(), p.targetTransform.Rotation());
    engine::Trace::Emit("revived");
}

}  // namespace Korvane::Player
