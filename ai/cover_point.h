#pragma once
// A place on the map where a soldier can take cover; claimed by one soldier at a time.

#include "platform/runtime/game_object.h"

namespace Korvane::AI {

class CoverPoint : public engine::Behaviour {
public:
    bool inCover = false;  // a soldier has claimed it
};

}  // namespace Korvane::AI
