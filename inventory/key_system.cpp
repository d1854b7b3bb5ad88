/*
 * Works a door the player walks up to. With a key, ShowButton offers the HUD button, and a click
 * opens or closes the door, either at once or after turning the player's view; without one, a
 * dialog appears. DoorRoutine plays the hand or kick animation, waits, swings the leaf and then
 * records the new state. The turn and the swing share tempTime, so Rotate calls Open only once it
 * has finished.
 */
#include "inventory/key_system.h"

#include "core/dialog.h"
#include "core/game_controller.h"
#include "core/game_data.h"
#include "hud/gameplay_ui_controller.h"
#include "platform/runtime/log.h"
#include "platform/runtime/time.h"
#include "player/fps_player.h"
#include "player/input_control.h"

using Korvane::GameController;
using Korvane::Controller::Dialog;
using Korvane::GamePlay::GameplayUIController;

void KeySystem::Start() {
    // The leaf's angle at the start of the level is taken as the closed position.
    if (openRotationObj) startAngle = openRotationObj->transform.LocalEulerAngles();
    auto* controller = GameController::Instance();
    if (controller && controller->gameData) {
        openSprite = controller->gameData->DoorOpenIcon();
        closeSprite = controller->gameData->DoorCloseIcon();
    }
}

void KeySystem::OnDisable() {
    // Click and dialog events are static, so a door disabled while the player stands at it must
    // withdraw from them.
    GameplayUIController::onClick.Remove(this, &KeySystem::OnButtonClick);
    RemoveDialogHandlers();
}

void KeySystem::ShowButton(bool isActive) {
    // A kicked door does not close again, so an open one offers nothing. Leaving still passes, to
    // take the button away.
    if (openThroughKick && isOpen && isActive) return;
    auto* controller = GameController::Instance();
    // Asked on each contact, so a key found later counts the next time the player touches the
    // door.
    isKey = controller && controller->gameData && controller->gameData->HasKey();
    if (isKey) {
        if (isActive)
            GameplayUIController::onClick.Add(this, &KeySystem::OnButtonClick);
        else
            GameplayUIController::onClick.Remove(this, &KeySystem::OnButtonClick);
        if (auto* hud = controller->uiController.Get())
            hud->ShowButton(isOpen ? closeSprite : openSprite, isActive);
        return;
    }
    if (!isActive) return;
    auto* dialog = Dialog::Instance();
    if (!dialog) {
        engine::Log::Error("KeySystem: no dialog to say the door is locked");
        return;
    }
    // Here No is the video and Yes is plain OK, the reverse of the inventory's offer.
    Dialog::NoButton.Add(this, &KeySystem::WatchVideo);
    Dialog::YesButton.Add(this, &KeySystem::CloseNoKeyDialog);
    dialog->Show("Don't have Key", "OK", "Watch Video",
                 "You dont have key to unlock find Key aur Watch Video to Unlock", nullptr, true);
}

void KeySystem::RemoveDialogHandlers() {
    Dialog::NoButton.Remove(this, &KeySystem::WatchVideo);
    Dialog::YesButton.Remove(this, &KeySystem::CloseNoKeyDialog);
}

void KeySystem::CloseNoKeyDialog() {
    RemoveDialogHandlers();
    if (auto* dialog = Dialog::Instance())
        if (auto* box = dialog->getActivePopup()) box->SetActive(false);
}

void KeySystem::WatchVideo() {
    engine::Log::Info("Watch video");
    RemoveDialogHandlers();
}

void KeySystem::OnButtonClick() {
    if (isRotatePlayer)
        PlayerRotate();
    else
        Open();
    // One click per approach: the handler and button come back with the next ShowButton(true),
    // when the player touches the door again.
    GameplayUIController::onClick.Remove(this, &KeySystem::OnButtonClick);
    auto* controller = GameController::Instance();
    if (auto* hud = controller ? controller->uiController.Get() : nullptr) hud->ShowButton(nullptr, false);
}

void KeySystem::PlayerRotate() {
    auto* controller = GameController::Instance();
    auto* player = controller ? controller->fpsPlayer.Get() : nullptr;
    auto* view = player && player->mainCamTransform ? player->mainCamTransform.Get() : nullptr;
    if (!view || !playerPos) {
        engine::Log::Error("KeySystem: no view to turn; the door opens as it is");
        Open();
        return;
    }
    playerTrans = view;
    tempTime = 0;
    RestartCoroutine(rotate_, Rotate());
}

engine::Routine KeySystem::Rotate() {
    using engine::Quaternion;
    for (;;) {
        if (!playerTrans || !playerPos) co_return;
        tempTime += engine::Time::DeltaTime();
        Quaternion target = Quaternion::Euler(playerPos->LocalEulerAngles());
        // Turns from the current rotation, not the starting one, with a weight that grows with
        // time. At 0.5 s a frame covers half of the angle still left, so the turn speeds up
        // towards its end.
        Quaternion now = Quaternion::Slerp(playerTrans->LocalRotation(), target, tempTime);
        playerTrans->SetLocalRotation(now);
        // The turn counts as done within 0.01 degrees, which avoids waiting for an exact match of
        // floats.
        if (Quaternion::Angle(now, target) <= 0.01f) break;
        co_await engine::NextFrame();
    }
    Open();
}

void KeySystem::Open() {
    RestartCoroutine(door_, DoorRoutine());
}

engine::Routine KeySystem::DoorRoutine() {
    tempTime = 0;
    auto* controller = GameController::Instance();
    auto* input = controller ? controller->inputControl.Get() : nullptr;
    bool opening = !isOpen;
    if (openThroughKick) {
        if (input) input->OpenKickAnimation();
        co_await engine::Seconds(animationKickDelay);
        // A kick only opens, so a door that is open by the end of the wait is left alone.
        if (isOpen) co_return;
        opening = true;
    } else {
        if (input) input->OpenAnimation();
        co_await engine::Seconds(animationDelay);
        // Decided after the wait, so the state when the leaf starts to move is the one that
        // counts.
        opening = !isOpen;
    }
    if (!openRotationObj) {
        engine::Log::Error("KeySystem " + gameObject.name + ": the door has no leaf to swing");
        co_return;
    }
    using engine::Quaternion;
    Quaternion from = Quaternion::Euler(opening ? startAngle : openAngle);
    Quaternion to = Quaternion::Euler(opening ? openAngle : startAngle);
    float factor = 0;
    while (factor < 1) {
        co_await engine::NextFrame();
        tempTime += engine::Time::DeltaTime();
        // The animation delay adds nothing to tempTime, so the swing starts from 0. An openSpeed
        // of 2 takes 0.5 s.
        factor = engine::Mathf::Clamp01(tempTime * openSpeed);
        if (openRotationObj) openRotationObj->transform.SetLocalRotation(Quaternion::Slerp(from, to, factor));
    }
    // Set only when the swing is complete; until then ShowButton goes by the old state.
    isOpen = opening;
}
