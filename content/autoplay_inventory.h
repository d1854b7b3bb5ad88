#pragma once
// The player bot's use of the inventory, beside its walk through the level: it loots every
// container it stands in, equips the best weapon it holds, eats and drinks what it has found
// and uses a health kit when hurt, all through the on-screen inventory, pick-up panel and bag
// button a player uses.

#include <string>
#include <vector>

#include "platform/runtime/game_object.h"
#include "platform/runtime/routine.h"

namespace korvane::content {

class AutoplayInventory : public engine::Behaviour {
public:
    void Start() override;
    // Asks for the rounds the bag holds for the gun in hand: the fight found it empty.
    static void Rearm();

private:
    engine::Routine Watch();
    engine::Routine LootAndUse();
    // Opens the bag, equips a better weapon, eats and drinks (and heals when `hurt`), closes it.
    engine::Routine Review(bool hurt);

    std::string weapon_;             // the kind equipped last in this level
    double hurtLooked_ = -1e9;       // unscaled time the bag was last opened for a kit
    std::vector<std::string> worn_;  // garments put on in this level
};

}  // namespace korvane::content
