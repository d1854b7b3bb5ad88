/*
 * Gives inventory kinds and camera modes their text names. The results are views of string
 * literals, so they stay valid for the whole run and nobody has to free or copy them.
 */
#include "core/generic.h"

namespace Korvane::Generic {

// Matches on enumerators instead of indexing a table, because the values are sparse and out of
// order: 56 gives "M1911", 57 "ShotGun" and 20 "RPG_7". Each text repeats the enumerator's
// spelling, underscores included. A new kind needs its own case, or it falls through to the last
// line.
std::string_view Name(InventoryType t) {
    switch (t) {
        case InventoryType::M1911:
            return "M1911";
        case InventoryType::MP5:
            return "MP5";
        case InventoryType::Ak47:
            return "Ak47";
        case InventoryType::M4:
            return "M4";
        case InventoryType::ShotGun:
            return "ShotGun";
        case InventoryType::RPG_7:
            return "RPG_7";
        case InventoryType::Sniper:
            return "Sniper";
        case InventoryType::Knife:
            return "Knife";
        case InventoryType::BoxerPant:
            return "BoxerPant";
        case InventoryType::Wig:
            return "Wig";
        case InventoryType::Cap:
            return "Cap";
        case InventoryType::Helmet:
            return "Helmet";
        case InventoryType::Glasses:
            return "Glasses";
        case InventoryType::Mask:
            return "Mask";
        case InventoryType::Pant:
            return "Pant";
        case InventoryType::Trouser:
            return "Trouser";
        case InventoryType::Shirt:
            return "Shirt";
        case InventoryType::Jacket:
            return "Jacket";
        case InventoryType::Bag:
            return "Bag";
        case InventoryType::Sandals:
            return "Sandals";
        case InventoryType::Boots:
            return "Boots";
        case InventoryType::Sneakers:
            return "Sneakers";
        case InventoryType::Drinks:
            return "Drinks";
        case InventoryType::Foods:
            return "Foods";
        case InventoryType::FlashLight:
            return "FlashLight";
        case InventoryType::Shield:
            return "Shield";
        case InventoryType::Armor:
            return "Armor";
        case InventoryType::DefuseKit:
            return "DefuseKit";
        case InventoryType::LockKey:
            return "LockKey";
        case InventoryType::Health:
            return "Health";
        case InventoryType::HE_Grenade:
            return "HE_Grenade";
        case InventoryType::Bomb:
            return "Bomb";
        case InventoryType::None:
            return "None";
    }
    // A number with no enumerator, such as 21 cast from data, ends here. It reads the same as the
    // real None, whose value is 100, so the text alone cannot tell an unknown kind from an empty
    // one.
    return "None";
}

std::string_view Name(GameType t) {
    // Only FPS is tested, so any other value, even one cast from outside the enum such as 2, is
    // named "TPS".
    return t == GameType::FPS ? "FPS" : "TPS";
}

}  // namespace Korvane::Generic
