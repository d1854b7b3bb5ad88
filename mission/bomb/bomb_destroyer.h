#pragma once
// The explosion effect's lifetime and sound.

#include <memory>
#include <vector>

#include "platform/runtime/game_object.h"

namespace engine {
class AudioClip;
}

namespace Korvane::Bomb {

class BombDestroyer : public engine::Behaviour {
public:
    std::vector<std::shared_ptr<const engine::AudioClip>> Sounds;
    float LifeTimeObject = 2;

    void Start() override;
};

}  // namespace Korvane::Bomb
