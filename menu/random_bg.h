#pragma once
// A loading background picked at random each time its object becomes active.

#include <memory>
#include <vector>

#include "platform/runtime/game_object.h"

namespace engine {
class Sprite;
}

class RandomBg : public engine::Behaviour {
public:
    std::vector<std::shared_ptr<engine::Sprite>> loadingBG;

    void OnEnable() override;
};
