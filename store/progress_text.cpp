/*
 * Formats zero-padded numbers and counters, and computes the ratio for progress bars.
 */
#include "store/progress_text.h"

#include <cstdio>

namespace Korvane::Store {

std::string ProgressText::Padded(long long value, int digits) {
    char out[32];
    // printf counts the sign in the width, so -3 with two digits would come out as -3 instead of
    // -03.
    if (value < 0)
        std::snprintf(out, sizeof out, "-%0*lld", digits, -value);
    else
        std::snprintf(out, sizeof out, "%0*lld", digits, value);
    return out;
}

std::string ProgressText::Counter(int current, int max) {
    return Padded(current, 2) + " / " + Padded(max, 2);
}

float ProgressText::Fill(int current, int max) {
    if (max <= 0) return current > 0 ? 1.0f : 0.0f;
    return static_cast<float>(current) / static_cast<float>(max);
}

}  // namespace Korvane::Store
