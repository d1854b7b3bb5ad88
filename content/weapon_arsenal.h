#pragma once
// The player's weapons as data: one record per slot and the grenade, read from the weapons
// asset through the shared JSON reader, and turned into weapon objects by the player prefab.

#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace engine::fps {
class WeaponBehaviour;
}

namespace korvane::content {

class WeaponArsenal {
public:
    struct Record {
        int slot = 0;  // the grenade has none
        std::string name;
        int inventoryType = 0;
        float damage = 10, fireRate = 0.1f, range = 200;
        int magazineSize = 30;
        float recoilUp = 0;
        std::optional<float> recoilSide;  // half the upward kick unless given
        int pellets = 1;
        float spread = 0, meleeSwingDelay = 0, explosionRadius = 0, fuseTime = 0;
        bool canAim = true, wholeMagReload = true;

        // Sets the weapon's numbers; a gun comes with a full magazine.
        void ApplyTo(engine::fps::WeaponBehaviour& weapon) const;
    };

    std::vector<Record> weapons;  // by slot order of the asset, one per slot
    std::optional<Record> grenade;

    // Reads the asset; false with a message naming the first bad or missing field, and the
    // arsenal unchanged.
    static bool Read(const nlohmann::json& asset, WeaponArsenal& out, std::string& error);
};

}  // namespace korvane::content
