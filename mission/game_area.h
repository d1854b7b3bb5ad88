#pragma once
// A zone of the map with its own enemy waves: entering it hands the waves over from the
// previous zone, in the on or off state those had (off while a mission runs).

#include "platform/runtime/game_object.h"

namespace Korvane::AI {
class WavesHandler;
}

namespace Korvane::Area {

class GameArea : public engine::Behaviour {
public:
    engine::Ref<AI::WavesHandler> handler;
    bool isActive = false;

    void OnEnterAction();
};

}  // namespace Korvane::Area
