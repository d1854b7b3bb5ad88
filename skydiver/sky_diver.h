#pragma once
// The player's body from the airplane to the ground: rides the airplane, jumps (or is pushed
// out), falls with the chase camera racing after it, opens the canopy, glides and steers, and
// lands. A landing under the canopy hands control to the first-person player behind a fade; a
// landing in free fall fails the level. It also drives the follow rig and the minimap's target.

#include <vector>

#include "platform/physics/physics.h"
#include "platform/runtime/game_object.h"
#include "platform/runtime/math.h"
#include "platform/runtime/routine.h"

namespace engine {
class Animator;
class FollowRig;
class Rigidbody;
}  // namespace engine

namespace Korvane::MiniMap {
enum class MM_ItemType : int;
}

namespace Korvane::SkyDiver {

class AirplaneController;
class SkyDiverUI;

class SkyDiver : public engine::Behaviour {
public:
    enum class States : int {
        Idle = 0,
        Jump = 1,
        FreeFall = 2,
        OpenParachute = 3,
        Parachute = 4,
        Ground = 5,
        Stop = 6
    };

    struct Ray {
        engine::Vector3 origin;
        engine::Vector3 direction;
    };

    static constexpr const char* jumpString = "Jump";
    static constexpr const char* parachuteString = "Parachute";
    static constexpr const char* horizontalString = "X";
    static constexpr const char* verticalString = "Y";
    static constexpr const char* groundString = "Ground";

    // The stored diver, looked up again once the stored one is gone (a replay).
    static SkyDiver* Instance();

    engine::Ref<engine::Animator> anim;
    engine::Ref<engine::Rigidbody> rb;
    engine::Ref<engine::FollowRig> followCam;
    engine::Ref<AirplaneController> airplaneControls;
    int freeFallCameraIndex = 3;
    int parachuteCameraIndex = 4;
    int focusCameraIndex = 5;
    States currentState = States::Idle;
    float jumpForce = 8;
    float horizontalSpeed = 8;
    float verticalSpeed = 1.4f;  // the HUD's descent slider writes it
    float freeFallForce = 15;
    float xInput = 0, yInput = 0;
    float verticalSpeedMin = 0, verticalSpeedMax = 6;
    float tiltAngle = 10;  // degrees per unit of steering
    float tiltSpeed = 1.3f;
    float focusHitDistance = 8;  // metres above the ground where the approach begins
    float groundHitDistance = 0.2f;
    float forwardHitDistance = 1;
    float cameraMoveSpeed = 15, cameraTurnSpeed = 30;
    engine::Ref<engine::GameObject> flayerEffect;
    // Camera targets; index 2 is also the one the landing shakes.
    std::vector<engine::Ref<engine::Transform>> cameraFollowTransform;
    float horizontalValue = 0;
    bool isFocusOn = false;
    int cameraFollowIndex = 0;
    bool isSpeedLerp = false;
    engine::Quaternion targetAngle;
    float angleX = 0, angleY = 0, angleZ = 0, tempSpeed = 0;
    float xValue = 0, yValue = 0;
    engine::Ref<engine::Transform> parachuteTransform;
    float startScale = 0, endScale = 1;
    float tempTime = 0;
    float shakeAmount = 0.1f, shakeDuration = 2, decreaseFactor = 1;
    float _shakeDuration = 0;
    engine::Ref<engine::Transform> cameraTransform;
    engine::Vector3 originalPos;
    int hitLayer = 1;  // the ground's and obstacles' layers
    bool isOnGround = false;
    Ray ray;
    engine::RaycastHit hit;
    bool isLookAt = false;
    float tempLookAtTime = 0;
    int followIndex = 0;
    std::vector<engine::Ref<engine::GameObject>> ActiveOrDeactiveObjs;
    std::vector<engine::Ref<engine::Transform>> PostionObjects;
    std::vector<engine::Ref<engine::Transform>> RotationObjects;
    engine::Ref<SkyDiverUI> uiController;

    void Awake() override;

    void StartController();
    void JumpButton();
    void ParachuteButton();
    void Move(float x, float y);
    void UseInputs();
    void OnGround();
    void SwitchControls();
    void NextController(bool isActive);
    bool IsRaycastHitGround(float hitDistance, int layerMask, engine::Vector3 startPosition,
                            engine::Vector3 direction);

    void SetTarget(int index);
    void ChangeCamerPosition(engine::Transform& point);
    void SwitchCamera(int camIndex, float switchTime);
    void CameraLookAt(bool _isLookAt, int _index);
    void ShakeCamera();
    void ObjectLookAt(engine::Transform& lookAtTransform);
    void LerpParachuteScale();
    void FlayerEffect(bool isEffect);

    void JumpAniamtion(bool isJump);
    void ParachuteAniamtion(bool isParachute);
    void GroundAnimation(bool isGround);
    void HorizontalAnimation(float value);
    void VerticalAnimation(float value);

    // The follow rig's speed ramp; starting one replaces the one running.
    engine::Routine CameraSpeed(float speedMutiply);
    engine::Routine SwitchCameraWait(int index, float wait);
    engine::Routine LookAt();
    engine::Routine ShakeCameraControl();
    engine::Routine ScaleParachute();

private:
    engine::Routine Controller();
    void Step();
    void StepIdle();
    void StepJump();
    void StepFreeFall();
    void StepOpenParachute();
    void StepParachute();
    void RestartCameraSpeed(float speedMutiply);
    void ChangeUI(States state);
    engine::Transform* CameraTarget(int index, const char* use);
    void AddForce(engine::Vector3 force);

    engine::RoutineHandle cameraSpeed_, switchCamera_, lookAt_, shake_, scaleParachute_;
    bool warnedRigidbody_ = false;
    bool warnedRig_ = false;
    static engine::Ref<SkyDiver> _instance;
};

const char* StateName(SkyDiver::States state);

// Makes the object the minimap's tracked one, with its kind's icon from the level data; nothing
// when the level controller has no minimap.
void TrackOnMiniMap(engine::GameObject& object, MiniMap::MM_ItemType kind);

}  // namespace Korvane::SkyDiver
