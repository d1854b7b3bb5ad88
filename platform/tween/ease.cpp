/*
 * Turns a tween's progress into an eased value with closed formulas and no state. One switch
 * recognises the curves and a second computes them, so a new curve has to be added to both.
 */
#include "platform/tween/ease.h"

#include <cmath>

#include "platform/runtime/math.h"

namespace engine {
namespace {
// How far the back curves pull past their ends.
constexpr float kBack = 1.70158f;
constexpr float kBackInOut = kBack * 1.525f;
}  // namespace

// There is no default case, so a number cast to Ease that matches no curve, such as 8, drops out
// of the switch to false.
bool IsKnownEase(Ease ease) {
    switch (ease) {
        case Ease::Linear:
        case Ease::EaseOutQuad:
        case Ease::EaseInQuad:
        case Ease::EaseInOutQuad:
        case Ease::EaseInCubic:
        case Ease::EaseOutCubic:
        case Ease::EaseInOutCubic:
        case Ease::EaseInSine:
        case Ease::EaseOutSine:
        case Ease::EaseInOutSine:
        case Ease::EaseInBack:
        case Ease::EaseOutBack:
        case Ease::EaseInOutBack:
            return true;
    }
    return false;
}

float EvaluateEase(Ease ease, float t) {
    using Mathf::PI;
    // The time left. An out curve is its in curve run backwards, 1 - in(u): EaseOutQuad at t =
    // 0.75 has u = 0.25 and gives 1 - 0.0625 = 0.9375.
    float u = 1.0f - t;
    switch (ease) {
        case Ease::Linear:
            return t;
        case Ease::EaseInQuad:
            return t * t;
        case Ease::EaseOutQuad:
            return 1.0f - u * u;
        case Ease::EaseInOutQuad:
            // The halves meet at t = 0.5, where both formulas give 0.5, so the curve has no jump.
            return t < 0.5f ? 2.0f * t * t : 1.0f - 2.0f * u * u;
        case Ease::EaseInCubic:
            return t * t * t;
        case Ease::EaseOutCubic:
            return 1.0f - u * u * u;
        case Ease::EaseInOutCubic:
            return t < 0.5f ? 4.0f * t * t * t : 1.0f - 4.0f * u * u * u;
        case Ease::EaseInSine:
            return 1.0f - std::cos(t * PI * 0.5f);
        case Ease::EaseOutSine:
            return std::sin(t * PI * 0.5f);
        case Ease::EaseInOutSine:
            return 0.5f * (1.0f - std::cos(t * PI));
        case Ease::EaseInBack:
            // Below zero while t < kBack / (kBack + 1), about 0.63: t = 0.5 gives 0.25 * (1.35079
            // - 1.70158), about -0.088.
            return t * t * ((kBack + 1.0f) * t - kBack);
        case Ease::EaseOutBack:
            return 1.0f - u * u * ((kBack + 1.0f) * u - kBack);
        case Ease::EaseInOutBack: {
            // Each half is the in-curve, squeezed into half the time and mirrored for the second.
            if (t < 0.5f) {
                float s = 2.0f * t;
                return 0.5f * s * s * ((kBackInOut + 1.0f) * s - kBackInOut);
            }
            float s = 2.0f * u;
            return 1.0f - 0.5f * s * s * ((kBackInOut + 1.0f) * s - kBackInOut);
        }
    }
    return t;
}

}  // namespace engine
