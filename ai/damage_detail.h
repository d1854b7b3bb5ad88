#pragma once
// One hit on a soldier, as its body part hands it to the soldier.

#include "ai/body_part.h"
#include "core/generic.h"
#include "platform/runtime/game_object.h"

namespace Korvane::AI {

struct DamageDetail {
    float damageValue = 0;
    BodyPart hitBodyPart = BodyPart::None;
    Generic::InventoryType hitWeaponType = Generic::InventoryType::None;
    engine::Ref<engine::Transform> hitTransform;
    engine::Ref<engine::Transform> attackerTransfrom;
    bool isExplosion = false;
};

}  // namespace Korvane::AI
