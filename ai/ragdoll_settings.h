#pragma once
// The body left by a dead soldier: takes over the soldier's pose, is flung away from the
// shot or blast that killed it, and after a while leaves a container with the soldier's
// drop and disappears.

#include <optional>
#include <vector>

#include "core/generic.h"
#include "platform/physics/physics.h"
#include "platform/runtime/game_object.h"

namespace Korvane::AI {

class RagdollSettings : public engine::Behaviour {
public:
    float lifeTime = 3;
    float force = 3;
    engine::Vector3 attackerPosition;
    engine::Vector3 attackerDirection;
    std::optional<engine::RaycastHit> hit;
    int hitMask = 1 << 13;
    std::vector<Generic::InventoryType> dropItemList;
    std::vector<engine::Ref<engine::GameObject>> bodyParts;

    // Called once by the dying soldier right after it activated the ragdoll.
    void UpdateTransform(engine::Transform* aiTransform, engine::Transform* hitTransform,
                         engine::Transform* attackerTransfrom, bool isExplosion);
    static void CopyTransformsRecurse(engine::Transform& enemy, engine::Transform& ragdoll);
    void DestroyMe();

private:
    void Push(engine::Transform* hitTransform, bool isExplosion);
};

}  // namespace Korvane::AI
