/*
 * Turns buttons and the joystick into flags and axes for other player code to read, plays one-off
 * body animations, and moves the player along a path of cover points. The path is a state machine:
 * StartPath, NextDestination and the side moves set playerState and then restart CoverRoutine,
 * which handles one state per pass and ends once the player is in cover. nextPath turns requests
 * away while a requested move is under way. During a move the nav mesh agent drives the body and
 * the rigidbody is kinematic; on arrival SetAgent gives it back to physics. The cover pose lives
 * on its own animator layer, faded out when the player has settled.
 */
#include "player/input_control.h"

#include <algorithm>
#include <cmath>

#include "core/game_controller.h"
#include "core/sound_controller.h"
#include "hud/gameplay_ui_controller.h"
#include "platform/animation/animator.h"
#include "platform/audio/audio_source.h"
#include "platform/fpskit/camera_control.h"
#include "platform/fpskit/player_body.h"
#include "platform/fpskit/walker.h"
#include "platform/joystick/vjoy.h"
#include "platform/navigation/nav_mesh_agent.h"
#include "platform/physics/rigidbody.h"
#include "platform/runtime/log.h"
#include "player/camera_handler.h"
#include "player/fps_player.h"

namespace Korvane::Player {

namespace {

// The body animator's layer of the cover path's poses.
constexpr int kCoverLayer = 3;

// Blends into the state over a tenth of a second. A missing animator is logged here, so callers
// can pass BodyAnimator's result untested.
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
    // Waits two seconds, because SetVolume gives up quietly when there is no sound controller yet.
    Invoke("SetVolume", &InputControl::SetVolume, 2.0f);
}

void InputControl::Update() {
    FPSPlayer* player = FPSPlayerComponent.Get();
    // Without a player, or during a restart, the trigger is released so that no shot carries over;
    // the axes are not refreshed.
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

// Looks the HUD up on first need and keeps it. The result is null as long as there is no level
// controller, so each caller tests it.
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
    // Sprint is a toggle, so it is called only while a run is on, where it can only end it.
    // Letting go of the button ends a run as well.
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
    // Each tap flips the zoom, unlike the buttons above that copy their pressed state. Starting a
    // run or a cover move clears it.
    zoomHold = !zoomHold;
}

void InputControl::Sprint() {
    sprintHold = !sprintHold;
    // A run and zoom exclude each other; ending the run does not bring the zoom back.
    if (sprintHold) zoomHold = false;
    if (auto* hud = Hud()) hud->SprintIcon(sprintHold);
}

void InputControl::RelodWeapon() {
    // Restarting gives the newest tap its full second: taps at 0 and 0.6 s keep reloadPress set
    // until 1.6 s, where a leftover first pulse would clear it at 1 s.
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
    // Only forward and backward movement counts, and a run doubles it: a sprint with moveY 1 gives
    // 2, walking back at -0.5 gives 0.5. The field keeps the sign, the result does not.
    thirstValue = sprintHold ? moveY * 2 : moveY;
    return std::fabs(thirstValue);
}

// --- alerts and the body ---

void InputControl::StopSprint() {
    // Set outright rather than through Sprint, which would start a run if none were on.
    sprintHold = false;
    if (auto* hud = Hud()) hud->SprintIcon(false);
}

void InputControl::OnHungerAlert(bool isAlert) {
    if (isAlert) {
        StopSprint();
        // Stops the current step only; the next Update fills both from the joystick again.
        moveX = moveY = 0;
    }
    // On alert a standing player crouches; at its end a crouched one stands up.
    if (isAlert != IsCrouch()) RestartCoroutine(crouching_, ForceCrouch(true));
}

void InputControl::OnThirstAlert(bool isAlert) {
    OnHungerAlert(isAlert);
}

// Acts as a short tap on crouch: down for 0.2 s, then up. The same tap crouches a standing player
// and raises a crouched one, which is why OnHungerAlert compares the stance first; otherwise an
// alert would make a crouched player stand up.
engine::Routine InputControl::ForceCrouch(bool isCrouch) {
    crouchHold = isCrouch;
    if (sprintHold) Sprint();
    co_await engine::Seconds(0.2f);
    crouchHold = !isCrouch;
    if (sprintHold) Sprint();
}

engine::Animator* InputControl::BodyAnimator() {
    // The level controller's character comes first, then a body among this object's children. A
    // found animator is kept, and while there is none each call searches again.
    if (!animator)
        if (auto* controller = GameController::Instance(); controller && controller->playerCharacter)
            animator = controller->playerCharacter->animator;
    if (!animator)
        if (auto* body = GetComponentInChildren<engine::fps::PlayerBody>(true)) animator = body->animator;
    return animator.Get();
}

// Reads the stance from the animator, since crouchHold tells only whether the button is down.
// Without an animator the answer is false.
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
    // The flag is set both ways, so passing false takes the body out of the death state without
    // playing anything.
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
    // Both arrival sequences leave this layer at weight 0, where it adds nothing to the body, so
    // it is raised before the trigger.
    body->SetLayerWeight(kCoverLayer, 1);
    body->SetBool("Run", false);
    body->SetBool("Cover", false);
    body->SetTrigger("Victory");
}

