/*
 * Answers lookups in the level's data asset and names or checks minimap item kinds. Both lookups
 * report a miss with an error line and a null result, so callers have to test what they get.
 */
#include "core/game_data.h"

#include "platform/runtime/log.h"

namespace Korvane::MiniMap {

const char* Name(MM_ItemType t) {
    switch (t) {
        case MM_ItemType::Enemy:
            return "Enemy";
        case MM_ItemType::Player:
            return "Player";
        case MM_ItemType::AirPlane:
            return "AirPlane";
        case MM_ItemType::SkyDiver:
            return "SkyDiver";
        case MM_ItemType::Sniper:
            return "Sniper";
        case MM_ItemType::BombPlantingPoint:
            return "BombPlantingPoint";
        case MM_ItemType::BombDefuse:
            return "BombDefuse";
        case MM_ItemType::Hostages:
            return "Hostages";
        case MM_ItemType::SniperEnemy:
            return "SniperEnemy";
        case MM_ItemType::PickUp:
            return "PickUp";
        case MM_ItemType::Weapon:
            return "Weapon";
        case MM_ItemType::Survival:
            return "Survival";
        case MM_ItemType::OutFits:
            return "OutFits";
        case MM_ItemType::Equipment:
            return "Equipment";
        case MM_ItemType::Melee:
            return "Melee";
        case MM_ItemType::Explosive:
            return "Explosive";
    }
    // Reached by a value that matches none of the cases, which a cast from a raw integer can
    // produce.
    return "Unknown";
}

// Tests a raw number before it is treated as an item kind. The values have gaps, so a plain range
// check would not do: 3 and 20 are accepted, 4 and 21 are not. A new kind needs a case here as
// well as in Name.
bool IsMM_ItemType(int v) {
    switch (v) {
        case 0:
        case 1:
        case 2:
        case 3:
        case 20:
        case 50:
        case 51:
        case 52:
        case 53:
        case 70:
        case 71:
        case 72:
        case 73:
        case 74:
        case 75:
        case 76:
            return true;
        default:
            return false;
    }
}

}  // namespace Korvane::MiniMap

namespace Korvane::Controller {

const MiniMap::MM_Item* GameData::GetMiniMapItem(MiniMap::MM_ItemType type) const {
    // The result points into mm_Items itself, so it must not be kept across a change that adds to
    // or replaces that vector.
    for (const auto& item : minMap.mm_Items)
        if (item.Type == type) return &item;
    engine::Log::Error(std::string(MiniMap::Name(type)) + " Add Item Data .......GameData.");
    return nullptr;
}

std::shared_ptr<engine::Sprite> GameData::getMissionIcon(int id) const {
    // The sign is tested before the cast to an unsigned size. With three icons the ids 0 to 2 pass
    // and 3 is refused; an empty list refuses every id.
    if (id < 0 || static_cast<std::size_t>(id) >= _mission.icons.size()) {
        engine::Log::Error("GameData: no mission icon " + std::to_string(id));
        return nullptr;
    }
    // The caller gets shared ownership of the sprite. An entry of the list can itself be null, so
    // a null result does not always come with an error line.
    return _mission.icons[static_cast<std::size_t>(id)];
}

}  // namespace Korvane::Controller
