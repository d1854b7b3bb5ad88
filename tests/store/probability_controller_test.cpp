/*
 * Checks how a prize index is drawn from a list of weights. With an explicit draw, GetRandom is
 * tested right at the bounds between prizes. Without one it makes its own draw, so those tests
 * look at the refusal value -1, the logged reason, or the share of each prize over many draws.
 * ChoiceRandom takes bonus items instead and is checked for the order it leaves them in.
 */
#include "store/probability_controller.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "platform/runtime/log.h"
#include "platform/testing/test_world.h"

using Korvane::Store::BonusItem;
using Korvane::Store::ProbabilityController;

namespace {

TEST(ProbabilityController, ADrawOnACumulativeBoundPicksTheLowerIndex) {
    struct Case {
        std::vector<float> p;
        float draw;
        int index;
    };
    // The running sums of the first list are 0.5, 0.8 and 1.0. A draw of 0.5 still belongs to
    // index 0, 0.501 to index 1, and 0.81 has passed 0.8, so it gives index 2.
    const Case cases[] = {
        {{0.5f, 0.3f, 0.2f}, 0.0f, 0},
        {{0.5f, 0.3f, 0.2f}, 0.5f, 0},
        {{0.5f, 0.3f, 0.2f}, 0.501f, 1},
        {{0.5f, 0.3f, 0.2f}, 0.79f, 1},
        {{0.5f, 0.3f, 0.2f}, 0.81f, 2},
        {{0.5f, 0.3f, 0.2f}, 1.0f, 2},
        // Weights below a whole: 25 and 25 percent are even chances.
        {{0.25f, 0.25f}, 0.5f, 0},
        {{0.25f, 0.25f}, 0.51f, 1},
        {{0.25f, 0.25f}, 1.0f, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("draw " + std::to_string(c.draw) + " over " + std::to_string(c.p.size()) + " weights");
        EXPECT_EQ(ProbabilityController::GetRandom(c.p, c.draw), c.index);
    }
}

TEST(ProbabilityController, WeightsThatCannotBeDrawnFromChooseNothing) {
    engine::testing::World world;
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        const char* name;
        std::vector<float> p;
        const char* log;
    };
    for (const Case& c : {Case{"none", {}, "no prizes"},
                          Case{"over a whole", {0.6f, 0.5f}, "Overall probability is greater than 1"},
                          Case{"all zero", {0, 0}, "every prize weight is 0"},
                          Case{"negative", {-0.1f, 0.5f}, "is not a probability"},
                          Case{"not a number", {nan, 0.5f}, "is not a probability"}}) {
        SCOPED_TRACE(c.name);
        // Two cases expect the same message, so the log is emptied first; otherwise text left by
        // one could pass the next.
        engine::Log::Clear();
        EXPECT_EQ(ProbabilityController::GetRandom(c.p), -1);
        EXPECT_TRUE(engine::Log::Contains(c.log));
    }
    // Percentages rounded by hand may add up to a hair over a whole.
    EXPECT_GE(ProbabilityController::GetRandom({0.33334f, 0.33333f, 0.33334f}), 0);
}

TEST(ProbabilityController, ChoiceSortsMostLikelyFirstKeepingTheOrderOfEqualWeights) {
    engine::testing::World world;
    // The sort happens in the caller's vector. Weights 20, 50, 20 and 10 put b first, and a stays
    // ahead of c because they tie.
    std::vector<BonusItem> items = {{"a", 1, 20, 0}, {"b", 2, 50, 60}, {"c", 3, 20, 120}, {"d", 4, 10, 180}};
    ASSERT_GE(ProbabilityController::ChoiceRandom(items), 0);
    std::string order;
    for (const auto& item : items) order += item.name;
    EXPECT_EQ(order, "bacd");
}

TEST(ProbabilityController, EachPrizeComesUpInProportionToItsWeight) {
    engine::testing::World world(7);
    const std::vector<float> p = {0.5f, 0.3f, 0.2f};
    int counts[3] = {};
    const int draws = 20000;
    for (int i = 0; i < draws; ++i) ++counts[ProbabilityController::GetRandom(p)];
    // At p = 0.5 the share over 20000 draws has a standard deviation of about 0.0035, so 0.015
    // allows over four deviations.
    for (int i = 0; i < 3; ++i)
        EXPECT_NEAR(counts[i] / double(draws), p[static_cast<std::size_t>(i)], 0.015) << i;
}

}  // namespace
