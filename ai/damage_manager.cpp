/*
 * Scales a hit on one body part by that part's multiplier, packs it into currentDetail and passes
 * it to the Enemy found among its parents.
 */
#include "ai/damage_manager.h"

#include "ai/enemy.h"

namespace Korvane::AI {

void DamageManager::OnEnable() {
    myTransform = &transform;
    _enemy = GetComponentInParent<Enemy>();
}

void DamageManager::ApplyDamage(float damage, engine::Transform* attacker, bool isExplosion,
                                Generic::InventoryType damageWeapon) {
    // A hit may arrive before the part was first enabled (a blast in the frame it spawned).
    if (!_enemy) _enemy = GetComponentInParent<Enemy>();
    Enemy* enemy = _enemy.Get();
    // Without an Enemy above it the part drops the hit.
    if (!enemy) return;
    // currentDetail is reused between hits, so every field must be written here or an old value
    // would leak through.
    currentDetail.attackerTransfrom = attacker;
    currentDetail.damageValue = damageMultiplier * damage;
    currentDetail.hitBodyPart = currentPart;
    currentDetail.hitTransform = myTransform ? myTransform : engine::Ref<engine::Transform>(&transform);
    currentDetail.hitWeaponType = damageWeapon;
    currentDetail.isExplosion = isExplosion;
    enemy->ApplyDamage(currentDetail);
}

void DamageManager::ApplyDamage(float damage, engine::Transform* attacker, bool isExplosion, int weaponKind) {
    ApplyDamage(damage, attacker, isExplosion, static_cast<Generic::InventoryType>(weaponKind));
}

}  // namespace Korvane::AI
