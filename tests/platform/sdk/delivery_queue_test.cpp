/*
 * Checks the order and lifetime of callbacks posted to a delivery queue, which run as a test world
 * steps its frames. Each callback records a label, so the vector shows both order and omissions.
 */
#include "platform/sdk/delivery_queue.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/runtime/log.h"
#include "platform/runtime/time.h"
#include "platform/testing/test_world.h"

using namespace engine;
using namespace engine::sdk;

namespace {

TEST(DeliveryQueue, DeliversByDueTimeThenPostingOrder) {
    engine::testing::World world;
    DeliveryQueue queue;
    std::vector<std::string> got;
    // Posted first but due last: half a second is 30 frames here, while the two posts without a
    // delay run on frame 1 in posting order.
    queue.Post([&] { got.push_back("slow@" + std::to_string(Time::FrameCount())); }, 0.5);
    queue.Post([&] { got.push_back("first@" + std::to_string(Time::FrameCount())); });
    queue.Post([&] { got.push_back("second@" + std::to_string(Time::FrameCount())); });
    world.StepSeconds(0.5f);
    EXPECT_EQ(got, (std::vector<std::string>{"first@1", "second@1", "slow@30"}));
    EXPECT_TRUE(queue.Empty());
}

TEST(DeliveryQueue, AnswersLeftByAnEndedWorldNeverReachTheNextOne) {
    // Declared outside both worlds so that it outlives the first with an answer still pending.
    DeliveryQueue queue;
    std::vector<std::string> got;
    {
        engine::testing::World first;
        queue.Post([&] { got.push_back("stale"); });
    }
    engine::testing::World second;
    queue.Post([&] { got.push_back("fresh"); });
    EXPECT_TRUE(Log::Contains("1 pending answer(s) of an ended world dropped"));
    second.Step();
    EXPECT_EQ(got, std::vector<std::string>{"fresh"});
}

}  // namespace
