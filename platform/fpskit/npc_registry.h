#pragma once
// Marks the level's object named "NPC Manager", which the player component looks up; this
// game places no characters under it, so it holds nothing.

#include "platform/runtime/game_object.h"

namespace engine::fps {

class NpcRegistry : public Behaviour {
public:
    static constexpr const char* kObjectName = "NPC Manager";
    // The registry on the active object of that name, or null.
    static NpcRegistry* Find();
};

}  // namespace engine::fps
