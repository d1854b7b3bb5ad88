#include "player/camera_handler.h"

#include <algorithm>
#include <cmath>

#include "core/game_controller.h"
#include "platform/runtime/log.h"

namespace Korvane::Player {

void CameraHandler::Start() {
    if (auto* controller = GameController::Instance())
        controller->cameraHandler = this;
    else
        engine::Log::Error("CameraHandler: no level controller; head bobbing cannot be switched");
}

void CameraHandler::LateUpdate() {
    // The rest is where the camera stands without our offset: where something else put it
    // this frame, or where we left it less what we added.
    engine::Vector3 rest = transform.LocalPosition();
    if (hasOffset_ && rest == left_) rest = rest - applied_;
    if (!isBobbing) {
        if (hasOffset_) transform.SetLocalPosition(rest);
        hasOffset_ = false;
        applied_ = {};
        return;
    }
    constexpr float kTwoPi = 6.28318530718f;
    waveSlice = 0;
    if (horizontal != 0 || vertical != 0) {
        waveSlice = std::sin(timer);
        timer += bobbingSpeed;
        if (timer > kTwoPi) timer -= kTwoPi;
    } else {
        timer = 0;
    }
    float height = midPoint;
    if (waveSlice != 0) {
        totalAxes = std::clamp(std::fabs(horizontal) + std::fabs(vertical), 0.0f, 1.0f);
        translateChange = waveSlice * bobbingAmount * totalAxes;
        height = midPoint + translateChange;
    }
    tempPos = {0, height, 0};
    applied_ = tempPos;
    left_ = rest + tempPos;
    hasOffset_ = true;
    transform.SetLocalPosition(left_);
}

}  // namespace Korvane::Player
