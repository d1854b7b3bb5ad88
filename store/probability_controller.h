#pragma once
// Weighted choice of a wheel prize through the engine's seeded generator.

#include <vector>

#include "store/bonus_item.h"

namespace Korvane::Store {

class ProbabilityController {
public:
    // Weights may add up to a little over 1 through rounding of authored percentages.
    static constexpr float kTolerance = 1e-4f;

    // Sorts the items in place, most likely first (equal weights keep their order), and
    // returns the chosen index; -1, with a log line, when there is nothing to choose from.
    static int ChoiceRandom(std::vector<BonusItem>& items);
    // An index for a list of probabilities, or -1 when the list is empty, holds a negative
    // or non-finite value, adds up to nothing or to more than 1.
    static int GetRandom(const std::vector<float>& probability);
    // As above with the uniform draw in [0, 1] given.
    static int GetRandom(const std::vector<float>& probability, float draw);
};

}  // namespace Korvane::Store
