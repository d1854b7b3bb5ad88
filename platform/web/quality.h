#pragma once
// The graphics quality level: 0 Low, 1 Medium, 2 High. Held by the current World; the
// renderer reads it.

namespace engine {

class Quality {
public:
    static constexpr int kLowest = 0;
    static constexpr int kHighest = 2;
    static constexpr int kDefault = 1;

    // Out-of-range levels are clamped and logged. `applyExpensive` allows changes that
    // may stall a frame (anti-aliasing and the like) to apply at once.
    static void SetLevel(int level, bool applyExpensive = true);
    static int GetLevel();
    // Whether the last change asked for the expensive changes too.
    static bool ExpensiveChangesApplied();
};

}  // namespace engine
