#pragma once
// The enemy soldier and everything the level's pool hands out, built in code: the soldier
// templates, the ragdoll, the tracer, the grenade, the explosion, the dropped container, and
// the pooling manager that holds them.

#include <map>
#include <string>
#include <vector>

#include "ai/ai.h"
#include "ai/body_part.h"
#include "ai/pool_object_type.h"
#include "core/generic.h"
#include "platform/runtime/scene.h"

namespace Korvane::AI {
class PoolingManager;
}

namespace korvane::content {

// The level's layers the soldiers add to the player's plan.
namespace SoldierLayers {
inline constexpr int CoverPoints = 14;
}

// A kind of soldier: its weapons, health and what it may drop.
struct SoldierTemplate {
    std::string name;
    Korvane::AI::Weapon::WeaponType startWeapon = Korvane::AI::Weapon::WeaponType::Pistol;
    std::vector<Korvane::AI::Weapon::WeaponType> firearms;  // in priority order
    float health = 100;
    bool helmet = false;
    bool useGrenadeInCover = false;
    std::vector<Korvane::Generic::InventoryType> drops;
};

// The numbers of an enemy weapon kind.
struct EnemyWeaponStats {
    Korvane::AI::Weapon::WeaponType type = Korvane::AI::Weapon::WeaponType::Pistol;
    int range = 20;
    float damage = 3, fireRate = 0.5f;
    int clip = 10, reserve = 100, animtionIndex = 0;
    bool isShotgun = false;
    bool infinityAmmo = false;  // the knife: a stab uses nothing up
};

// The soldiers' kinds, read from assets/soldiers.json.
struct SoldierKinds {
    std::vector<EnemyWeaponStats> weapons;
    std::vector<SoldierTemplate> templates;
    float head = 1, body = 1, leg = 1;  // body-part multipliers
    std::map<Korvane::AI::PoolObjectType, int> poolSizes;
    std::string waveTemplate;

    // Reads the asset; false with a message naming the fault.
    static bool Parse(const std::string& text, SoldierKinds& out, std::string& error);
    // The kinds of the asset folder, read once; a broken file is logged and leaves one plain
    // rifleman with a pistol.
    static const SoldierKinds& Get();
    static void Reset();

    const EnemyWeaponStats& Weapon(Korvane::AI::Weapon::WeaponType type) const;
    float Multiplier(Korvane::AI::BodyPart part) const;
};

// Every template by name; an unknown name gives none.
const SoldierTemplate* FindSoldierTemplate(const std::string& name);
const std::vector<SoldierTemplate>& SoldierTemplates();

// A soldier of the template with the behaviour; its object is named `name`.
engine::Prefab SoldierPrefab(const SoldierTemplate& kind, Korvane::AI::AI::Behaviour behaviour,
                             std::string name = "Soldier");
engine::Prefab RagdollPrefab();
engine::Prefab TracerPrefab();
engine::Prefab GrenadePrefab();
engine::Prefab ExplosionPrefab();
engine::Prefab MysteryBoxPrefab();

// The pooling manager with all six kinds, as many copies of each as the kinds say; `soldiers`,
// when given, sets how many of the waves' soldier.
Korvane::AI::PoolingManager& BuildPool(int soldiers = -1);

}  // namespace korvane::content
