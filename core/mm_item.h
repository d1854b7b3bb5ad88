/*
 * Declares the kinds of item the minimap knows, with fixed integer values, and the record that
 * joins a kind to its prefab, icon, size, colour and text.
 */
#pragma once
// How the minimap shows one kind of item.

#include <memory>
#include <string>

#include "platform/runtime/math.h"
#include "platform/runtime/scene.h"

namespace engine {
class Sprite;
}

namespace Korvane::MiniMap {

// The values have gaps, so a range check cannot tell whether an integer is a kind: 4 to 19, for
// example, name none.
enum class MM_ItemType : int {
    Enemy = 0,
    Player = 1,
    AirPlane = 2,
    SkyDiver = 3,
    Sniper = 20,
    BombPlantingPoint = 50,
    BombDefuse = 51,
    Hostages = 52,
    SniperEnemy = 53,
    PickUp = 70,
    Weapon = 71,
    Survival = 72,
    OutFits = 73,
    Equipment = 74,
    Melee = 75,
    Explosive = 76,
};

const char* Name(MM_ItemType t);
bool IsMM_ItemType(int value);

struct MM_Item {
    std::string name = "Enemy";
    MM_ItemType Type = MM_ItemType::Enemy;
    engine::Prefab GraphicPrefab;
    std::string iconName;
    std::shared_ptr<engine::Sprite> Icon;
    float Size = 20;
    engine::Color IconColor = engine::Color::White();
    std::string Info;
};

}  // namespace Korvane::MiniMap
