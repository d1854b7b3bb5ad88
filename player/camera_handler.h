#pragma once
// The camera's head bob: while isBobbing it lifts the camera from where the camera control
// put it this frame by the bob's height. The offset is applied afresh each frame, so it never
// builds up.

#include "platform/runtime/game_object.h"

namespace Korvane::Player {

class CameraHandler : public engine::Behaviour {
public:
    bool isBobbing = false;
    float bobbingSpeed = 0.18f;  // wave step per frame, radians
    float bobbingAmount = 0.2f;
    float midPoint = 0;  // resting height offset

    void Start() override;
    // After the camera control has placed the camera.
    void LateUpdate() override;

private:
    float waveSlice = 0;
    float timer = 0;
    float translateChange = 0;
    float totalAxes = 0;
    float horizontal = 0;  // movement amounts; nothing sets them
    float vertical = 0;
    engine::Vector3 tempPos;

    engine::Vector3 applied_;  // the offset on the camera now
    engine::Vector3 left_;     // where the camera was left with it
    bool hasOffset_ = false;
};

}  // namespace Korvane::Player
