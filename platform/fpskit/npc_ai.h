#pragma once
// A non-player character as the player's use ray sees it: its side (faction 1 follows the
// player), whether using it makes it follow, its health, and whether the player stands
// behind it (a melee weapon may then stab it).

#include "platform/runtime/game_object.h"

namespace engine::fps {

class NpcAi : public Behaviour {
public:
    int faction = 0;
    bool followOnUse = false;
    float hitPoints = 100;
    Ref<Transform> player;  // whose position PlayerIsBehind tests
    // Behind means outside this cone (degrees either side of the facing).
    float sightHalfAngle = 110;

    bool PlayerIsBehind() const;
    // The character an object belongs to: its own NpcAi, or the one its body part names.
    static NpcAi* Of(const GameObject& object);
};

}  // namespace engine::fps
