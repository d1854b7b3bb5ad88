#pragma once
// Easing curves for tweens. The numbering is shared with authored content, which stores
// curves and loop kinds as integers: keep every value as it is.

namespace engine {

enum class Ease : int {
    Linear = 1,
    EaseOutQuad = 2,
    EaseInQuad = 3,
    EaseInOutQuad = 4,
    EaseInCubic = 5,
    EaseOutCubic = 6,
    EaseInOutCubic = 7,
    EaseInSine = 14,
    EaseOutSine = 15,
    EaseInOutSine = 16,
    EaseInBack = 26,
    EaseOutBack = 27,
    EaseInOutBack = 28,
};

// Loop kinds, in the same authored numbering as the curves.
enum class LoopType : int {
    None = 0,
    PingPong = 37,
};

// False for an integer that names no curve (read from data or cast from a number).
bool IsKnownEase(Ease ease);

// The curve at t in [0, 1]: 0 at 0, 1 at 1; the back curves leave [0, 1] on the way.
// An unknown curve evaluates as linear.
float EvaluateEase(Ease ease, float t);

}  // namespace engine
