#pragma once
// The enemy soldier and everything the level's pool hands out, built in code: the soldier
// templates, the ragdoll, the tracer, the grenade, the explosion, the dropped container, and
// the pooling manager that holds them.

#include <string>
#include <vector>

#include "ai/ai.h"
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
    Korvane::AI::Weapon::WeaponType startWeapon;
    std::vector<Korvane::AI::Weapon::WeaponType> firearms;  // in priority order
    float health = 100;
    bool helmet = false;
    bool useGrenadeInCover = false;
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

// Multipliers of the soldiers' body parts.
inline constexpr float kHeadMultiplier = 2.0f;
inline constexpr float kBodyMultiplier = 1.0f;
inline constexpr float kLegMultiplier = 0.5f;

// The pooling manager with all six kinds; `soldiers` copies of the waves' soldier.
Korvane::AI::PoolingManager& BuildPool(int soldiers = 8);

}  // namespace korvane::content
