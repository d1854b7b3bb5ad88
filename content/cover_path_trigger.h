#pragma once
// Where the level's cover path begins: the player walking in switches the level to cover
// movement, shows the next-cover button and starts the path, once.

#include "platform/runtime/game_object.h"

namespace korvane::content {

class CoverPathTrigger : public engine::Behaviour {
public:
    bool started = false;

    void OnTriggerEnter(engine::Collider& other) override;
};

}  // namespace korvane::content
