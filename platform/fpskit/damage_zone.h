#pragma once
// A trigger that hurts the player while they stay inside: damagePerSecond × interval on
// entering and again every interval seconds, with no attacker; nothing once they have left.

#include <vector>

#include "platform/fpskit/interface_ref.h"
#include "platform/fpskit/player_vitals.h"
#include "platform/runtime/game_object.h"

namespace engine::fps {

class DamageZone : public Behaviour {
public:
    float damagePerSecond = 10;
    float interval = 1;

    void OnTriggerEnter(Collider& other) override;
    void OnTriggerExit(Collider& other) override;
    void Update() override;
    void OnDisable() override;

private:
    // The player may touch with several colliders; it is inside until the last one leaves.
    struct Inside {
        InterfaceRef<PlayerVitals> player;
        int contacts = 0;
        double nextHurt = 0;
    };
    Inside* Find(PlayerVitals* player);
    std::vector<Inside> inside_;
};

}  // namespace engine::fps
