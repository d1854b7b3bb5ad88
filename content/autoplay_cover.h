#pragma once
// The player bot's turn on the level's cover path: it walks from where it stands into the
// path's start, runs the path through its points with a shift to each side, using only
// the HUD's NEXT, left and right buttons, then walks back and faces the way it was facing.

#include "platform/runtime/routine.h"

namespace korvane::content {

class AutoplayCover {
public:
    // Ends where it began, or at once on a map without a path or one already run.
    static engine::Routine Play();
};

}  // namespace korvane::content
