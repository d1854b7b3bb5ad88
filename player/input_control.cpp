#include "player/input_control.h"

#include <cmath>

#include "core/game_controller.h"
#include "core/sound_controller.h"
#include "hud/gameplay_ui_controller.h"
#include "platform/animation/animator.h"
#include "platform/audio/audio_source.h"
#include "platform/fpskit/player_body.h"
#include "platform/fpskit/walker.h"
#include "platform/joystick/vjoy.h"
#include "platform/runtime/log.h"
#include "player/fps_player.h"

namespace Korvane::Player {

namespace {

// The body animator's layer of the cover path's poses.
constexpr int kCoverLayer = 3;

void Play(engine::Animator* body, const std::string& state) {
    if (!body) {
        engine::Log::Error("InputControl: no body animator for \"" + state + "\"");
        return;
    }
    body->CrossFadeInFixedTime(state, 0.1f);
}

}  // namespace

void InputControl::Start() {
    FPSPlayerComponent = GetComponent<FPSPlayer>();
    walker_ = GetComponent<engine::fps::Walker>();
    Invoke("SetVolume", &InputControl::SetVolume, 2.0f);
}

void InputControl::Update() {
    FPSPlayer* player = FPSPlayerComponent.Get();
    if (!player || player->restarting) {
        fireHold = false;
        return;
    }
    if (sprintHold) {
        // The run is an automatic forward run, asked of the walker each frame.
        moveX = 0;
        moveY = 1;
        if (walker_) walker_->sprintActive = true;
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

void InputControl::StopSprint() {
    sprintHold = false;
    if (auto* hud = Hud()) hud->SprintIcon(false);
}

void InputControl::OnHungerAlert(bool isAlert) {
    if (isAlert) {
        StopSprint();
        moveX = moveY = 0;
    }
    // On alert a standing player crouches; at its end a crouched one stands up.
    if (isAlert != IsCrouch()) RestartCoroutine(crouching_, ForceCrouch(true));
}

void InputControl::OnThirstAlert(bool isAlert) {
    OnHungerAlert(isAlert);
}

engine::Routine InputControl::ForceCrouch(bool isCrouch) {
    crouchHold = isCrouch;
    if (sprintHold) Sprint();
    co_await engine::Seconds(0.2f);
    crouchHold = !isCrouch;
    if (sprintHold) Sprint();
}

engine::Animator* InputControl::BodyAnimator() {
    if (!animator)
        if (auto* controller = GameController::Instance(); controller && controller->playerCharacter)
            animator = controller->playerCharacter->animator;
    if (!animator)
        if (auto* body = GetComponentInChildren<engine::fps::PlayerBody>(true)) animator = body->animator;
    return animator.Get();
}

bool InputControl::IsCrouch() {
    auto* body = BodyAnimator();
    return body && body->GetInteger("MoveState") == engine::fps::Walker::kStateCrouch;
}

void InputControl::PlayerDie(bool isTrue) {
    auto* body = BodyAnimator();
    if (!body) {
        engine::Log::Error("InputControl: no body animator for the death pose");
        return;
    }
    body->SetBool("KS", isTrue);
    if (isTrue) body->CrossFadeInFixedTime(animationName.playerDie, 0.1f);
}

void InputControl::PickAnimation() {
    Play(BodyAnimator(), animationName.pickUp);
}
void InputControl::DrinkAnimation() {
    Play(BodyAnimator(), animationName.drinkWater);
}
void InputControl::OpenAnimation() {
    Play(BodyAnimator(), animationName.openDoor);
}
void InputControl::OpenKickAnimation() {
    Play(BodyAnimator(), animationName.kickDoor);
}

void InputControl::VictoryAnimation() {
    auto* body = BodyAnimator();
    if (!body) {
        engine::Log::Error("InputControl: no body animator for the victory");
        return;
    }
    body->SetLayerWeight(kCoverLayer, 1);
    body->SetBool("Run", false);
    body->SetBool("Cover", false);
    body->SetTrigger("Victory");
}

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
    engine::Log::Once(engine::LogLevel::Info,
                      "InputControl: the cover path is not built yet; this level has none");
}
void InputControl::LeftDestination() {
    engine::Log::Once(engine::LogLevel::Info,
                      "InputControl: the cover path is not built yet; this level has none");
}
void InputControl::RightDestination() {
    engine::Log::Once(engine::LogLevel::Info,
                      "InputControl: the cover path is not built yet; this level has none");
}

}  // namespace Korvane::Player
