#pragma once
// Flies the airplane from its start point towards the drop point at a constant speed, pushes
// the diver out when it has not jumped 10 units short of the target, and disappears there.

#include <string>
#include <vector>

#include "platform/runtime/game_object.h"
#include "platform/runtime/math.h"

namespace engine {
class LineRenderer;
}

namespace Korvane::SkyDiver {

class AirplaneController : public engine::Behaviour {
public:
    enum class States : int { Idle = 0, RunWay = 1, Up = 2, Fly = 3, Target = 4, Jump = 5 };

    struct Wings {
        std::string name = "wing";
        engine::Ref<engine::Transform> wingTransform;
        engine::Vector3 rotation;  // degrees per second about each local axis
    };

    bool isStart = false;
    bool isJumped = false;
    States currentState = States::Idle;
    float speed = 6;
    float runWayLenght = 10;  // kept on the record; nothing reads it
    float flyingHeight = 10;  // how far before the climb's end the flight is cut to the target
    engine::Ref<engine::Transform> cameraPoint;
    engine::Ref<engine::Transform> targetPoint;
    engine::Ref<engine::Transform> startPoint;
    std::vector<Wings> wings;
    engine::Vector3 upPosition, flyPosition, forward;
    engine::Quaternion lookRotation;
    engine::Vector3 endPos;
    float tempTime = 0;
    float distance = 0;
    bool isDone = false;
    engine::Ref<engine::LineRenderer> lineRenderer;  // the flight path on the map

    void Awake() override;
    void FixedUpdate() override;

    void SwitchControl();
    void ShowLine(bool show);
    void Fly() { isStart = true; }
    void Jump();
    void WingsRotation();

private:
    void StepIdle();
    // Moves the local position towards `goal`, `speed` units a second, measuring against
    // `wayPoint`; false when the way point cannot be measured (no target point).
    void Advance(engine::Vector3 wayPoint, engine::Vector3 goal);
    void TurnTowards(engine::Vector3 from, engine::Vector3 to);
    bool HasTarget(const char* use);

    bool warnedTarget_ = false;
};

}  // namespace Korvane::SkyDiver