void InputControl::SetHeadBobbing(bool isTrue) {
    auto* controller = GameController::Instance();
    if (auto* handler = controller ? controller->cameraHandler.Get() : nullptr) handler->isBobbing = isTrue;
}

void InputControl::SetVolume() {
    auto* sound = Controller::SoundController::Instance();
    if (!sound) return;
    // Sets the volume once on the audio sources of this object; a later change of soundVolume
    // needs another call.
    for (auto* source : GetComponents<engine::AudioSource>()) source->volume = sound->soundVolume;
}

// --- the cover path ---

namespace {

using Generic::Cover;
using Generic::PlayerState;

// The states after which the routine goes on to the next frame; it ends on the others.
bool KeepsRunning(PlayerState state) {
    switch (state) {
        case PlayerState::Cover:
        case PlayerState::Shoot:
            return false;
        default:
            return true;
    }
}

}  // namespace

// Gives null outside the list. currentPoint may stand one past the end after the victory, and
// DepartureSequence asks for the point before the current one, so callers rely on this.
CoverPoint* InputControl::PointAt(int index) const {
    if (index < 0 || index >= static_cast<int>(coverPoints.size())) return nullptr;
    return coverPoints[index].Get();
}

// The result points into the cover point itself, so it is good only as long as that point exists.
// None and a null point both give null.
const CoverPoint::Cover* InputControl::SideOf(const CoverPoint* point, Cover side) {
    if (!point) return nullptr;
    switch (side) {
        case Cover::Left:
            return &point->leftCover;
        case Cover::Right:
            return &point->rightCover;
        case Cover::Middle:
            return &point->mainCover;
        case Cover::None:
            break;
    }
    return nullptr;
}

void InputControl::StartPath() {
    agent = GetComponent<engine::NavMeshAgent>();
    if (!agent)
        engine::Log::Error("InputControl: no nav mesh agent on the player; the cover path cannot run");
    // Called for its side effect: it finds and keeps the animator before the routine needs it.
    BodyAnimator();
    playerState = PlayerState::Idle;
    RestartCoroutine(covering_, CoverRoutine());
    // The resting camera offset, which Idle and ArrivalSequence put back after a slide has used
    // its own.
    if (auto* camera = Camera()) offSets.currentOffSet = {camera->offsetX, camera->offsetY};
}

void InputControl::NextDestination() {
    // A tap during a move is ignored; otherwise currentPoint would advance before the player had
    // reached the present one.
    if (nextPath) return;
    zoomHold = false;
    // Has to be read before currentPoint moves on, because the jump belongs to the side being
    // left.
    isJump = GetIsJump();
    const int count = static_cast<int>(coverPoints.size());
    // Held at the end, so later requests find the same place and only replay the victory.
    currentPoint = std::min(currentPoint + 1, count);
    if (currentPoint >= count) {
        VictoryAnimation();
        engine::Log::Error("Game Completed");
        return;
    }
    if (auto* sound = Controller::SoundController::Instance())
        sound->PlaySound(Controller::SoundController::SoundType::Next);
    // Set before the restart, as the routine picks its first step from playerState.
    playerState = PlayerState::Next;
    RestartCoroutine(covering_, CoverRoutine());
    CoverButtons(false);
    nextPath = true;
}

// A player goes from one side to the other by way of the middle: from the right this leads back to
// the middle, and only from there to the left, if that cover can be taken. Already on the left,
// nothing happens.
void InputControl::LeftDestination() {
    const auto* point = PointAt(currentPoint);
    if (currentCover == Cover::Middle && point && point->leftCover.CanTake())
        LeftCover();
    else if (currentCover == Cover::Right)
        MiddleCover();
}

void InputControl::RightDestination() {
    const auto* point = PointAt(currentPoint);
    if (currentCover == Cover::Middle && point && point->rightCover.CanTake())
        RightCover();
    else if (currentCover == Cover::Left)
        MiddleCover();
}

