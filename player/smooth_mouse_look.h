#pragma once
// The touch look: turns the drag area's input into yaw and pitch with sensitivity, limits and
// the weapons' recoil, publishes them as rotations for the kit's camera control, and in first
// person turns its own object (the camera's parent) towards them with smoothing.

#include "platform/fpskit/look_target.h"
#include "platform/runtime/game_object.h"
#include "platform/runtime/math.h"

namespace Korvane::Player {

class FPSPlayer;
class InputControl;

class SmoothMouseLook : public engine::Behaviour, public engine::fps::LookTarget {
public:
    static constexpr const char* kSensitivityKey = "Sensitivity";

    engine::Ref<InputControl> InputComponent;
    engine::Ref<FPSPlayer> FPSPlayerComponent;
    engine::Ref<engine::GameObject> playerObj;
    float sensitivity = 4;
    float sensitivityAmt = 4;
    float minimumX = -360, maximumX = 360;
    float minimumY = -85, maximumY = 85;
    float rotationX = 0, rotationY = 0;
    float smoothSpeed = 0.35f;
    engine::Quaternion originalRotation;
    engine::Ref<engine::Transform> myTransform;
    bool invertVerticalLook = false;
    bool tpIdleCamRotate = false;  // carried
    bool useLimit = false;
    float mouseX = 0, mouseY = 0;
    bool canMouseLook = false;  // a drag is in progress
    bool OnUI = false;          // input from the drag area instead of the mouse axes
    float pointerX = 0, pointerY = 0;

    void Start() override;
    void Update() override;

    // The stored "Sensitivity", or the current sensitivity when none is stored.
    float getSensitivity() const;
    void SetSensitiviy(float value);
    void SetetXLimit();
    void setMouseData(engine::Vector2 data);
    void allowAim(bool allow) { canMouseLook = allow; }
    // fmod by 360 (keeping the angle's sign), then clamped.
    static float ClampAngle(float angle, float min, float max);
};

}  // namespace Korvane::Player
