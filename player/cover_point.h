#pragma once
// One stop of the player's cover path: the middle of the cover and its two side positions.
// It joins the level's path a tenth of its prorityIndex in seconds after it is created, so the
// path runs in the order of the indices.

#include "platform/runtime/game_object.h"

namespace Korvane::Player {

class CoverPoint : public engine::Behaviour {
public:
    struct Cover {
        bool isAvailable = true;
        engine::Ref<engine::Transform> myTransform;
        bool isJump = true;  // leaving the point from this side starts with a jump

        // Taken only when it is available and has somewhere to stand.
        bool CanTake() const { return isAvailable && myTransform; }
    };

    float prorityIndex = 0;
    Cover mainCover;
    Cover leftCover;
    Cover rightCover;
    bool isSlideOffset = true;

    void Awake() override;

private:
    void Register();
};

}  // namespace Korvane::Player