void InputControl::LeftCover() {
    SideMove(PlayerState::Left);
}
void InputControl::RightCover() {
    SideMove(PlayerState::Right);
}
void InputControl::MiddleCover() {
    SideMove(PlayerState::Middle);
}

// Shared by the three side moves. currentPoint stays as it is, and currentCover changes only when
// the routine reaches SideStep.
void InputControl::SideMove(PlayerState state) {
    if (nextPath) return;
    zoomHold = false;
    playerState = state;
    if (auto* sound = Controller::SoundController::Instance())
        sound->PlaySound(Controller::SoundController::SoundType::Cover);
    RestartCoroutine(covering_, CoverRoutine());
    nextPath = true;
}

bool InputControl::GetIsJump() {
    const auto* side = SideOf(PointAt(currentPoint), currentCover);
    return side && side->isJump;
}

engine::Vector3 InputControl::GetPlayerDestination() {
    const auto* point = PointAt(currentPoint);
    // Without a point the destination is where the player already stands, so the move ends at once
    // instead of leading somewhere arbitrary.
    return point ? point->transform.Position() : transform.Position();
}

// Hands the body over between the agent and physics, so that the two do not both move it. Speed is
// used only when switching on.
void InputControl::SetAgent(bool isTrue, float Speed) {
    if (!rb) rb = GetComponent<engine::Rigidbody>();
    auto* navAgent = agent.Get();
    if (isTrue) {
        if (navAgent) {
            // Enabled before it is given orders, and in the other branch stopped before it is
            // disabled, so the agent is active whenever its movement settings are changed.
            navAgent->SetEnabled(true);
            navAgent->isStopped = false;
            navAgent->speed = Speed;
        }
        if (rb) rb->isKinematic = true;
    } else {
        if (rb) rb->isKinematic = false;
        if (navAgent) {
            navAgent->isStopped = true;
            navAgent->SetEnabled(false);
        }
    }
}

engine::fps::CameraControl* InputControl::Camera() {
    auto* controller = GameController::Instance();
    engine::GameObject* camera = controller ? controller->mainCamera.Get() : nullptr;
    return camera ? camera->GetComponentInChildren<engine::fps::CameraControl>(true) : nullptr;
}

void InputControl::SetCameraOffSet(engine::Vector2 offset) {
    if (auto* camera = Camera()) {
        camera->offsetX = offset.x;
        camera->offsetY = offset.y;
    }
}

void InputControl::SetCameraBackward() {
    auto* camera = Camera();
    if (!camera) return;
    // A pull-back under way has moved the camera out already; its start is the real rest.
    if (!backward_.Running()) initialDistance = camera->zoomDistance;
    RestartCoroutine(backward_, CameraBackward());
}

// With a rest distance of 3 and a backwardDistance of 1, the camera stands at 4 for backwardTime
// and then returns to 3. A second call in between keeps 3 as the rest, so repeated moves do not
// push it further out. The camera is looked up again after the wait, as it may have gone by then.
engine::Routine InputControl::CameraBackward() {
    if (auto* camera = Camera()) camera->zoomDistance = initialDistance + backwardDistance;
    co_await engine::Seconds(backwardTime);
    if (auto* camera = Camera()) camera->zoomDistance = initialDistance;
}

void InputControl::CoverButtons(bool shown) {
    if (auto* hud = Hud()) hud->SetCoverButton(shown);
}

void InputControl::FaceAlong(engine::Vector3 direction) {
    direction.y = 0;
    // The limit is on the squared length, so directions shorter than 0.001 keep the last rotation.
    // That covers a standing agent with no velocity and a target at the player's own position,
    // neither of which gives a heading.
    if (direction.SqrMagnitude() < 1e-6f) return;
    coverAngel = direction.Normalized();
    lookRotation = engine::Quaternion::LookRotation(coverAngel);
    // The body is not turned here; the walker gets the rotation to use.
    if (walker_) walker_->coverRotation = lookRotation;
}

void InputControl::Face(engine::Vector3 target) {
    FaceAlong(target - transform.Position());
}

void InputControl::CrouchPress() {
    crouchHold = true;
    if (sprintHold) Sprint();
}

void InputControl::CrouchRelease() {
    crouchHold = false;
    if (sprintHold) Sprint();
}

void InputControl::CoverLayerWeight(float weight) {
    if (auto* body = BodyAnimator()) body->SetLayerWeight(kCoverLayer, weight);
}

