/*
 * Picks an index in proportion to its weight by walking the list and subtracting weights from a
 * scaled draw. Items are sorted first, then turned into weights, so the index returned refers to
 * the new order. The list is validated before a number is drawn, and a list that fails is logged
 * and answered with -1.
 */
#include "store/probability_controller.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/runtime/log.h"
#include "platform/runtime/random.h"

namespace Korvane::Store {
namespace {

// The sum, or a negative number when the list cannot be drawn from.
float Total(const std::vector<float>& probability) {
    if (probability.empty()) {
        engine::Log::Error("ProbabilityController: there are no prizes to choose from");
        return -1;
    }
    float total = 0;
    for (float p : probability) {
        // NaN compares false with 0, so the sign test alone would let it through.
        if (!std::isfinite(p) || p < 0) {
            engine::Log::Error("ProbabilityController: a prize weight of " + std::to_string(p) +
                               " is not a probability");
            return -1;
        }
        total += p;
    }
    if (total > 1.0f + ProbabilityController::kTolerance) {
        engine::Log::Error("Overall probability is greater than 1");
        return -1;
    }
    if (total <= 0) {
        engine::Log::Error("ProbabilityController: every prize weight is 0");
        return -1;
    }
    return total;
}

}  // namespace

int ProbabilityController::ChoiceRandom(std::vector<BonusItem>& items) {
    std::stable_sort(items.begin(), items.end(),
                     [](const BonusItem& a, const BonusItem& b) { return b < a; });
    std::vector<float> percents;
    percents.reserve(items.size());
    for (const auto& item : items) percents.push_back(item.Percent());
    return GetRandom(percents);
}

int ProbabilityController::GetRandom(const std::vector<float>& probability) {
    // Checked before drawing, so that a bad list does not advance the shared generator.
    if (Total(probability) < 0) return -1;
    return GetRandom(probability, engine::Random::Value());
}

int ProbabilityController::GetRandom(const std::vector<float>& probability, float draw) {
    const float total = Total(probability);
    if (total < 0) return -1;
    // Kept in float, as the weights are, so that a draw on a cumulative bound picks the
    // lower index.
    float r = std::clamp(draw, 0.0f, 1.0f) * total;
    // With weights 0.2 and 0.2 a draw of 0.75 becomes about 0.3; that exceeds 0.2, leaves about
    // 0.1 and picks index 1.
    for (std::size_t i = 0; i < probability.size(); ++i) {
        if (r <= probability[i]) return static_cast<int>(i);
        r -= probability[i];
    }
    // Rounding in the subtractions can leave r just above the last weight.
    return static_cast<int>(probability.size()) - 1;
}

}  // namespace Korvane::Store
