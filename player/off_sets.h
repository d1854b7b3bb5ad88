#pragma once
// The kit camera's x and y offsets the cover path switches between: the player's own, and the
// one used while sliding into a point.

#include "platform/runtime/math.h"

namespace Korvane::Player {

struct OffSets {
    engine::Vector2 currentOffSet;
    engine::Vector2 slideOffSet;
    engine::Vector2 CoverOffset;  // authored, unused
    engine::Vector2 jumpOffset;   // authored, unused
};

}  // namespace Korvane::Player