void InputControl::RunAnimation() {
    auto* body = BodyAnimator();
    // If the run flag is already set, nothing is touched, so a repeated call does not disturb the
    // animation.
    if (!body || body->GetBool(runString)) return;
    body->SetBool(runString, false);
    body->SetBool(coverString, false);
    body->SetBool(runString, true);
    body->SetBool(victoryString, false);
}

void InputControl::CoverAnimation() {
    auto* body = BodyAnimator();
    if (!body || body->GetBool(coverString)) return;
    body->SetBool(runString, false);
    body->SetBool(coverString, false);
    body->SetBool(coverString, true);
}

void InputControl::TriggerAnimation(const char* trigger) {
    auto* body = BodyAnimator();
    if (!body) return;
    // Clearing both flags also lets the next RunAnimation or CoverAnimation take effect, as each
    // returns early while its own flag is set.
    body->SetBool(runString, false);
    body->SetBool(coverString, false);
    body->SetTrigger(trigger);
}

// Call after SetAgent(true), since the agent has to be enabled to take a destination. A failed
// request is remembered, and AgentArrived then reports arrival, so the path does not wait forever
// for a place it cannot reach.
void InputControl::MoveAgentTo(engine::Vector3 destination) {
    auto* navAgent = agent.Get();
    unreachable_ = !navAgent || !navAgent->SetDestination(destination);
    if (unreachable_)
        engine::Log::Info(
            "InputControl: no path to the cover position; the move ends where the player stands");
}

bool InputControl::AgentArrived(float margin) {
    auto* navAgent = agent.Get();
    if (!navAgent || !navAgent->Enabled()) return false;
    // The margin widens the agent's own stopping distance: with 0.5 and a margin of 0.6, anything
    // closer than 1.1 counts as arrived. A disabled agent has never arrived, even with
    // unreachable_ set.
    return unreachable_ || navAgent->RemainingDistance() < navAgent->stoppingDistance + margin;
}

engine::Routine InputControl::CoverRoutine() {
    if (!agent) {
        engine::Log::Error("InputControl: the cover path has no nav mesh agent to drive; it stops");
        co_return;
    }
    // The points may be filled in after the path has been started, so the routine waits for the
    // first one.
    if (coverPoints.empty()) co_await engine::Until([this] { return !coverPoints.empty(); });
    while (true) {
        switch (playerState) {
            case PlayerState::Idle:
                SetCameraOffSet(offSets.currentOffSet);
                currentCover = Cover::Middle;
                CoverLayerWeight(1);
                // The agent is switched on before MoveAgentTo, which would otherwise take the move
                // for unreachable.
                SetAgent(true, 5);
                RunAnimation();
                MoveAgentTo(GetPlayerDestination());
                playerState = PlayerState::Run;
                break;
            case PlayerState::Run:
                // Followed anew each frame, so the player faces along the bends of the path and
                // not straight at its end.
                if (agent) FaceAlong(agent->DesiredVelocity());
                if (walker_) walker_->coverWalking = true;
                if (AgentArrived(agentStoppingDistace)) {
                    CoverAnimation();
                    engine::Log::Info("running");
                    // The slide starts at agentStoppingDistace and finishes at a margin of 2, so
                    // the first must be the larger for the slide to cover any ground.
                    playerState = PlayerState::Slide;
                    forwardHold = false;
                    if (const auto* point = PointAt(currentPoint); point && point->isSlideOffset)
                        SetCameraOffSet(offSets.slideOffSet);
                }
                break;
            case PlayerState::Slide:
                if (AgentArrived(2)) {
                    CrouchPress();
                    // Leaves playerState at Cover, which ends the routine after this pass.
                    co_await ArrivalSequence();
                }
                break;
            case PlayerState::Cover:
                playerState = PlayerState::Shoot;
                break;
            case PlayerState::Shoot:
                break;
            case PlayerState::Aiming:
                // SideStep leaves this state behind: here the routine waits until the agent has
                // reached the side.
                if (AgentArrived(0.6f)) {
                    if (walker_) walker_->coverWalking = false;
                    // Requests are accepted again before the closing animation, so a quick tap can
                    // restart the routine and cut that animation short. ArrivalSequence unlocks
                    // only at its end.
                    nextPath = false;
                    forwardHold = false;
                    SetAgent(false, 5);
                    co_await SideArrivalSequence();
                }
                break;
            case PlayerState::Next:
                if (IsCrouch()) {
                    // A crouched player is tapped upright before leaving.
                    CrouchPress();
                    co_await engine::Seconds(0.3f);
                    CrouchRelease();
                }
                // Ends with playerState at Idle, so the next frame starts the run to the new
                // point. currentCover still names the old side until then, and the sequence relies
                // on that.
                co_await DepartureSequence();
                break;
            case PlayerState::Left:
                SideStep(Cover::Left, PointAt(currentPoint), 10);
                break;
            case PlayerState::Right:
                SideStep(Cover::Right, PointAt(currentPoint), 20);
                break;
            case PlayerState::Middle:
                SideStep(Cover::Middle, PointAt(currentPoint), 20);
                break;
        }
        // Tested after the switch, so a state set inside an awaited sequence decides whether the
        // routine goes on.
        if (!KeepsRunning(playerState)) co_return;
        co_await engine::NextFrame();
    }
}

