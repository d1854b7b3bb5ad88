/*
 * Update turns the input into posture, sprint and jump decisions, moves the controller once, then
 * reads back whether it is grounded to measure falls and pose the body. The order matters: posture
 * and sprint are settled before the speed is picked, and the stick values before the move is
 * built. Button presses are found by comparing with the held flags of the previous update. Posture
 * changes here go through SetPosture, so the capsule and the crouched and prone flags change
 * together.
 */
#include "platform/fpskit/walker.h"

#include <cmath>
#include <string>

#include "platform/physics/physics.h"
#include "platform/runtime/log.h"
#include "platform/runtime/time.h"

namespace engine::fps {
namespace {

float DeadZone(float value, float deadzone) {
    // A NaN or infinite axis would otherwise reach the move and spoil the position.
    if (!std::isfinite(value)) return 0;
    // Values past the dead zone are not rescaled: with 0.2, an input of 0.15 gives 0 and 0.25
    // stays 0.25.
    return std::fabs(value) < deadzone ? 0.0f : Mathf::Clamp(value, -1.0f, 1.0f);
}

// Grounded, the walker keeps pressing down a little so that each move finds the floor.
constexpr float kGroundStick = 1.0f;

}  // namespace

void Walker::Awake() {
    if (!input) input = GetComponent<InputSource>();
    if (!vitals) vitals = GetComponent<PlayerVitals>();
    if (!body) body = GetComponentInChildren<PlayerBody>(true);
    if (CharacterController* cc = Controller()) {
        standingHeight_ = cc->height;
        bottom_ = cc->center.y - cc->height * 0.5f;
    }
}

CharacterController* Walker::Controller() {
    if (!controller_) controller_ = GetComponent<CharacterController>();
    if (!controller_ && !warned_) {
        warned_ = true;
        Log::Error("Walker on '" + gameObject.name + "' has no CharacterController to move");
    }
    return controller_.Get();
}

void Walker::CancelSprint() {
    // Stamped only when a run was in progress, so repeated calls do not push the time forward.
    if (sprinting_) sprintStopTime = static_cast<float>(Time::ScaledTime());
    sprinting_ = false;
    // A request already made this frame still counts as asking: it must lapse first.
    sprintBlocked_ = true;
}

int Walker::MoveState() const {
    // Posture comes before motion: crawling with the stick pushed still reports prone, not walk.
    if (prone) return kStateProne;
    if (crouched) return kStateCrouch;
    if (sprinting_) return kStateSprint;
    return Moving() ? kStateWalk : kStateIdle;
}

bool Walker::RoomToGrow(float height) {
    CharacterController* cc = Controller();
    float grow = height - cc->height;
    if (grow <= 0) return true;
    // A sphere a little narrower than the capsule, from its top cap upwards; the capsule it
    // starts inside is skipped.
    float radius = cc->radius * 0.9f;
    Vector3 top = transform.TransformPoint(cc->center) + Vector3::Up() * (cc->height * 0.5f - cc->radius);
    // Rising from 1.2 to 2 sweeps 0.8 plus the skin width; any solid hit on the way means no room.
    return !Physics::SphereCast(top, radius, Vector3::Up(), grow + cc->skinWidth, Physics::AllLayers,
                                QueryTriggerInteraction::Ignore);
}

void Walker::ApplyHeight(float height) {
    CharacterController* cc = Controller();
    cc->height = height;
    // Moves the centre so the feet stay put: with the bottom at -1, height 2 is centred at 0 and
    // height 1.2 at -0.4.
    cc->center.y = bottom_ + height * 0.5f;
}

bool Walker::SetPosture(Posture posture) {
    float height = posture == Posture::Prone    ? proneHeight
                   : posture == Posture::Crouch ? crouchHeight
                                                : standingHeight_;
    // Without headroom neither the capsule nor the flags change, and the walker stays as low as it
    // was.
    if (!RoomToGrow(height)) return false;
    ApplyHeight(height);
    crouched = posture == Posture::Crouch;
    prone = posture == Posture::Prone;
    return true;
}

Vector3 Walker::Heading(Vector3& right) const {
    const Transform& view = viewTransform ? *viewTransform : transform;
    Vector3 forward = view.Forward();
    // Flattened so that looking up or down does not slow the walk or tilt it off the ground.
    forward.y = 0;
    // Looking straight down, the view's up points where it was heading.
    if (forward.SqrMagnitude() < Mathf::Epsilon) forward = Vector3{view.Up().x, 0, view.Up().z};
    forward = forward.SqrMagnitude() < Mathf::Epsilon ? Vector3::Forward() : forward.Normalized();
    right = Vector3::Cross(Vector3::Up(), forward);
    return forward;
}

// A fall of 8 with a limit of 5 and 10 per metre costs 30; a fall of exactly 5 costs nothing.
void Walker::Land(float fall) {
    if (fall > fallDamageHeight)
        if (PlayerVitals* player = vitals.Get())
            player->ApplyDamage((fall - fallDamageHeight) * fallDamagePerMetre, nullptr, false);
}

void Walker::TurnBody() {
    PlayerBody* b = body.Get();
    if (!b) return;
    if (coverWalking) {
        b->transform.SetRotation(coverRotation);
    } else if (viewTransform) {
        Vector3 right;
        b->transform.SetRotation(Quaternion::LookRotation(Heading(right)));
    }
    Animator* animator = b->animator.Get();
    if (animator && animator->Controller()) animator->SetInteger("MoveState", MoveState());
}

void Walker::Update() {
    CharacterController* cc = Controller();
    float dt = Time::DeltaTime();
    // With no time passing the held flags stay as they were too, so a button pressed meanwhile and
    // still held counts as a press on the next running frame.
    if (!cc || !cc->IsActiveAndEnabled() || dt <= 0) return;
    InputSource* in = input.Get();
    PlayerVitals* player = vitals.Get();
    bool stopped = !in || (player && (player->isDead || player->restarting));

    bool crouchPress = in && in->crouchHold && !crouchHeld_;
    bool pronePress = in && in->proneHold && !proneHeld_;
    bool jumpPress = in && in->jumpPress && !jumpHeld_;
    // Recorded even while stopped, so a button held through death is not taken for a new press
    // afterwards.
    crouchHeld_ = in && in->crouchHold;
    proneHeld_ = in && in->proneHold;
    jumpHeld_ = in && in->jumpPress;

    inputX = stopped ? 0 : DeadZone(in->moveX, in->deadzone);
    inputY = stopped ? 0 : DeadZone(in->moveY, in->deadzone);

    if (!stopped) {
        if (crouchPress) SetPosture(crouched ? Posture::Stand : Posture::Crouch);
        if (pronePress) SetPosture(prone ? Posture::Stand : Posture::Prone);
    }

    // The request is consumed each frame, so a game that stops setting it stops the run.
    bool wantSprint = sprintActive;
    sprintActive = false;
    // One frame without a request lifts the block that CancelSprint set.
    if (!wantSprint) sprintBlocked_ = false;
    bool sprint = wantSprint && !sprintBlocked_ && canRun && !stopped;
    // Running needs the full height; under a low ceiling the run is refused and the posture stays.
    if (sprint && (crouched || prone)) sprint = SetPosture(Posture::Stand);
    if (sprinting_ && !sprint) sprintStopTime = static_cast<float>(Time::ScaledTime());
    sprinting_ = sprint;
    if (sprinting_) {
        // The run ignores the stick and goes straight ahead at full input.
        inputX = 0;
        inputY = 1;
    }

    if (jumpPress && !stopped && grounded) {
        // From a low posture the press only stands up; taking off needs another one.
        if (crouched || prone)
            SetPosture(Posture::Stand);
        else
            verticalSpeed_ = jumpSpeed;
    }

    Vector3 right;
    Vector3 forward = Heading(right);
    // Both axes at 1 would give a length of about 1.41; the clamp stops diagonals being faster.
    Vector3 move = Vector3::ClampMagnitude(right * inputX + forward * inputY, 1.0f);
    float speed = sprinting_ ? sprintSpeed : prone ? proneSpeed : crouched ? crouchSpeed : walkSpeed;
    move *= speed * speedMult;
    // Without this reset gravity would pile up while standing, and stepping off a ledge would
    // start at that speed.
    if (grounded && verticalSpeed_ < 0) verticalSpeed_ = -kGroundStick;
    verticalSpeed_ -= gravity * dt;

    int flags = cc->Move(move * dt + Vector3::Up() * (verticalSpeed_ * dt));
    // Ends the rise at a ceiling; otherwise the walker would hang there until gravity used up the
    // jump speed.
    if ((flags & CollisionFlags::Above) && verticalSpeed_ > 0) verticalSpeed_ = 0;
    grounded = cc->IsGrounded();
    float y = transform.Position().y;
    if (!grounded) {
        // Starts at the first airborne height and follows any rise, so a jump's fall is measured
        // from its peak.
        fallTop_ = airborne_ ? std::max(fallTop_, y) : y;
        airborne_ = true;
    } else if (airborne_) {
        airborne_ = false;
        Land(fallTop_ - y);
    }
    TurnBody();
}

}  // namespace engine::fps
