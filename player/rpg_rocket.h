#pragma once
// The rocket-launcher's rocket: flies along its forward direction, speeding up to SpeedMax,
// and on its first hit throws its explosion, hurts the soldier it struck and is gone. One
// that hits nothing removes itself after Lifetime seconds.

#include <string>
#include <vector>

#include "platform/runtime/game_object.h"
#include "platform/runtime/scene.h"

namespace Korvane::Player {

class RPGRocket : public engine::Behaviour {
public:
    int Lifetime = 5;
    float Speed = 80;
    float SpeedMax = 80;
    float SpeedMult = 1;  // per second
    float damage = 0;
    engine::Prefab hitEffect;
    std::vector<std::string> targetTag;  // authored; nothing reads it
    // What the look-ahead between physics steps can strike; a fast rocket would pass through
    // a thin body part between two steps otherwise.
    int hitMask = -1;

    void Start() override;
    void FixedUpdate() override;
    void OnCollisionEnter(const engine::Collision& collision) override;

    bool HasHit() const { return hit_; }

private:
    void Hit(engine::GameObject& other, engine::Vector3 at);
    bool hit_ = false;
};

}  // namespace Korvane::Player
