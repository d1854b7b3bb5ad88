/*
 * Runs a bomb's fuse from arming to blast or defusal. SetDetail notes the start time and starts
 * Countdown, which waits on IsEnd; that poll refreshes the display and the beep as well as telling
 * whether the wait is over. DefuseBomb only sets state, and Countdown picks it up on the next poll
 * and chooses between a mission report and Explode. ShowButton ties this bomb to shared HUD and
 * dialog events, so disabling and destroying the bomb both have to untie it.
 */
#include "mission/bomb/planted_bomb_behaviour.h"

#include <cmath>
#include <cstdio>

#include "core/dialog.h"
#include "core/game_controller.h"
#include "core/game_data.h"
#include "hud/gameplay_ui_controller.h"
#include "mission/mission_handler.h"
#include "platform/audio/audio_source.h"
#include "platform/physics/physics.h"
#include "platform/render/text_mesh3d.h"
#include "platform/runtime/log.h"
#include "platform/runtime/time.h"
#include "platform/ui/text.h"

namespace Korvane::Bomb {

namespace {

using GamePlay::GameplayUIController;

float Now() {
    return static_cast<float>(engine::Time::ScaledTime());
}

GameplayUIController* Hud() {
    auto* controller = GameController::Instance();
    return controller ? controller->uiController.Get() : nullptr;
}

Controller::GameData* LevelData() {
    auto* controller = GameController::Instance();
    return controller ? controller->gameData : nullptr;
}

void Report(Mission::MissionType type) {
    if (auto* handler = Mission::MissionHandler::Instance()) handler->UpdateMission(type);
}

}  // namespace

void PlantedBombBehaviour::OnEnable() {
    // Only enemy bombs arm themselves; the others wait for a call to SetDetail or PlantingMission.
    if (!IsEnemyBomb || isDefuse) return;
    SetDetail(kEnemyDigits, bombExplosionTime, engine::Vector3::Zero(), true);
    TakeLevelDefuseTime();
}

void PlantedBombBehaviour::OnDisable() {
    // Gone from under the player: as if the player walked away from it.
    if (buttonShown_) ShowButton(false);
    // ShowButton(false) does not touch the kit dialog's handlers, so they come off separately.
    RemoveDialogHandlers();
}

// The events are static and outlive the bomb, so a handler left behind would call into a destroyed
// object.
void PlantedBombBehaviour::OnDestroy() {
    GameplayUIController::OnBombDefused.Remove(this, &PlantedBombBehaviour::DefuseBomb);
    RemoveDialogHandlers();
}

void PlantedBombBehaviour::TakeLevelDefuseTime() {
    // Without level data the former defuseTime stays, which may still be 0; ShowButton then tries
    // again.
    if (auto* data = LevelData()) defuseTime = data->DefuseTime();
}

void PlantedBombBehaviour::SetDetail(const std::string& bombDigits, float blastTime,
                                     engine::Vector3 showPoint, bool _canvasTime) {
    // Tested before anything is written, so a defused bomb keeps its state and sends no second
    // plant report.
    if (isDefuse) {
        engine::Log::Info("PlantedBombBehaviour: " + gameObject.name + " is defused; it is not armed again");
        return;
    }
    canvasTime = _canvasTime;
    if (reminderText) reminderText->gameObject.SetActive(!canvasTime);
    if (showDigit) showDigit->text = bombDigits;
    // A zero vector means "stay where you are", which is how enemy and mission bombs are armed in
    // place.
    if (showPoint != engine::Vector3::Zero()) transform.SetPosition(showPoint);
    bombExplosionTime = blastTime;
    if (blastIndicator) blastIndicator->SetActive(true);
    subtractionTime = Now();
    isPlanted = true;
    if (audioSource) audioSource->mute = false;
    // Counts only while a plant mission runs: the handler drops reports of another type, such as
    // those sent when a defuse mission arms its bombs.
    Report(Mission::MissionType::BombPlant);
    // Checked after the report, because the last step of a plant mission switches its planting
    // spots off. Restarting through the handle keeps one countdown per bomb when OnEnable and
    // PlantingMission both arm it.
    if (gameObject.ActiveInHierarchy()) RestartCoroutine(countdown_, Countdown());
}

void PlantedBombBehaviour::PlantingMission(float explosionTime) {
    if (reminderText) reminderText->gameObject.SetActive(true);
    SetDetail(kMissionDigits, explosionTime, engine::Vector3::Zero(), true);
    TakeLevelDefuseTime();
}

engine::Routine PlantedBombBehaviour::Countdown() {
    co_await engine::Until([this] { return IsEnd(); });
    engine::Log::Info("Here as well");
    // The defused flag is tested before the blast, so if the fuse runs out in the same poll the
    // defusal wins.
    if (isDefuse) {
        Report(Mission::MissionType::BombDefuse);
    } else {
        engine::Log::Info("blast");
        Explode();
    }
    if (auto* hud = Hud()) hud->ShowTimerText(0);
}

// Polled by Countdown, with effects on each call. With a 15 s fuse armed at 100, a poll at 110
// gives currentTime 10 and reminderTime 5, so the fast beep is due and the wait goes on.
bool PlantedBombBehaviour::IsEnd() {
    float now = Now();
    currentTime = now - subtractionTime;
    reminderTime = bombExplosionTime - currentTime;
    if (canvasTime) {
        if (auto* hud = Hud()) hud->ShowTimerText(reminderTime);
    } else if (reminderText) {
        char digits[24];
        std::snprintf(digits, sizeof digits, "%02ld", std::lround(reminderTime));
        reminderText->text = std::string(digits) + " sec";
    }
    // tempTime is the earliest moment of the next beep. It starts at 0, so the first poll normally
    // beeps; a beep at 110 with the 3 s interval allows the next one after 113.
    if (now > tempTime) {
        tempTime = now + intervalTime;
        if (audioSource) audioSource->PlayOneShot(reminderTime < 6 ? fastBeepSound : beepSound);
    }
    return currentTime >= bombExplosionTime || isDefuse;
}

void PlantedBombBehaviour::Explode() {
    // Cleared first, so a defuse call that comes after the blast finds nothing planted and cannot
    // mark the bomb defused.
    isPlanted = false;
    if (blastEffect) engine::Instantiate(blastEffect, transform.Position(), engine::Quaternion::Identity());
    // The blast is seen and heard; what it does to those near it is not decided.
    for (std::size_t i = 0,
                     n = engine::Physics::OverlapSphere(transform.Position(), hitRadius, hitMask).size();
         i < n; ++i)
        engine::Log::Info("Apply Damage");
    // Switching the object off leads to OnDisable, which takes back a defuse button still on the
    // HUD.
    gameObject.SetActive(false);
}

void PlantedBombBehaviour::ShowButton(bool isActive) {
    if (isDefuse) return;
    auto* data = LevelData();
    hasDefuseKit = data && data->HasDefuseKit();
    // Bombs armed through SetDetail alone have not taken the level's defuse time yet, so it is
    // fetched on first need.
    if (defuseTime <= 0) {
        TakeLevelDefuseTime();
    }
    if (hasDefuseKit) {
        if (isActive)
            GameplayUIController::OnBombDefused.Add(this, &PlantedBombBehaviour::DefuseBomb);
        else
            GameplayUIController::OnBombDefused.Remove(this, &PlantedBombBehaviour::DefuseBomb);
        if (auto* hud = Hud()) hud->ShowDefuseBombButton(isActive, defuseTime);
        // Remembered so that OnDisable knows whether this bomb has a button to take back.
        buttonShown_ = isActive;
        return;
    }
    if (!isActive) {
        // A kit picked up while standing here never registered the bomb; only the button goes.
        if (buttonShown_)
            if (auto* hud = Hud()) hud->ShowDefuseBombButton(false, defuseTime);
        GameplayUIController::OnBombDefused.Remove(this, &PlantedBombBehaviour::DefuseBomb);
        buttonShown_ = false;
        return;
    }
    // The dialog's first label belongs to YesButton and its second to NoButton, so "OK" closes the
    // box and "Watch Video" arrives as the "no" answer.
    Controller::Dialog::NoButton.Add(this, &PlantedBombBehaviour::WatchVideo);
    Controller::Dialog::YesButton.Add(this, &PlantedBombBehaviour::YesButtonCall);
    dialogHandlers_ = true;
    if (auto* dialog = Controller::Dialog::Instance())
        dialog->Show("Don't have Defuse Kit", "OK", "Watch Video",
                     "You dont have Defuse Kit to Defuse the Bomb pick aur Watch Video to get DefuseKit",
                     nullptr, true);
}

void PlantedBombBehaviour::RemoveDialogHandlers() {
    // The flag lets both answers, OnDisable and OnDestroy call this in any order; only the first
    // call after a dialog does the removal.
    if (!dialogHandlers_) return;
    dialogHandlers_ = false;
    Controller::Dialog::NoButton.Remove(this, &PlantedBombBehaviour::WatchVideo);
    Controller::Dialog::YesButton.Remove(this, &PlantedBombBehaviour::YesButtonCall);
}

void PlantedBombBehaviour::YesButtonCall() {
    RemoveDialogHandlers();
    if (auto* dialog = Controller::Dialog::Instance())
        if (auto* popup = dialog->getActivePopup()) popup->SetActive(false);
}

void PlantedBombBehaviour::WatchVideo() {
    engine::Log::Info("Watch video");
    RemoveDialogHandlers();
    GameplayUIController::OnBombDefused.Remove(this, &PlantedBombBehaviour::DefuseBomb);
}

// Sends no report itself: isDefuse ends the wait in Countdown, which reports the defusal once. For
// a bomb no longer planted, only the handler is removed.
void PlantedBombBehaviour::DefuseBomb() {
    if (isPlanted) {
        isDefuse = true;
        if (audioSource) {
            audioSource->mute = true;
            audioSource->Pause();
        }
        isPlanted = false;
        if (blastIndicator) blastIndicator->SetActive(false);
    }
    GameplayUIController::OnBombDefused.Remove(this, &PlantedBombBehaviour::DefuseBomb);
}

}  // namespace Korvane::Bomb