void InputControl::SideStep(Cover side, const CoverPoint* point, float speed) {
    currentCover = side;
    CoverButtons(false);
    const auto* place = SideOf(point, side);
    // Without a place for this side the target is the player's own position: the facing stays as
    // it is and the step ends where it began.
    const engine::Vector3 target =
        place && place->myTransform ? place->myTransform->Position() : transform.Position();
    Face(target);
    SetCameraBackward();
    if (walker_) walker_->coverWalking = true;
    CoverLayerWeight(1);
    TriggerAnimation(leftrightString);
    forwardHold = true;
    // The agent has to be on before it gets its destination, and the state changes to Aiming only
    // after both.
    SetAgent(true, speed);
    MoveAgentTo(target);
    playerState = PlayerState::Aiming;
}

engine::Routine InputControl::ArrivalSequence() {
    co_await engine::Seconds(0.6f);
    // The agent runs on for 0.6 s after the slide's arrival test, which closes the remaining gap,
    // before physics takes over.
    SetAgent(false, 5);
    SetHeadBobbing(false);
    SetCameraOffSet(offSets.currentOffSet);
    RunAnimation();
    co_await engine::Seconds(0.4f);
    // Crouch has been held since the Slide state, 0.6 + 0.4 = 1 s in all.
    CrouchRelease();
    // The cover pose fades in steps of 0.7, 0.4 and 0, so the body does not snap out of it.
    CoverLayerWeight(0.7f);
    co_await engine::Seconds(0.1f);
    CoverLayerWeight(0.4f);
    co_await engine::Seconds(0.05f);
    CoverLayerWeight(0);
    CoverButtons(true);
    // Unlocked together with the buttons, about 1.15 s after arrival, when the agent is off and
    // the pose has faded.
    nextPath = false;
    if (walker_) walker_->coverWalking = false;
    playerState = PlayerState::Cover;
}

engine::Routine InputControl::SideArrivalSequence() {
    if (IsCrouch()) {
        CoverLayerWeight(0.5f);
        co_await engine::Seconds(0.2f);
    } else {
        // A standing player is tapped into a crouch first, so this way takes 0.3 s against 0.2 s
        // for one already crouched.
        CrouchPress();
        co_await engine::Seconds(0.1f);
        CrouchRelease();
        CoverLayerWeight(0.5f);
        co_await engine::Seconds(0.2f);
    }
    CoverButtons(true);
    CoverLayerWeight(0);
    RunAnimation();
    playerState = PlayerState::Cover;
}

engine::Routine InputControl::DepartureSequence() {
    SetCameraBackward();
    if (isJump) {
        // The side being left; anything but a side counts as the point itself.
        const CoverPoint* previous = PointAt(currentPoint - 1);
        const bool atSide = currentCover == Cover::Left || currentCover == Cover::Right;
        // NextDestination has already advanced currentPoint, so the place being left belongs to
        // the point before it. For the first point that one is null, and the facing is left alone.
        const auto* leaving = atSide ? SideOf(previous, currentCover) : SideOf(previous, Cover::Middle);
        if (leaving && leaving->myTransform) FaceAlong(leaving->myTransform->Forward());
        if (walker_) walker_->coverWalking = true;
        CoverLayerWeight(1);
        TriggerAnimation(jumpString);
        forwardHold = true;
        // The sound comes 0.3 s into the jump and another 0.6 s follow, so the player turns to the
        // next point only after 0.9 s. Without a jump there is no wait.
        co_await engine::Seconds(0.3f);
        if (auto* sound = Controller::SoundController::Instance())
            sound->PlaySound(Controller::SoundController::SoundType::Jump);
        co_await engine::Seconds(0.6f);
    } else {
        CoverLayerWeight(1);
        forwardHold = true;
        TriggerAnimation(leftrightString);
    }
    Face(GetPlayerDestination());
    playerState = PlayerState::Idle;
}

}  // namespace Korvane::Player
