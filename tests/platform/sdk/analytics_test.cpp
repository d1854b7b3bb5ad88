/*
 * Drives the analytics service through a simulated world and checks when its answers arrive and
 * which events it keeps. The service is one instance shared by the whole process, so the fixture
 * resets it around each test. Answers to the dependency check come only as the world steps frames,
 * while logged events are readable at once through the recent list.
 */
#include "platform/sdk/analytics.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/runtime/log.h"
#include "platform/runtime/scene.h"
#include "platform/runtime/time.h"
#include "platform/testing/test_world.h"

using namespace engine;
using namespace engine::sdk;

namespace {

class AnalyticsTest : public ::testing::Test {
protected:
    // The instance outlives the fixture, so without this reset a scripted status or kept events
    // from an earlier test would show up here.
    void SetUp() override { analytics.Reset(); }
    void TearDown() override { analytics.Reset(); }
    engine::testing::World world;
    Analytics& analytics = Analytics::Instance();
};

TEST_F(AnalyticsTest, TheDependencyCheckAnswersOnALaterFrame) {
    for (DependencyStatus scripted : {DependencyStatus::Available, DependencyStatus::Unavailable}) {
        SCOPED_TRACE(static_cast<int>(scripted));
        analytics.SetDependencyStatus(scripted);
        std::vector<std::pair<DependencyStatus, std::int64_t>> answers;
        // The frame is taken anew on each pass because the world keeps running: the second pass
        // starts three frames later than the first.
        const std::int64_t askedAt = Time::FrameCount();
        analytics.CheckAndFixDependencies(
            [&](DependencyStatus s) { answers.emplace_back(s, Time::FrameCount()); });
        EXPECT_TRUE(answers.empty()) << "never inside the call";
        world.Step(3);
        ASSERT_EQ(answers.size(), 1u);
        EXPECT_EQ(answers[0].first, scripted);
        // Three frames were stepped but the answer carries the number of the first one, so it came
        // on the next frame and was not repeated on the other two.
        EXPECT_EQ(answers[0].second, askedAt + 1);
    }
}

// Asks in its first update; the scene closes in the same frame for the one that leaves.
class Asker : public Behaviour {
public:
    int* calls = nullptr;
    int weight = 1;
    bool leave = false;
    void Update() override {
        if (Time::FrameCount() != 1) return;
        // The callback copies the pointer and the weight instead of capturing this, which may be
        // gone by the time an answer is due; this is passed separately as the owner.
        Analytics::Instance().CheckAndFixDependencies([c = calls, w = weight](DependencyStatus) { *c += w; },
                                                      this);
        if (leave) Destroy(gameObject);
    }
};

TEST_F(AnalyticsTest, AnAnswerForADestroyedOwnerIsDropped) {
    int calls = 0;
    auto& leaving = world.Spawn<Asker>();
    leaving.calls = &calls;
    // The weights differ so that the sum tells who was answered: 1 is the staying asker alone, 101
    // would be both.
    leaving.weight = 100;
    leaving.leave = true;
    world.Spawn<Asker>().calls = &calls;
    world.Step(3);
    EXPECT_EQ(calls, 1);
}

TEST_F(AnalyticsTest, KeepsOnlyTheLastFewEventsAndNothingWhileCollectionIsOff) {
    for (int i = 0; i < 20; ++i) analytics.LogEvent("level_start", {{"level", std::int64_t{i}}});
    ASSERT_EQ(analytics.RecentEvents().size(), Analytics::kKeptEvents);
    // Levels 0 to 19 were logged, so with N kept the oldest left is 20 - N; a limit of 5, for
    // example, would leave 15 to 19.
    EXPECT_EQ(std::get<std::int64_t>(analytics.RecentEvents().front().parameters[0].value),
              20 - static_cast<std::int64_t>(Analytics::kKeptEvents));
    EXPECT_EQ(std::get<std::int64_t>(analytics.RecentEvents().back().parameters[0].value), 19);

    analytics.SetCollectionEnabled(false);
    analytics.LogEvent("level_end", {{"result", std::string("won")}, {"time", 31.5}});
    EXPECT_EQ(analytics.RecentEvents().back().name, "level_start");
    analytics.SetCollectionEnabled(true);
    analytics.LogEvent("level_end", {{"result", std::string("won")}, {"time", 31.5}});
    EXPECT_EQ(analytics.RecentEvents().back().name, "level_end");
    EXPECT_EQ(std::get<double>(analytics.RecentEvents().back().parameters[1].value), 31.5);
}

TEST_F(AnalyticsTest, MalformedEventNamesAreLoggedAndDropped) {
    for (const char* name : {"", "1st_level", "level end", "a_name_that_is_far_too_long_for_the_network_x"}) {
        SCOPED_TRACE(name);
        // Cleared on each pass so that the message found belongs to this name and not to the one
        // before.
        Log::Clear();
        analytics.LogEvent(name);
        EXPECT_TRUE(Log::Contains("dropped"));
        EXPECT_TRUE(analytics.RecentEvents().empty());
    }
    analytics.LogEvent("Level_2_done");
    EXPECT_EQ(analytics.RecentEvents().size(), 1u);
}

}  // namespace
