/*
 * Shows the running mission and enforces its time limit. StartMission fills the panel and starts
 * TimeCounter, which calls Timer each frame until the time is used up. TimeEnd then pauses the
 * level and asks for a decision: EndMission fails the level, while a completed video starts a new
 * countdown. timeOver_ is set while that decision is open and videoRequested_ while its video is
 * awaited; the callbacks test them to ignore late or foreign events. A mission completed meanwhile
 * closes the decision through UpdateMission.
 */
#include "mission/mission_ui_detail.h"

#include <cmath>
#include <cstdio>

#include "core/dialog.h"
#include "core/dialog_box.h"
#include "core/game_controller.h"
#include "hud/gameplay_ui_controller.h"
#include "mission/mission_handler.h"
#include "platform/runtime/log.h"
#include "platform/runtime/time.h"
#include "platform/runtime/trace.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "player/fps_player.h"
#include "services/ads_manager.h"

namespace Korvane::Mission {

namespace {

// Also the mark by which TimeOverShown recognises its own box, so the shown title and this text
// must stay the same.
constexpr const char* kTimeOverTitle = "Time Over";

float Now() {
    return static_cast<float>(engine::Time::ScaledTime());
}

}  // namespace

void MissionUIDetail::OnDestroy() {
    // The dialog's events are static and would otherwise keep handlers to a destroyed panel.
    ReleaseTimeOver();
}

void MissionUIDetail::StartMission(const MissionDetail& detail) {
    // Shown first, because StartTime refuses to count on a panel that is not active.
    gameObject.SetActive(true);
    if (detail.isIncremented) ShowCounter(detail.minNumber, detail.maxNumber);
    ShowTitle(detail.missionTitle);
    SetIcon(detail.iconSprite);
    StartTime(detail.missionTime);
    if (detail.targetObject) {
        targetTransform = detail.targetObject;
        auto* controller = GameController::Instance();
        if (controller && controller->fpsPlayer) playerTransform = &controller->fpsPlayer->transform;
        if (distanceText) isDistance = true;
    }
}

void MissionUIDetail::UpdateMission(const MissionDetail& detail) {
    // Done by the handler's own rule: a single step, or the counter at or past its maximum.
    if (detail.isIncremented && detail.minNumber < detail.maxNumber) {
        ShowCounter(detail.minNumber, detail.maxNumber);
        // A step without a target keeps the previous one, so the distance goes on being measured
        // to it.
        if (detail.targetObject) targetTransform = detail.targetObject;
        return;
    }
    if (timeOver_) {
        // Finished while the level waited on the time-out: that decision is moot now.
        ReleaseTimeOver();
        HideTimeOver();
        // A level that has ended keeps its pause; only the one belonging to the time-out is
        // lifted.
        if (auto* controller = GameController::Instance(); controller && !controller->LevelEnded())
            controller->IsPaused = false;
    }
    gameObject.SetActive(false);
    // A mission can be completed with time left, before TimeCounter resets the flag itself, and
    // StartTime does nothing while it is set.
    isMissionStart = false;
    if (auto* handler = MissionHandler::Instance()) {
        // Counted before the new wait starts, since _StartCounter compares this number with
        // maxCount.
        handler->completedCount += 1;
        handler->StartCounter();
    }
}

void MissionUIDetail::ShowTime(float timeSec) {
    timeSpan = engine::TimeSpan::FromSeconds(timeSec);
    if (timerText) timerText->text = GamePlay::GameplayUIController::FormatTime(timeSec);
    // A panel with isOneText is visible only while there is time left.
    if (isOneText) gameObject.SetActive(timeSec > 0);
}

void MissionUIDetail::ShowCounter(int currentNo, int maxNo) {
    if (auto* text = counterText.Get()) {
        text->gameObject.SetActive(true);
        text->text = std::to_string(currentNo) + " / " + std::to_string(maxNo);
    }
    // The same rule for the counter: 2 / 3 keeps such a panel visible, 3 / 3 hides it.
    if (isOneText) gameObject.SetActive(currentNo < maxNo);
}

void MissionUIDetail::ShowTitle(const std::string& title) {
    if (auto* text = titleText.Get()) {
        text->gameObject.SetActive(true);
        text->text = title;
    }
}

void MissionUIDetail::SetIcon(std::shared_ptr<engine::Sprite> iconSprite) {
    if (!iconSprite || !iconImage) return;
    iconImage->gameObject.SetActive(true);
    iconImage->sprite = std::move(iconSprite);
}

void MissionUIDetail::ShowDistance() {
    if (!isDistance) return;
    // A target or player that is gone leaves the last distance shown.
    engine::Transform* player = playerTransform.Get();
    engine::Transform* target = targetTransform.Get();
    // An object waiting for its destruction is treated as gone already.
    if (!player || !target || target->gameObject.IsDestroyPending()) return;
    _distance = engine::Vector3::Distance(player->Position(), target->Position());
    if (auto* text = distanceText.Get()) {
        char digits[24];
        // Rounded to whole units with at least two digits: 41.6 gives "42" and 7.2 gives "07".
        std::snprintf(digits, sizeof digits, "%02ld", std::lround(_distance));
        text->text = std::string(digits) + "  m";
    }
}

void MissionUIDetail::StartTime(float total) {
    // A running countdown is not replaced: a new total is ignored until the flag is cleared.
    if (isMissionStart) return;
    totalTime = total;
    if (!gameObject.ActiveInHierarchy()) {
        engine::Log::Error("MissionUIDetail: the panel is not shown; no countdown");
        return;
    }
    RestartCoroutine(counting_, TimeCounter());
}

engine::Routine MissionUIDetail::TimeCounter() {
    isMissionStart = true;
    // The start stamp below is taken only once scaled time has begun to run.
    co_await engine::Until([] { return engine::Time::ScaledTime() > 0; });
    timeDelay = Now();
    while (!Timer()) co_await engine::NextFrame();
    isMissionStart = false;
}

bool MissionUIDetail::Timer() {
    // Worked out from the start stamp rather than summed per frame, so no error builds up: a total
    // of 30 started at 100 leaves 18 at 112.
    currentTime = totalTime - (Now() - timeDelay);
    ShowTime(currentTime);
    ShowDistance();
    if (currentTime > 0) return false;
    auto* controller = GameController::Instance();
    // A level already over has no time-out; one waiting on another decision holds it back.
    if (controller && controller->LevelEnded()) return true;
    // Returning false keeps the polling alive, so the time-out opens on the first frame after the
    // other decision lets go of the pause.
    if (controller && controller->IsPaused) return false;
    TimeEnd();
    return true;
}

void MissionUIDetail::TimeEnd() {
    auto* controller = GameController::Instance();
    if (controller) controller->IsPaused = true;
    // Set before the handlers are registered, because EndMission and WatchVideo do nothing without
    // it.
    timeOver_ = true;
    videoRequested_ = false;
    if (auto* hud = controller ? controller->uiController.Get() : nullptr) {
        // Kept so that the handler is later removed from this same HUD, even if the controller has
        // another by then.
        timerHud_ = hud;
        hud->End.Add(this, &MissionUIDetail::TimeEnds);
        hud->StartTimer(kDecisionSeconds);
    } else {
        engine::Log::Error(
            "MissionUIDetail: no HUD for the time-out's timer; only its End button ends the level");
    }
    Controller::Dialog::NoButton.Add(this, &MissionUIDetail::EndMission);
    Controller::Dialog::YesButton.Add(this, &MissionUIDetail::WatchVideo);
    if (auto* dialog = Controller::Dialog::Instance())
        dialog->Show(kTimeOverTitle, "Wath Video", "End",
                     "Watch Video To Continue Mission ..Hints: Complete Mission task in time ", nullptr,
                     true);
}

bool MissionUIDetail::TimeOverShown() const {
    auto* dialog = Controller::Dialog::Instance();
    auto* box = dialog ? dialog->largePopUp.Get() : nullptr;
    return box && box->gameObject.ActiveInHierarchy() && box->headingText &&
           box->headingText->text == kTimeOverTitle;
}

void MissionUIDetail::HideTimeOver() {
    // The large box itself: a notice shown since may be the dialog's current box.
    if (!TimeOverShown()) return;
    // largePopUp needs no test of its own here, as TimeOverShown has just found it.
    if (auto* dialog = Controller::Dialog::Instance()) dialog->largePopUp->gameObject.SetActive(false);
}

// Undoes what TimeEnd and WatchVideo registered, whichever stage was reached. After WatchVideo
// timerHud_ is already empty, so the HUD part is skipped. Clearing both flags turns later
// callbacks into no-ops.
void MissionUIDetail::ReleaseTimeOver() {
    if (auto* hud = timerHud_.Get()) {
        hud->End.Remove(this, &MissionUIDetail::TimeEnds);
        hud->StopTimer();
    }
    timerHud_.Reset();
    Controller::Dialog::NoButton.Remove(this, &MissionUIDetail::EndMission);
    Controller::Dialog::YesButton.Remove(this, &MissionUIDetail::WatchVideo);
    if (auto* ads = AdsManager::Instance())
        ads->OnRewardedVideoCallBack.Remove(this, &MissionUIDetail::RewardedVideoFinesh);
    videoRequested_ = false;
    timeOver_ = false;
}

// Letting the decision timer run out counts as choosing End.
void MissionUIDetail::TimeEnds() {
    if (auto* hud = timerHud_.Get()) {
        hud->End.Remove(this, &MissionUIDetail::TimeEnds);
        hud->StopTimer();
    }
    HideTimeOver();
    EndMission();
}

void MissionUIDetail::EndMission() {
    // Ignores a "no" given to some other dialog, and a second call after the release below.
    if (!timeOver_) return;
    ReleaseTimeOver();
    auto* controller = GameController::Instance();
    // A level that ended in another way is not failed again.
    if (controller && controller->LevelEnded()) return;
    if (auto* handler = MissionHandler::Instance())
        engine::Trace::Emit("mission_failed", {{"mission", Korvane::Mission::Name(handler->CurrentType())}});
    if (controller) controller->OnGameFailed(LevelFailReason::MissionTime);
}

void MissionUIDetail::WatchVideo() {
    if (!timeOver_ || videoRequested_) return;
    auto* ads = AdsManager::Instance();
    // With no video ready, everything stays as it was: the timer runs on and End still works.
    if (!ads || !ads->HasRewardedVideo()) return;
    if (auto* hud = timerHud_.Get()) {
        // Stopped before the video starts, or the decision timer could fail the level while the
        // player watches.
        hud->StopTimer();
        hud->End.Remove(this, &MissionUIDetail::TimeEnds);
    }
    timerHud_.Reset();
    Controller::Dialog::NoButton.Remove(this, &MissionUIDetail::EndMission);
    Controller::Dialog::YesButton.Remove(this, &MissionUIDetail::WatchVideo);
    // Flag and handler are set before the video is requested, so a result delivered during the
    // call is accepted too.
    videoRequested_ = true;
    ads->OnRewardedVideoCallBack.Add(this, &MissionUIDetail::RewardedVideoFinesh);
    ads->ShowRewardedVideo(RewardType::InventoryItem, kContinueSeconds);
}

void MissionUIDetail::RewardedVideoFinesh(RewardVideoResults result, RewardType type, int value) {
    // Only the continue's own request counts; other videos of the same kind pass by.
    if (!videoRequested_ || type != RewardType::InventoryItem) return;
    if (auto* ads = AdsManager::Instance())
        ads->OnRewardedVideoCallBack.Remove(this, &MissionUIDetail::RewardedVideoFinesh);
    videoRequested_ = false;
    HideTimeOver();
    if (result != RewardVideoResults::Completed) {
        // No continue is coming: the mission is lost rather than the level left frozen.
        EndMission();
        return;
    }
    // The decision is closed before the level resumes. StartTime can begin anew because the old
    // countdown cleared isMissionStart when Timer returned true, and the callback's value becomes
    // the new total in seconds.
    timeOver_ = false;
    StartTime(static_cast<float>(value));
    if (auto* controller = GameController::Instance(); controller && !controller->LevelEnded())
        controller->IsPaused = false;
}

}  // namespace Korvane::Mission
