/*
 * Checks the layout of trace lines, which engine events are traced on their own, and the range and
 * seed rules of the random generator. Format is tested directly; the automatic lines are read back
 * by event name.
 */
#include <gtest/gtest.h>

#include "platform/runtime/log.h"
#include "platform/runtime/random.h"
#include "platform/runtime/time.h"
#include "platform/runtime/trace.h"
#include "platform/testing/test_world.h"

namespace {

TEST(Trace, LinesCarryFrameScaledTimeEventAndFieldsInOrder) {
    // Time is rounded to three decimals, 1.23456 to 1.235, and quotes and newlines in a string
    // value are escaped.
    EXPECT_EQ(engine::Trace::Format(12, 1.23456, "kill", {{"count", 3}, {"target", "Soldier \"A\"\n"}}),
              R"({"frame":12,"t":1.235,"event":"kill","count":3,"target":"Soldier \"A\"\n"})");
    EXPECT_EQ(engine::Trace::Format(0, 0, "dialog", {{"title", ""}, {"full_screen", true}}),
              R"({"frame":0,"t":0.000,"event":"dialog","title":"","full_screen":true})");
}

TEST(Trace, TimeScaleChangesAndErrorLinesAreTraced) {
    engine::testing::World world;
    world.Step(2);
    engine::Time::SetTimeScale(0);
    engine::Time::SetTimeScale(0);  // no change, no line
    engine::Log::Error("broken asset");
    engine::Log::Info("not traced");
    auto scale = engine::Trace::RecordedEvents("time_scale");
    ASSERT_EQ(scale.size(), 1u);
    EXPECT_NE(scale[0].find("\"frame\":2"), std::string::npos);
    EXPECT_NE(scale[0].find("\"value\":0"), std::string::npos);
    auto errors = engine::Trace::RecordedEvents("log_error");
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("\"text\":\"broken asset\""), std::string::npos);
}

TEST(Random, RangeRulesAndTheSameSeedGivingTheSameDraws) {
    engine::Random::Seed(5);
    std::vector<int> first;
    bool sawHigh = false;
    for (int i = 0; i < 2000; ++i) {
        int v = engine::Random::Range(5, 10);
        ASSERT_GE(v, 5);
        ASSERT_LT(v, 10) << "the upper bound of an integer range is excluded";
        // 9 is the largest value allowed; with five possible values, missing it in 2000 draws is
        // practically impossible.
        sawHigh |= v == 9;
        first.push_back(v);
        float f = engine::Random::Range(0.5f, 0.75f);
        ASSERT_GE(f, 0.5f);
        ASSERT_LE(f, 0.75f);
    }
    EXPECT_TRUE(sawHigh);
    EXPECT_EQ(engine::Random::Range(3, 3), 3);
    engine::Random::Seed(5);
    for (int expected : first) {
        ASSERT_EQ(engine::Random::Range(5, 10), expected);
        // The result is dropped, but the draw keeps the order of calls equal to the first pass, on
        // which the same results depend.
        engine::Random::Range(0.5f, 0.75f);
    }
}

}  // namespace
