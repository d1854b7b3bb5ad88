#include "player/input_control.h"

#include <cmath>

#include "core/game_controller.h"
#include "core/sound_controller.h"
#include "hud/gameplay_ui_controller.h"
#include "platform/animation/animator.h"
#include "platform/audio/audio_source.h"
#include "platform/joystick/vjoy.h"
#include "platform/runtime/log.h"

namespace Korvane::Player {

void InputControl::Start() {
    // FPSPlayerComponent is found here once the player's vitals exist.
    Invoke("SetVolume", &InputControl::SetVolume, 2.0f);
}

void InputControl::Update() {
    // The joystick part only: the player's restart check (which clears fireHold instead) and
    // the walker's sprint flag come with the player's vitals and the kit's walker.
    if (sprintHold) {
        moveX = 0;
        moveY = 1;
    } else {
        moveX = engine::VJoy::GetAxis("Horizontal");
        moveY = engine::VJoy::GetAxis("Vertical");
    }
}

GamePlay::GameplayUIController* InputControl::Hud() {
    if (!uiController)
        if (auto* controller = GameController::Instance()) uiController = controller->uiController;
    return uiController.Get();
}

// --- buttons ---

void InputControl::Fire(bool isTrue) {
    fireHold = isTrue;
}

void InputControl::Crouch(bool isTrue) {
    crouchHold = isTrue;
    if (sprintHold) Sprint();
}

void InputControl::Prone(bool isProne) {
    proneHold = isProne;
    if (sprintHold) Sprint();
}

void InputControl::Jump(bool isJump) {
    jumpPress = isJump;
}
void InputControl::SelectGrenade(bool isHold) {
    grenadeHold = isHold;
}
void InputControl::SelectNextWeapon(bool isTrue) {
    selectNextPress = isTrue;
}
void InputControl::SelectPreviousWeapon(bool isTrue) {
    selectPrevPress = isTrue;
}
void InputControl::ZoomWeapon() {
    zoomHold = !zoomHold;
}

void InputControl::Sprint() {
    sprintHold = !sprintHold;
    if (sprintHold) zoomHold = false;
    if (auto* hud = Hud()) hud->SprintIcon(sprintHold);
}

void InputControl::RelodWeapon() {
    RestartCoroutine(reloading_, ReloadPulse());
}

engine::Routine InputControl::ReloadPulse() {
    reloadPress = true;
    co_await engine::Seconds(1);
    reloadPress = false;
}

void InputControl::ChangeGameType() {
    // The same switch as the level controller's: gameType and the camera's third-person flag.
    if (auto* controller = GameController::Instance())
        controller->ChangePlayerState();
    else
        engine::Log::Error("InputControl: no level controller; the camera mode stays");
}

float InputControl::getThristValue() {
    thirstValue = sprintHold ? moveY * 2 : moveY;
    return std::fabs(thirstValue);
}

// --- alerts and the body ---

void InputControl::OnHungerAlert(bool isAlert) {
    // The forced crouch that follows, decided by the body's pose, comes with the body.
    if (!isAlert) return;
    sprintHold = false;
    if (auto* hud = Hud()) hud->SprintIcon(false);
    moveX = moveY = 0;
}

void InputControl::OnThirstAlert(bool isAlert) {
    OnHungerAlert(isAlert);
}

engine::Routine InputControl::ForceCrouch(bool isCrouch) {
    // The 0.2 s crouch press comes with the body's pose test that decides it.
    (void)isCrouch;
    co_return;
}

bool InputControl::IsCrouch() const {
    return animator && animator->GetInteger("MoveState") == 2;
}

// The action animations come with the kit's player body, whose animator they drive.
void InputControl::PlayerDie(bool isTrue) {
    (void)isTrue;
}
void InputControl::PickAnimation() {}
void InputControl::DrinkAnimation() {}
void InputControl::OpenAnimation() {}
void InputControl::OpenKickAnimation() {}
void InputControl::VictoryAnimation() {}

void InputControl::SetHeadBobbing(bool isTrue) {
    // Reaches the camera handler's bobbing flag once the camera handler exists.
    (void)isTrue;
}

void InputControl::SetVolume() {
    auto* sound = Controller::SoundController::Instance();
    if (!sound) return;
    for (auto* source : GetComponents<engine::AudioSource>()) source->volume = sound->soundVolume;
}

// --- the cover path ---

void InputControl::NextDestination() {
    engine::Log::Info("InputControl: this level has no cover path");
}
void InputControl::LeftDestination() {
    engine::Log::Info("InputControl: this level has no cover path");
}
void InputControl::RightDestination() {
    engine::Log::Info("InputControl: this level has no cover path");
}

}  // namespace Korvane::Player
