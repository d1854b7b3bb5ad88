#pragma once
// A soldier's body part: turns a hit from the player's weapons into a damage record with the
// part's multiplier and hands it to its soldier.

#include "ai/body_part.h"
#include "ai/damage_detail.h"
#include "core/generic.h"
#include "platform/fpskit/damage_receiver.h"
#include "platform/runtime/game_object.h"

namespace Korvane::AI {

class Enemy;

class DamageManager : public engine::Behaviour, public engine::fps::DamageReceiver {
public:
    BodyPart currentPart = BodyPart::Body;
    float damageMultiplier = 1;
    engine::Ref<engine::Transform> myTransform;
    engine::Ref<Enemy> _enemy;
    DamageDetail currentDetail;

    void OnEnable() override;
    void ApplyDamage(float damage, engine::Transform* attacker, bool isExplosion,
                     Generic::InventoryType damageWeapon);
    // The first-person kit's shots and blasts arrive here.
    void ApplyDamage(float damage, engine::Transform* attacker, bool isExplosion, int weaponKind) override;
};

}  // namespace Korvane::AI
