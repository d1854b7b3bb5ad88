/*
 * Runs the cycle of missions. StartCounter brings the waves back and starts the wait;
 * _StartCounter then picks a mission and opens the offer, which ends in StartMission or
 * WithdrawOffer, and the latter goes back to the wait. While a mission runs, UpdateMission passes
 * matching reports to it and on to the panel, which calls StartCounter again at completion.
 * isCounterStart, offering_ and hasMission mark the waiting, offered and running stages, while
 * currentMission points into the lists gathered in Awake.
 */
#include "mission/mission_handler.h"

#include "ai/waves_handler.h"
#include "core/dialog.h"
#include "core/dialog_box.h"
#include "core/game_controller.h"
#include "core/game_data.h"
#include "mission/mission_ui_detail.h"
#include "platform/runtime/log.h"
#include "platform/runtime/scene.h"
#include "platform/runtime/trace.h"
#include "platform/ui/text.h"
#include "player/fps_player.h"

namespace Korvane::Mission {

engine::Ref<MissionHandler> MissionHandler::_instance;

MissionHandler* MissionHandler::Instance() {
    return engine::CachedInstance(_instance);
}

void MissionHandler::Awake() {
    if (auto* controller = GameController::Instance()) controller->missionHandler = this;
    totalMission.clear();
    auto take = [this](auto& list) {
        using Kind = typename std::decay_t<decltype(list)>::value_type;
        for (auto& mission : list) {
            // Name and type come from the list's class, so values set on the entries themselves
            // are overwritten.
            mission.name = Kind::kName;
            mission.type = Kind::kType;
            // The address of the list element itself is kept: adding to or removing from a list
            // afterwards could leave it dangling.
            totalMission.push_back(&mission);
        }
    };
    take(PlantingMission);
    take(DefusingMission);
    take(sniperMissions);
    take(rescueMission);
    maxCount = static_cast<int>(totalMission.size());
    completedCount = 0;
    _instance = this;
}

void MissionHandler::Start() {
    myPlayer = PlayerTransform();
}

void MissionHandler::OnDestroy() {
    RemoveOfferHandlers();
}

engine::Transform* MissionHandler::PlayerTransform() {
    auto* controller = GameController::Instance();
    // The controller's present player comes first; the remembered one serves only when there is
    // none.
    if (controller && controller->fpsPlayer) return &controller->fpsPlayer->transform;
    return myPlayer.Get();
}

void MissionHandler::StartCounter() {
    auto* controller = GameController::Instance();
    if (controller && controller->wavesHandler) {
        controller->wavesHandler->gameObject.SetActive(true);
        DefaultPickUps(false);
    }
    // Cleared at once, so reports that arrive during the wait are not credited to the mission just
    // finished.
    hasMission = false;
    // A call during a running wait still restores the waves but does not start the wait over.
    if (!isCounterStart) {
        isCounterStart = true;
        RestartCoroutine(counter_, _StartCounter());
    }
}

bool MissionHandler::DecisionOpen() {
    auto* dialog = Controller::Dialog::Instance();
    auto* box = dialog ? dialog->largePopUp.Get() : nullptr;
    return box && box->gameObject.ActiveInHierarchy();
}

// The large box is shared, so being open is not enough: its heading must still be the offer's
// title.
bool MissionHandler::OfferShown() const {
    auto* dialog = Controller::Dialog::Instance();
    auto* box = dialog ? dialog->largePopUp.Get() : nullptr;
    return box && box->gameObject.ActiveInHierarchy() && box->headingText &&
           box->headingText->text == offerTitle_;
}

engine::Routine MissionHandler::_StartCounter() {
    auto held = [] {
        auto* controller = GameController::Instance();
        return controller && (controller->IsPaused || controller->LevelEnded());
    };
    // A pause or ended level must clear before the delay starts, and the wait further down checks
    // again, since either may have come up meanwhile.
    co_await engine::Until([held] { return !held(); });
    co_await engine::Seconds(nextMissionTime);
    // An offer never opens over another decision, nor while the level waits on one.
    co_await engine::Until([held] { return !held() && !DecisionOpen(); });

    currentMission = getRandomMission();
    if (!currentMission && completedCount < maxCount) {
        // Missions are left but none lies beyond the minimum distance, so the limit is dropped,
        // and it stays dropped. With open missions at 40 and 90 and a limit of 120, the first pick
        // finds none and the second offers the one at 40.
        minMissionDist = 0;
        currentMission = getRandomMission();
    }
    if (currentMission) {
        Controller::Dialog::YesButton.Add(this, &MissionHandler::StartMission);
        Controller::Dialog::NoButton.Add(this, &MissionHandler::NoButtonClick);
        // OfferShown compares the box's heading with this text, so it must be the same string that
        // is passed to Show.
        offerTitle_ = "Mission :" + currentMission->name;
        offering_ = true;
        if (auto* dialog = Controller::Dialog::Instance())
            dialog->Show(offerTitle_, "Start", "No", "Check Your Mission In Map and Complete in Time",
                         nullptr, true);
        engine::Trace::Emit("mission_offered", {{"mission", Korvane::Mission::Name(currentMission->type)}});
        RestartCoroutine(offerWatch_, WatchOffer());
    } else {
        engine::Log::Info("Random Mission is Empty");
    }
    // Released only after the offer is made, so until then StartCounter cannot begin a second
    // wait.
    isCounterStart = false;
}

// Catches an offer box that was closed or replaced without an answer; otherwise the handlers would
// stay registered and no further mission would come. An answer clears offering_ and ends the loop.
engine::Routine MissionHandler::WatchOffer() {
    co_await engine::NextFrame();
    while (offering_) {
        if (!OfferShown()) {
            WithdrawOffer();
            co_return;
        }
        co_await engine::NextFrame();
    }
}

// Picks by distance, not by chance: the nearest open mission farther than minMissionDist and
// nearer than 5000. At 80, 150 and 300 with a limit of 120, the one at 150 is chosen.
Mission* MissionHandler::getRandomMission() {
    engine::Transform* player = PlayerTransform();
    if (!player) {
        engine::Log::Warning("MissionHandler: no player to measure the missions from");
        return nullptr;
    }
    myPlayer = player;
    float best = 5000;
    Mission* chosen = nullptr;
    for (Mission* mission : totalMission) {
        if (mission->isMissionCompleted) continue;
        // A mission whose target is gone cannot be measured; the others still can.
        engine::Transform* target = mission->getTarget();
        if (!target) continue;
        float d = engine::Vector3::Distance(target->Position(), player->Position());
        // Both comparisons are strict, so of two equally distant missions the one earlier in
        // totalMission wins.
        if (d < best && d > minMissionDist) {
            chosen = mission;
            best = d;
        }
    }
    return chosen;
}

void MissionHandler::RemoveOfferHandlers() {
    Controller::Dialog::NoButton.Remove(this, &MissionHandler::NoButtonClick);
    Controller::Dialog::YesButton.Remove(this, &MissionHandler::StartMission);
}

void MissionHandler::StartMission() {
    if (!offering_ || !currentMission) return;
    // A button of some other box that took the offer's place is not an answer to it.
    if (!OfferShown()) {
        WithdrawOffer();
        return;
    }
    // Cleared before the box is closed below, or WatchOffer would take the closing for a lost
    // offer and withdraw it.
    offering_ = false;
    auto* controller = GameController::Instance();
    if (controller && controller->wavesHandler) {
        controller->wavesHandler->gameObject.SetActive(false);
        DefaultPickUps(true);
    }
    hasMission = true;
    // Set up before the detail is filled, because it resets currentValue, which both the step
    // count and the target are read from.
    currentMission->SetMission();
    engine::Trace::Emit("mission_started", {{"mission", Korvane::Mission::Name(currentMission->type)}});

    MissionDetail detail;
    detail.missionTime = currentMission->missionTime;
    detail.missionTitle = Korvane::Mission::Name(currentMission->type);
    if (controller && controller->gameData)
        detail.iconSprite = controller->gameData->getMissionIcon(static_cast<int>(currentMission->type));
    detail.isIncremented = currentMission->isIncremented;
    detail.maxNumber = currentMission->maxValue;
    detail.minNumber = currentMission->currentValue;
    detail.targetObject = currentMission->getTarget();
    if (auto* panel = missionDetail.Get())
        panel->StartMission(detail);
    else
        engine::Log::Error("MissionHandler: no mission panel; the mission runs without a time limit");

    if (auto* dialog = Controller::Dialog::Instance())
        if (auto* popup = dialog->getActivePopup()) popup->SetActive(false);
    RemoveOfferHandlers();
}

void MissionHandler::NoButtonClick() {
    if (!offering_) return;
    WithdrawOffer();
}

// The mission stays open and may be offered again after another full wait.
void MissionHandler::WithdrawOffer() {
    offering_ = false;
    RemoveOfferHandlers();
    StartCounter();
}

void MissionHandler::UpdateMission(MissionType type) {
    // Reports come from the whole level, mission or not; only those of the running mission's type
    // count as a step.
    if (!hasMission || !currentMission || type != currentMission->type) return;
    currentMission->UpadteMission();

    // Read after the step, so after one of three the panel gets 1 and 3 and the second entry as
    // target. Time, title and icon are left at their defaults, as the panel's update does not read
    // them.
    MissionDetail detail;
    detail.isIncremented = currentMission->isIncremented;
    detail.maxNumber = currentMission->maxValue;
    detail.minNumber = currentMission->currentValue;
    detail.targetObject = currentMission->getTarget();
    // Either the panel or the branch below counts the completion, never both; a second count would
    // make completedCount reach maxCount too early.
    if (auto* panel = missionDetail.Get()) {
        panel->UpdateMission(detail);
    } else if (currentMission->isMissionCompleted) {
        // Without a panel the handler counts the completion itself, so offers go on.
        completedCount += 1;
        StartCounter();
    }
}

void MissionHandler::DefaultPickUps(bool isTrue) {
    if (auto* pickups = defaultPickups.Get()) pickups->SetActive(isTrue);
}

}  // namespace Korvane::Mission
