#pragma once
// A hostage: freed when its rescue mission completes, or by the player staying near it until
// its recovery fills. A freed hostage thanks the player, then runs to its point and goes, or
// goes 100 s later.

#include "platform/runtime/game_object.h"
#include "platform/runtime/routine.h"

namespace engine {
class Animator;
class NavMeshAgent;
}  // namespace engine

namespace Korvane::Mission {

class HostageRescue : public engine::Behaviour {
public:
    static constexpr float kStayAfterRescue = 100;
    static constexpr float kRunDelay = 5;

    int animationIndex = 0;
    bool isRescue = false;
    bool hasTarget = false;
    engine::Ref<engine::Transform> targetPoint;
    engine::Ref<engine::GameObject> particleObj;
    engine::Ref<engine::Animator> anim;
    engine::Ref<engine::NavMeshAgent> agent;
    float recoveryHealth = 50;
    float recoverySpeed = 1;
    bool isTrigger = false;
    float tempHealth = 0;  // kept when the player walks away

    void Start() override;

    void Rescue();
    void Rescue(bool isTrue);

private:
    engine::Routine Recovery();
    engine::Routine RunAway();
    void Leave();
    engine::RoutineHandle recovery_;
};

}  // namespace Korvane::Mission
