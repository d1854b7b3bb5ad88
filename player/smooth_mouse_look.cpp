/*
 * Turns drag or mouse movement into a yaw and a pitch angle. Start finds the player through the
 * camera control, takes the base rotation and the stored sensitivity, and has SetetXLimit settle
 * the yaw limits a moment later. Each Update then reads the input, adds it to the angles, applies
 * recoil and limits, publishes the quaternions and, outside third person, turns this object.
 */
#include "player/smooth_mouse_look.h"

#include <cmath>
#include <string>

#include "core/game_controller.h"
#include "platform/fpskit/camera_control.h"
#include "platform/input/input.h"
#include "platform/physics/rigidbody.h"
#include "platform/runtime/log.h"
#include "platform/runtime/time.h"
#include "platform/storage/prefs.h"
#include "player/fps_player.h"
#include "player/input_control.h"

namespace Korvane::Player {

namespace {

// The finite test comes first because infinity is also greater than 0; NaN fails both.
bool UsableSensitivity(float value) {
    return std::isfinite(value) && value > 0;
}

}  // namespace

// 370 becomes 10 and -370 becomes -10 before the limits apply.
float SmoothMouseLook::ClampAngle(float angle, float min, float max) {
    return engine::Mathf::Clamp(std::fmod(angle, 360.0f), min, max);
}

float SmoothMouseLook::getSensitivity() const {
    return engine::Prefs::GetFloat(kSensitivityKey, sensitivity);
}

void SmoothMouseLook::SetSensitiviy(float value) {
    if (!UsableSensitivity(value)) {
        engine::Log::Error("SmoothMouseLook: a sensitivity of " + std::to_string(value) + " is ignored");
        return;
    }
    sensitivity = sensitivityAmt = value;
    engine::Prefs::SetFloat(kSensitivityKey, value);
}

void SmoothMouseLook::SetetXLimit() {
    if (useLimit) {
        float yaw = transform.LocalEulerAngles().y;
        minimumX += yaw;
        maximumX += yaw;
    } else {
        minimumX = -360;
        maximumX = 360;
    }
}

void SmoothMouseLook::setMouseData(engine::Vector2 data) {
    pointerX = data.x / 10;
    pointerY = data.y / 10;
}

void SmoothMouseLook::Start() {
    myTransform = &transform;
    // The camera control sits on the camera below this object; the level also names the camera.
    auto* control = GetComponentInChildren<engine::fps::CameraControl>(true);
    if (!control)
        if (auto* controller = GameController::Instance(); controller && controller->mainCamera)
            control = controller->mainCamera->GetComponentInChildren<engine::fps::CameraControl>(true);
    if (control) playerObj = control->playerObj;
    if (playerObj) {
        InputComponent = playerObj->GetComponent<InputControl>();
        FPSPlayerComponent = playerObj->GetComponent<FPSPlayer>();
    } else {
        engine::Log::Error("SmoothMouseLook: no player object on the camera control");
    }

    if (auto* body = GetComponent<engine::Rigidbody>()) body->freezeRotation = true;

    // The parent's pitch and yaw are the base for the view; its roll is dropped, as it would tilt
    // the horizon.
    if (engine::Transform* parent = transform.Parent()) {
        engine::Vector3 euler = parent->EulerAngles();
        originalRotation = engine::Quaternion::Euler(euler.x, euler.y, 0);
    } else {
        originalRotation = engine::Quaternion::Identity();
    }

    float stored = getSensitivity();
    if (!UsableSensitivity(stored)) {
        engine::Log::Error("SmoothMouseLook: the stored sensitivity " + std::to_string(stored) +
                           " is not usable; keeping " + std::to_string(sensitivity));
        stored = sensitivity;
    }
    sensitivity = sensitivityAmt = stored;

    Invoke("SetetXLimit", &SmoothMouseLook::SetetXLimit, 0.1f);
}

void SmoothMouseLook::Update() {
    if (!canMouseLook) return;
    if (OnUI) {
        mouseX = pointerX;
        mouseY = pointerY;
    } else {
        mouseX = engine::Input::GetAxisRaw("Mouse X");
        mouseY = engine::Input::GetAxisRaw("Mouse Y");
    }
    float scale = engine::Time::TimeScale();
    float smoothDt = engine::Time::SmoothDeltaTime();
    // A paused game has a scale of 0, and the smoothing below divides by it.
    if (!(scale > 0) || !(smoothDt > 0)) return;

    float previousX = rotationX;
    float turnX = mouseX * sensitivityAmt * scale;
    float turnY = mouseY * sensitivityAmt * scale;
    if (!dzAiming) {
        rotationX += turnX;
        rotationY += invertVerticalLook ? -turnY : turnY;
    }
    // Recoil that would carry the view past a limit is taken into the angle at once.
    if (maximumY - turnY < recoilY) {
        rotationY += recoilY;
        recoilY = 0;
    }
    if (maximumX - turnX < recoilX) {
        rotationX += recoilX;
        recoilX = 0;
    }

    rotationX = ClampAngle(rotationX, minimumX, maximumX);
    // The range moves down by the recoil so that the sum keeps the limits: with a maximum of 85
    // and a recoil of 5, the angle itself stops at 80.
    rotationY = ClampAngle(rotationY, minimumY - recoilY, maximumY - recoilY);
    inputY = rotationY + recoilY;

    xQuaternion = engine::Quaternion::AngleAxis(rotationX + recoilX, engine::Vector3::Up());
    yQuaternion = engine::Quaternion::AngleAxis(rotationY + recoilY, -engine::Vector3::Right());
    // Measured after the clamp, so a view held at its limit reports 0; a wrap from 359 to 1 counts
    // as 2.
    horizontalDelta = engine::Mathf::DeltaAngle(previousX, rotationX);

    if (thirdPerson) return;
    engine::Quaternion target = originalRotation * xQuaternion * yQuaternion;
    engine::Quaternion rotation = target;
    // For the first 0.1 s after playerMovedTime the target is taken at once. Later each frame
    // covers a share of the remaining turn: 0.35 * (1/60) * 60 / 1 = 0.35 at 60 frames a second.
    if (static_cast<float>(engine::Time::ScaledTime()) - playerMovedTime > 0.1f)
        rotation =
            engine::Quaternion::Slerp(transform.Rotation(), target, smoothSpeed * smoothDt * 60 / scale);
    engine::Vector3 euler = rotation.EulerAngles();
    transform.SetRotation(engine::Quaternion::Euler(euler.x, euler.y, 0));
}

}  // namespace Korvane::Player
