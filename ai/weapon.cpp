#include "ai/weapon.h"

#include "ai/enemy.h"
#include "platform/runtime/log.h"

namespace Korvane::AI {

const char* Weapon::TypeName(WeaponType type) {
    switch (type) {
        case WeaponType::Knife:
            return "Knife";
        case WeaponType::Grenade:
            return "Grenade";
        case WeaponType::Pistol:
            return "Pistol";
        case WeaponType::Shotgun:
            return "Shotgun";
        case WeaponType::MP5:
            return "MP5";
        case WeaponType::AK47:
            return "AK47";
        case WeaponType::M4:
            return "M4";
        case WeaponType::Sniper:
            return "Sniper";
        case WeaponType::RPG:
            return "RPG";
    }
    return "Unknown";
}

void Weapon::OnEnable() {
    if (bound_) return;
    bound_ = true;
    enemy = GetComponentInParent<Enemy>();
    damageRange = static_cast<float>(range) + 5.0f;
}

void Weapon::Fire() {
    static bool told = false;
    if (!told) {
        told = true;
        engine::Log::Warning("Weapon.Fire: enemy shooting is not built yet; the pull does nothing");
    }
}

}  // namespace Korvane::AI
