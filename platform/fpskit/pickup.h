#pragma once
// The base of the things the player can use where they lie. Each is tagged "Usable" so that
// the player's use ray knows it, and may name the reticle shown while the crosshair rests on it.

#include <memory>

#include "platform/runtime/game_object.h"
#include "platform/ui/sprite.h"

namespace engine::fps {

class Pickup : public Behaviour {
public:
    static constexpr const char* kTag = "Usable";

    std::shared_ptr<Sprite> reticle;  // none: the player's usual pickup reticle
    bool removeOnUse = true;

    void Awake() override;

protected:
    // After a use that took effect.
    void Used();
};

}  // namespace engine::fps
