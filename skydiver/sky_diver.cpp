/*
 * Runs the diver as a state machine: a routine calls Step once a frame, and each state's step
 * applies forces, moves the camera and picks the next state. The path is Idle, Stop (riding the
 * airplane), Jump, FreeFall, OpenParachute, Parachute and Ground; the two button methods make the
 * moves out of Stop and FreeFall, the steps make the others. Camera ramp, look, shake and canopy
 * growth run as separate routines, and starting one again replaces its predecessor. OnGround ends
 * the flight, and isFocusOn decides there between handing over to the player and failing the
 * level.
 */
#include "skydiver/sky_diver.h"

#include <string>

#include "core/game_controller.h"
#include "core/game_data.h"
#include "core/mm_item.h"
#include "core/screen_fader.h"
#include "platform/animation/animator.h"
#include "platform/camera/follow_rig.h"
#include "platform/joystick/vjoy.h"
#include "platform/minimap/mini_map.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/runtime/log.h"
#include "platform/runtime/random.h"
#include "platform/runtime/scene.h"
#include "platform/runtime/time.h"
#include "platform/runtime/trace.h"
#include "player/fps_player.h"
#include "skydiver/airplane_controller.h"
#include "skydiver/sky_diver_ui.h"

namespace Korvane::SkyDiver {

namespace {

using engine::Quaternion;
using engine::Vector3;

// Freeze the position along X and Z and every rotation: the diver stands where it landed.
constexpr int kLandedConstraints = 122;

void TracePhase(const char* phase) {
    engine::Trace::Emit("dive", {{"phase", phase}});
}

}  // namespace

void TrackOnMiniMap(engine::GameObject& object, MiniMap::MM_ItemType kind) {
    auto* controller = GameController::Instance();
    engine::MiniMap* map = controller ? controller->miniMap.Get() : nullptr;
    if (!map) return;
    // Without level data, or without an entry for this kind, the object is still tracked, with a
    // default icon.
    engine::MiniMapIcon icon;
    if (controller->gameData)
        if (const MiniMap::MM_Item* item = controller->gameData->GetMiniMapItem(kind))
            icon = {item->iconName, item->Size, item->IconColor};
    map->SetTarget(object, static_cast<int>(kind), icon);
}

const char* StateName(SkyDiver::States state) {
    switch (state) {
        case SkyDiver::States::Idle:
            return "Idle";
        case SkyDiver::States::Jump:
            return "Jump";
        case SkyDiver::States::FreeFall:
            return "FreeFall";
        case SkyDiver::States::OpenParachute:
            return "OpenParachute";
        case SkyDiver::States::Parachute:
            return "Parachute";
        case SkyDiver::States::Ground:
            return "Ground";
        case SkyDiver::States::Stop:
            return "Stop";
    }
    // Reached only by a value outside the enum.
    return "Idle";
}

engine::Ref<SkyDiver> SkyDiver::_instance;

SkyDiver* SkyDiver::Instance() {
    return engine::CachedInstance(_instance, true);
}

void SkyDiver::Awake() {
    if (uiController) uiController->gameObject.SetActive(true);
    if (!anim) anim = GetComponentInChildren<engine::Animator>(true);
    if (!rb) rb = GetComponent<engine::Rigidbody>();
    if (!rb) engine::Log::Error("SkyDiver: '" + gameObject.name + "' has no rigid body; it cannot jump");
    if (!followCam) followCam = engine::FindFirst<engine::FollowRig>(true);
    if (!followCam) engine::Log::Error("SkyDiver: the level has no follow-camera rig");
    // Passing false only switches the hand-over objects off; nothing is placed and the rig stays
    // on until the landing.
    NextController(false);
    TrackOnMiniMap(gameObject, MiniMap::MM_ItemType::SkyDiver);
}

// --- the flight routine ---

void SkyDiver::StartController() {
    // The first step turns Idle into Stop, so a later call cannot start another routine from here.
    if (currentState != States::Idle) {
        engine::Log::Info(std::string("SkyDiver: the flight has already started (") +
                          StateName(currentState) + ")");
        return;
    }
    StartCoroutine(Controller());
}

// Has no end of its own: after the landing it keeps stepping, and Ground makes each step do
// nothing.
engine::Routine SkyDiver::Controller() {
    for (;;) {
        Step();
        co_await engine::NextFrame();
    }
}

// Handles one state per call; a state set by a handler takes effect at the next call. Stop waits
// for JumpButton, and Ground is final.
void SkyDiver::Step() {
    switch (currentState) {
        case States::Idle:
            StepIdle();
            break;
        case States::Jump:
            StepJump();
            break;
        case States::FreeFall:
            StepFreeFall();
            break;
        case States::OpenParachute:
            StepOpenParachute();
            break;
        case States::Parachute:
            StepParachute();
            break;
        case States::Stop:
        case States::Ground:
            break;
    }
}

void SkyDiver::StepIdle() {
    // A kinematic body ignores gravity and forces, so the diver does not drop during the ride;
    // StepJump undoes this.
    if (rb) rb->isKinematic = true;
    if (followCam) followCam->turnSpeed = cameraTurnSpeed;
    if (airplaneControls)
        airplaneControls->isStart = true;
    else
        engine::Log::Error("SkyDiver: no airplane registered; the diver waits for the jump where it is");
    ChangeUI(States::Idle);
    currentState = States::Stop;
    TracePhase("airplane");
}

void SkyDiver::JumpButton() {
    // Only from the airplane: a second press would leave it a second time.
    if (currentState != States::Stop) {
        engine::Log::Info(std::string("SkyDiver: no jump now (") + StateName(currentState) + ")");
        return;
    }
    if (!rb) {
        if (!warnedRigidbody_) engine::Log::Error("Rigidbody missing");
        warnedRigidbody_ = true;
        return;
    }
    if (airplaneControls) {
        airplaneControls->isJumped = true;
        airplaneControls->ShowLine(false);
    }
    // Whichever chain steps first runs StepJump, which leaves the state at FreeFall, so the other
    // chain goes on to the fall and the jump impulse is given once.
    currentState = States::Jump;
    TracePhase("jump");
    // The second chain of steps: from here on every frame takes two.
    StartCoroutine(Controller());
}

// Needs rb; JumpButton refuses the jump without one. The body must stop being kinematic before the
// pushes below, or they would have no effect.
void SkyDiver::StepJump() {
    rb->isKinematic = false;
    RestartCameraSpeed(5);
    SetTarget(freeFallCameraIndex);
    JumpAniamtion(true);
    // Placed beside the airplane in the hierarchy, not under it, so the airplane's further
    // movement does not carry the diver along.
    transform.SetParent(airplaneControls ? airplaneControls->transform.Parent() : transform.Parent(), true);
    float mass = rb->mass;
    // Scaling by mass gives heavy and light bodies the same acceleration. With mass 1 and
    // jumpForce 8 the push is 800 forward and 160 down.
    AddForce(transform.Forward() * (mass * 100 * jumpForce));
    AddForce(-transform.Up() * (mass * 20 * jumpForce));
    // Keeps physics from tumbling the body in free fall; StepOpenParachute lifts it again.
    rb->freezeRotation = true;
    TrackOnMiniMap(gameObject, MiniMap::MM_ItemType::SkyDiver);
    currentState = States::FreeFall;
    ChangeUI(States::FreeFall);
    TracePhase("free_fall");
}

void SkyDiver::StepFreeFall() {
    // The ray follows the diver's own down direction, not the world's, so a tilted body looks for
    // ground at a slant.
    isOnGround = IsRaycastHitGround(groundHitDistance, hitLayer, transform.Position(), -transform.Up());
    if (isOnGround) {
        OnGround();
        return;
    }
    float mass = rb ? rb->mass : 1;
    // The amount is per step, and two chains step each frame: with mass 1 and freeFallForce 15
    // that is 15 twice, forward and down alike.
    AddForce(transform.Forward() * (mass * freeFallForce));
    AddForce(-transform.Up() * (mass * freeFallForce));
}

void SkyDiver::ParachuteButton() {
    // Only in free fall: before the jump there is no canopy to open, after it one is open.
    if (currentState != States::FreeFall) {
        engine::Log::Info(std::string("SkyDiver: no parachute now (") + StateName(currentState) + ")");
        return;
    }
    if (!rb) return;
    // Only the state and the jump animation change here; the next step does the camera, canopy and
    // HUD work, once, because it moves straight on to Parachute.
    currentState = States::OpenParachute;
    JumpAniamtion(false);
}

void SkyDiver::StepOpenParachute() {
    if (rb) rb->freezeRotation = false;
    FlayerEffect(false);
    SwitchCamera(parachuteCameraIndex, 0);
    currentState = States::Parachute;
    ChangeUI(States::Parachute);
    TracePhase("parachute");
}

void SkyDiver::StepParachute() {
    // The ground is looked for only once the approach has been noticed.
    if (isFocusOn)
        isOnGround = IsRaycastHitGround(groundHitDistance, hitLayer, transform.Position(), -transform.Up());
    // isFocusOn still holds the previous step's result here, so a touchdown from this state
    // reaches OnGround with it true, which selects the hand-over.
    if (isOnGround) {
        OnGround();
        return;
    }
    UseInputs();
    isFocusOn = IsRaycastHitGround(focusHitDistance, hitLayer, transform.Position(), -transform.Up());
    float mass = rb ? rb->mass : 1;
    if (isFocusOn) {
        // Within focusHitDistance the descent force drops to a fifth to soften the landing: with
        // mass 1 and verticalSpeed 1.4 it goes from 1.4 to 0.28.
        AddForce(-transform.Up() * (mass * verticalSpeed / 5));
        // With a rig present, SetTarget changes cameraFollowIndex, so the approach view and its
        // speed ramp start once and not on every step.
        if (cameraFollowIndex == parachuteCameraIndex) {
            RestartCameraSpeed(5);
            SetTarget(focusCameraIndex);
        }
    } else {
        AddForce(-transform.Up() * (mass * verticalSpeed));
    }
    // Left alone while CameraSpeed is ramping, as both write moveSpeed. A faster descent slows the
    // rig: at cameraMoveSpeed 15, a verticalSpeed of 1.4 gives 14.3 and one of 6 gives 12.
    if (!isSpeedLerp && followCam) followCam->moveSpeed = cameraMoveSpeed - 0.5f * std::abs(verticalSpeed);

    Vector3 position = transform.Position();
    Vector3 ahead = transform.Forward();
    // Two rays, one from the diver's position and one a unit higher, so an obstacle that misses
    // the lower one can still be noticed.
    bool blocked = IsRaycastHitGround(forwardHitDistance, hitLayer, position, ahead) ||
                   IsRaycastHitGround(forwardHitDistance, hitLayer, position + transform.Up(), ahead);
    // In open air gravity is off and the descent comes from the force above. Against an obstacle
    // gravity comes on and the forward push stops, so the diver sinks instead of pressing into it.
    if (rb) rb->useGravity = blocked;
    // With mass 1 and horizontalSpeed 8, the neutral horizontalValue of 0.25 gives a push of 10,
    // and a full 1 gives 40.
    if (!blocked) AddForce(ahead * (mass * horizontalValue) * 5 * horizontalSpeed);
}

bool SkyDiver::IsRaycastHitGround(float hitDistance, int layerMask, Vector3 startPosition,
                                  Vector3 direction) {
    ray = {startPosition, direction.Normalized()};
    auto found = engine::Physics::Raycast(ray.origin, ray.direction, hitDistance, layerMask,
                                          engine::QueryTriggerInteraction::Ignore);
    // A miss leaves hit at the last surface found, so read it only after a true result.
    if (found) hit = *found;
    return found.has_value();
}

void SkyDiver::AddForce(Vector3 force) {
    if (rb) rb->AddForce(force, engine::ForceMode::Force);
}

// --- steering ---

void SkyDiver::UseInputs() {
    xInput = engine::VJoy::GetAxisRaw("Horizontal");
    yInput = engine::VJoy::GetAxisRaw("Vertical");
    Move(xInput, yInput);
}

void SkyDiver::Move(float x, float y) {
    float dt = engine::Time::DeltaTime();
    // Closes a small part of the gap per call, so steering builds up gradually: with dt 0.03 and
    // the stick full over, xValue goes from 0 to 0.01.
    xValue = engine::Mathf::Lerp(xValue, x, dt / 3);
    yValue = engine::Mathf::Lerp(yValue, y, dt / 3);
    // Tests the smoothed value, not the stick: after a forward press is released, the push fades
    // with yValue instead of jumping to 0.25.
    if (yValue > 0)
        horizontalValue = yValue;
    else if (yValue < 0)
        horizontalValue = 0;
    else
        horizontalValue = 0.25f;
    // The animation gets the raw stick value, so it reacts before the body has turned.
    HorizontalAnimation(x);
    angleX = tiltAngle * yValue;
    angleZ = xValue * tiltAngle;
    // Pitch and roll are fixed targets, but the heading target is set ahead of the current
    // heading, so holding the stick keeps turning. At xValue 0.5 and tiltAngle 10 the roll aims at
    // 5 degrees and the heading 5 degrees onward.
    angleY = transform.EulerAngles().y + xValue * 10;
    targetAngle = Quaternion::Euler(angleX, angleY, angleZ);
    tempSpeed = dt * tiltSpeed;
    transform.SetRotation(Quaternion::Slerp(transform.Rotation(), targetAngle, tempSpeed));
}

// --- landing and hand-over ---

void SkyDiver::OnGround() {
    // Set first, so that neither chain's later steps come back here. Both callers arrive with
    // isOnGround true, which is why its negation hides the airplane and the canopy below.
    currentState = States::Ground;
    ChangeUI(States::Ground);
    ShakeCamera();
    FlayerEffect(false);
    GroundAnimation(isOnGround);
    if (rb) {
        // Gliding may have left gravity off; with Y unconstrained, the body can still settle onto
        // the ground.
        rb->useGravity = isOnGround;
        rb->constraints = kLandedConstraints;
    }
    if (airplaneControls) airplaneControls->gameObject.SetActive(!isOnGround);
    if (parachuteTransform) parachuteTransform->gameObject.SetActive(!isOnGround);
    TracePhase("landed");
    // Only StepParachute sets isFocusOn, so a fall without a canopy gets here with it false and
    // fails the level.
    if (isFocusOn) {
        engine::Log::Info("landed");
        auto* fader = Controller::ScreenFader::Instance();
        if (!fader) {
            engine::Log::Error("SkyDiver: no screen fader; the player takes over without a fade");
            SwitchControls();
            return;
        }
        // Subscribed before the fade is requested, so the switch cannot come before the handler is
        // in place.
        Controller::ScreenFader::Switch.Add(this, &SkyDiver::SwitchControls);
        fader->Fade(0);
    } else {
        SetTarget(focusCameraIndex);
        if (auto* controller = GameController::Instance())
            controller->OnGameFailed(LevelFailReason::FreeFall);
        else
            engine::Log::Error("SkyDiver: no level controller to fail the level in");
    }
}

void SkyDiver::SwitchControls() {
    Controller::ScreenFader::Switch.Remove(this, &SkyDiver::SwitchControls);
    if (uiController) uiController->gameObject.SetActive(false);
    NextController(true);
    // The map follows the player only once it is there to follow.
    auto* controller = GameController::Instance();
    if (controller && controller->fpsPlayer)
        TrackOnMiniMap(controller->fpsPlayer->gameObject, MiniMap::MM_ItemType::Player);
    else if (controller)
        engine::Log::Error("SkyDiver: the level has no player to hand over to");
}

// False just hides the listed objects. True shows them, moves them to the landing spot and retires
// the diver's body and camera.
void SkyDiver::NextController(bool isActive) {
    for (auto& object : ActiveOrDeactiveObjs)
        if (object) object->SetActive(isActive);
    if (!isActive) return;
    Vector3 spot = transform.Position();
    for (auto& t : PostionObjects)
        if (t) t->SetPosition(spot);
    // Only the heading is passed on, so the objects stand upright even if the diver landed tilted.
    float heading = transform.EulerAngles().y;
    for (auto& t : RotationObjects)
        if (t) t->SetEulerAngles({0, heading, 0});
    // The player stands where the diver landed: the diver's body must not block its way or
    // its shots.
    if (rb) rb->isKinematic = true;
    for (auto* collider : GetComponents<engine::Collider>()) collider->SetEnabled(false);
    if (followCam) {
        engine::Transform* holder = followCam->transform.Parent();
        (holder ? holder->gameObject : followCam->gameObject).SetActive(false);
    }
}

// --- camera ---

engine::Transform* SkyDiver::CameraTarget(int index, const char* use) {
    engine::Transform* t = index >= 0 && index < static_cast<int>(cameraFollowTransform.size())
                               ? cameraFollowTransform[static_cast<std::size_t>(index)].Get()
                               : nullptr;
    if (!t) engine::Log::Error("SkyDiver: no camera target " + std::to_string(index) + " for " + use);
    return t;
}

void SkyDiver::SetTarget(int index) {
    if (!followCam) return;
    cameraFollowIndex = index;
    if (auto* t = CameraTarget(index, "the follow rig")) followCam->target = t;
}

void SkyDiver::RestartCameraSpeed(float speedMutiply) {
    RestartCoroutine(cameraSpeed_, CameraSpeed(speedMutiply));
}

// Raises the rig's speeds from 0.1 by speedMutiply a second until they reach cameraMoveSpeed: at
// 15, a factor of 5 takes about 3 seconds and a factor of 1 about 15. A factor of 0 or less skips
// the ramp, which would otherwise not end.
engine::Routine SkyDiver::CameraSpeed(float speedMutiply) {
    isSpeedLerp = true;
    float speed = 0.1f;
    while (speed < cameraMoveSpeed && speedMutiply > 0) {
        speed += engine::Time::DeltaTime() * speedMutiply;
        if (followCam) {
            followCam->moveSpeed = speed;
            followCam->turnSpeed = speed;
        }
        // At the jump's factor of 5, speed passes 2 after about 0.4 seconds; the state test keeps
        // later ramps from showing the effect under the canopy.
        if (speed > 2 && currentState == States::FreeFall) FlayerEffect(true);
        co_await engine::NextFrame();
    }
    isSpeedLerp = false;
    if (followCam) {
        followCam->moveSpeed = cameraMoveSpeed;
        followCam->turnSpeed = cameraTurnSpeed;
    }
}

void SkyDiver::ChangeCamerPosition(engine::Transform& point) {
    RestartCameraSpeed(3);
    if (!followCam) {
        if (!warnedRig_) engine::Log::Error("SkyDiver: no follow rig to put at the airplane");
        warnedRig_ = true;
        return;
    }
    followCam->transform.SetPosition(point.Position());
    if (airplaneControls) {
        Vector3 toPlane = airplaneControls->transform.Position() - point.Position();
        // At the airplane's own position there is no direction to aim in, so the rig keeps its
        // rotation.
        if (toPlane.SqrMagnitude() > engine::Mathf::Epsilon)
            followCam->transform.LookAt(airplaneControls->transform);
    }
    followCam->target = &point;
    followCam->SetEnabled(true);
}

void SkyDiver::SwitchCamera(int camIndex, float switchTime) {
    // Recorded at once, not after the wait, because StepParachute compares it to decide when to
    // change to the approach view.
    cameraFollowIndex = camIndex;
    RestartCoroutine(switchCamera_, SwitchCameraWait(camIndex, switchTime));
}

engine::Routine SkyDiver::SwitchCameraWait(int index, float wait) {
    if (followCam) followCam->moveSpeed = 0;
    CameraLookAt(true, freeFallCameraIndex);
    ParachuteAniamtion(true);
    co_await engine::Seconds(wait);
    LerpParachuteScale();
    followIndex = index;
    // Ends LookAt at its next check, so it stops placing the rig by hand once the rig has its new
    // target.
    isLookAt = false;
    RestartCameraSpeed(1);
    if (followCam)
        if (auto* t = CameraTarget(index, "the canopy view")) followCam->target = t;
}

// Passing false starts nothing; a running LookAt sees the flag on its next frame and ends.
void SkyDiver::CameraLookAt(bool _isLookAt, int _index) {
    followIndex = _index;
    isLookAt = _isLookAt;
    if (!isLookAt) return;
    tempLookAtTime = 0;
    RestartCoroutine(lookAt_, LookAt());
}

engine::Routine SkyDiver::LookAt() {
    for (;;) {
        co_await engine::NextFrame();
        if (!isLookAt) co_return;
        if (!followCam) continue;
        tempLookAtTime += engine::Time::DeltaTime();
        // The turn reaches full strength after one second; the move below uses half the elapsed
        // time, so at one second it covers half the remaining gap per frame.
        float t = engine::Mathf::Clamp01(tempLookAtTime);
        engine::Transform& rig = followCam->transform;
        Vector3 toDiver = transform.Position() - rig.Position();
        // Right on top of the diver there is no direction to look; keep the last one.
        if (toDiver.SqrMagnitude() > engine::Mathf::Epsilon)
            rig.SetLocalRotation(Quaternion::Lerp(rig.LocalRotation(), Quaternion::LookRotation(toDiver), t));
        if (auto* to = CameraTarget(followIndex, "the canopy look"))
            rig.SetPosition(Vector3::Lerp(rig.Position(), to->Position(), tempLookAtTime * 0.5f));
    }
}

void SkyDiver::ShakeCamera() {
    cameraTransform = CameraTarget(2, "the landing shake");
    if (!cameraTransform) return;
    // Each shake offset is added to this stored position, not to the current one, so the offsets
    // do not pile up and carry the camera away.
    originalPos = cameraTransform->LocalPosition();
    _shakeDuration = shakeDuration;
    RestartCoroutine(shake_, ShakeCameraControl());
}

engine::Routine SkyDiver::ShakeCameraControl() {
    do {
        if (cameraTransform)
            cameraTransform->SetLocalPosition(originalPos + engine::Random::InsideUnitSphere() * shakeAmount);
        // A factor of 0 or less would shake for ever.
        _shakeDuration -= engine::Time::DeltaTime() * (decreaseFactor > 0 ? decreaseFactor : 1.0f);
        co_await engine::NextFrame();
    } while (_shakeDuration > 0);
}

void SkyDiver::ObjectLookAt(engine::Transform& lookAtTransform) {
    if (followCam) followCam->transform.LookAt(lookAtTransform);
}

// --- canopy ---

void SkyDiver::LerpParachuteScale() {
    if (!parachuteTransform) {
        engine::Log::Error("SkyDiver: no canopy to open");
        return;
    }
    startScale = 0;
    parachuteTransform->gameObject.SetActive(true);
    // The full size has to be read before the scale is zeroed. Only x is kept, so the canopy grows
    // evenly on the three axes.
    endScale = parachuteTransform->LocalScale().x;
    parachuteTransform->SetLocalScale(Vector3::Zero());
    tempTime = 0;
    RestartCoroutine(scaleParachute_, ScaleParachute());
}

engine::Routine SkyDiver::ScaleParachute() {
    for (;;) {
        tempTime += engine::Time::DeltaTime();
        // Opening takes half a second: at 0.25 seconds the canopy is at half of endScale. The
        // final size is written before the routine ends.
        float t = engine::Mathf::Clamp01(tempTime * 2);
        float s = engine::Mathf::Lerp(startScale, endScale, t);
        if (parachuteTransform) parachuteTransform->SetLocalScale({s, s, s});
        if (t >= 1) co_return;
        co_await engine::NextFrame();
    }
}

void SkyDiver::FlayerEffect(bool isEffect) {
    if (flayerEffect) flayerEffect->SetActive(isEffect);
}

// --- the HUD and the animator ---

void SkyDiver::ChangeUI(States state) {
    if (uiController)
        uiController->ChangeUI(static_cast<int>(state));
    else
        engine::Log::Error(std::string("SkyDiver: no sky-dive HUD to show the ") + StateName(state) +
                           " phase");
}

// The parameter names are the header's constants and have to match those in the animator's own
// setup.
void SkyDiver::JumpAniamtion(bool isJump) {
    if (anim) anim->SetBool(jumpString, isJump);
}
void SkyDiver::ParachuteAniamtion(bool isParachute) {
    if (anim) anim->SetBool(parachuteString, isParachute);
}
void SkyDiver::GroundAnimation(bool isGround) {
    if (anim) anim->SetBool(groundString, isGround);
}
void SkyDiver::HorizontalAnimation(float value) {
    if (anim) anim->SetFloat(horizontalString, value);
}
void SkyDiver::VerticalAnimation(float value) {
    if (anim) anim->SetFloat(verticalString, value);
}

}  // namespace Korvane::SkyDiver
