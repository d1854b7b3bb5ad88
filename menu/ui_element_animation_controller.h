#pragma once
// A menu element that slides in when its object becomes active, with an optional scale pop,
// or spins slowly instead of sliding.

#include "platform/runtime/game_object.h"
#include "platform/runtime/math.h"

class UIElementAnimationController : public engine::Behaviour {
public:
    engine::Vector3 initialPosition;
    engine::Vector3 finalPosition;
    float speed = 0.1f;  // the duration in seconds
    float positionStartWait = 0;
    int type = 27;  // the curve: ease-out-back
    bool isRotate = false;
    float rotateSpeed = 1;
    bool isMoveCustom = false;  // waits for MoveIntoScreen
    bool isAnimateScale = false;
    engine::Vector3 initialScale;
    engine::Vector3 finalScale;
    float scalingStartWait = 0;

    void OnEnable() override;
    void OnDisable() override;

    void MoveIntoScreen();
    void MoveOutFromScreen();

private:
    void PositionAnimation() { MoveIntoScreen(); }
    void ScaleAnimation();
};
