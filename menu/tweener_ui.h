#pragma once
// Plays an authored list of position, rotation and scale tweens each time its object becomes
// active.

#include <vector>

#include "platform/runtime/game_object.h"
#include "platform/runtime/math.h"

namespace engine {
class TweenHandle;
}

enum class TweenType : int { position = 0, rotation = 1, scale = 2 };

struct Tweens {
    engine::Vector3 initialVector;
    engine::Vector3 finalVector;
    float speed = 0.1f;  // the duration in seconds
    float startingWait = 0;
    TweenType tweenType = TweenType::position;
    int type = 1;  // the tweening library's curve, or 37 for ping-pong
};

class TweenerUI : public engine::Behaviour {
public:
    static constexpr int kPingPong = 37;
    static constexpr int kPingPongRepeats = 100;

    std::vector<Tweens> tweens;
    Tweens currentPosition;
    Tweens currentRotation;
    Tweens currentScaling;

    void OnEnable() override;
    void OnDisable() override;

    // An authored curve value on a tween: ping-pong repeats 100 times, anything else eases.
    static void ApplyCurve(engine::TweenHandle& tween, int type);

private:
    void PositionAnimation();
    void RotationAnimation();
    void ScaleAnimation();
};
