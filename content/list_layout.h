#pragma once
// Lays out the active children of a UI rectangle in sibling order, one after another from a
// first place by a fixed step, wrapping into a new column (or row) after `perLine` entries. The
// inventory's lists put their newest entry first by sibling order alone.

#include "platform/runtime/game_object.h"
#include "platform/runtime/math.h"

namespace korvane::content {

class ListLayout : public engine::Behaviour {
public:
    engine::Vector2 first{0, 0};  // the first child's anchored position
    engine::Vector2 step{0, -90};
    engine::Vector2 lineStep{300, 0};  // from one line to the next
    int perLine = 8;

    // Before the frame's routines, so entries shown by a trigger contact are in place when
    // pressed, and again after them.
    void Update() override { Arrange(); }
    void LateUpdate() override { Arrange(); }
    void Arrange();
};

}  // namespace korvane::content
