#pragma once
// The game's shared vocabulary: camera mode, input and movement schemes, cover sides, the
// player's cover-path state and the inventory kinds. The numbers are stored in scenes and
// data assets, so every value is fixed.

#include <string_view>

#include "platform/runtime/game_object.h"

namespace Korvane::Generic {

enum class GameType : int { FPS = 0, TPS = 1 };

enum class InputType : int { Mobile = 0, Computer = 1 };

enum class PathType : int { Cover = 0, Free = 1 };

enum class Cover : int { None = 0, Left = 1, Right = 2, Middle = 3 };

enum class PlayerState : int {
    Idle = 0,
    Run = 1,
    Slide = 2,
    Cover = 3,
    Aiming = 4,
    Shoot = 5,
    Next = 6,
    Left = 7,
    Right = 8,
    Middle = 9,
};

enum class InventoryGroup : int {
    Weapon = 0,
    Kits = 1,
    Equipment = 2,
    Survival = 3,
    MeleeWeapon = 4,
    Explosives = 5
};

enum class WeaponGroup : int {
    Pistol = 0,
    SMG = 1,
    Rifle = 2,
    ShotGun = 3,
    Special = 4,
    Classics = 5,
    Heavy = 6,
    None = 7
};

// Not contiguous and not sorted: the values are the data.
enum class InventoryType : int {
    M1911 = 56,
    MP5 = 58,
    Ak47 = 59,
    M4 = 60,
    ShotGun = 57,
    RPG_7 = 20,
    Sniper = 61,
    Knife = 25,
    BoxerPant = 30,
    Wig = 31,
    Cap = 32,
    Helmet = 33,
    Glasses = 34,
    Mask = 35,
    Pant = 36,
    Trouser = 37,
    Shirt = 38,
    Jacket = 39,
    Bag = 40,
    Sandals = 41,
    Boots = 42,
    Sneakers = 43,
    Drinks = 44,
    Foods = 45,
    FlashLight = 46,
    Shield = 47,
    Armor = 48,
    DefuseKit = 49,
    LockKey = 50,
    Health = 51,
    HE_Grenade = 52,
    Bomb = 62,
    None = 100,
};

// Wearables are the contiguous range 30..43, footwear 41..43.
constexpr bool IsWearable(InventoryType t) {
    return static_cast<int>(t) >= 30 && static_cast<int>(t) <= 43;
}
constexpr bool IsFootwear(InventoryType t) {
    return static_cast<int>(t) >= 41 && static_cast<int>(t) <= 43;
}
// Firearms are 56..61 in the order M1911, ShotGun, MP5, Ak47, M4, Sniper.
constexpr bool IsFirearm(InventoryType t) {
    return static_cast<int>(t) >= 56 && static_cast<int>(t) <= 61;
}

std::string_view Name(InventoryType t);
std::string_view Name(GameType t);

// Process-wide values that live across scenes.
struct Globals {
    static inline int currentLevelNumber = 1;
    static inline bool isFlashSelected = false;
    static inline int levelsFailedOnTrot = 0;
    static inline bool canShoot = false;
};

// A marker component with no fields and no behaviour.
class GameVariable : public engine::Behaviour {};

}  // namespace Korvane::Generic
