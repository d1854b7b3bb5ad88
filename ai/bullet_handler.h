#pragma once
// A soldier's tracer, a pool object: a streak that speeds up along its forward axis and goes
// back to the pool when it touches something or its life runs out. It does no damage; the
// weapon's own ray decides hits.

#include "platform/physics/rigidbody.h"
#include "platform/runtime/game_object.h"

namespace Korvane::AI {

class BulletHandler : public engine::Behaviour {
public:
    float speed = 60;
    float maxSpeed = 120;
    float speedMult = 1;
    float life = 5;
    engine::Ref<engine::Rigidbody> rb;

    void Awake() override;
    void OnEnable() override;
    void FixedUpdate() override;
    void OnTriggerEnter(engine::Collider& other) override;

private:
    void Deactivate();
};

}  // namespace Korvane::AI
