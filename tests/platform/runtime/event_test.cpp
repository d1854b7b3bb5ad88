/*
 * Exercises the engine's Event type through behaviours spawned in a test world: adding and
 * removing handlers, changing the handler list while the event fires, and dropping handlers whose
 * target is gone. Both events are globals and outlive each test's world, so the fixture clears
 * them in TearDown, which runs before the world member is destroyed. Listener counts its calls,
 * and the tests read the result from it.
 */
#include <gtest/gtest.h>

#include "platform/runtime/event.h"
#include "platform/testing/test_world.h"

using namespace engine;

namespace {

Event<> g_switch;
Event<int> g_reward;

class Listener : public Behaviour {
public:
    int hits = 0;
    int lastAmount = 0;
    void Hit() { ++hits; }
    void HitAndLeave() {
        ++hits;
        g_switch.Remove(this, &Listener::HitAndLeave);
    }
    void Reward(int amount) {
        ++hits;
        lastAmount = amount;
    }
};

class EventTest : public ::testing::Test {
protected:
    void TearDown() override {
        g_switch.Clear();
        g_reward.Clear();
    }
    engine::testing::World world;
};

TEST_F(EventTest, AddIsIdempotentAndRemoveOfAStrangerDoesNothing) {
    auto& a = world.Spawn<Listener>();
    auto& b = world.Spawn<Listener>();
    g_switch.Add(&a, &Listener::Hit);
    g_switch.Add(&a, &Listener::Hit);
    g_switch.Remove(&b, &Listener::Hit);
    g_switch.Invoke();
    EXPECT_EQ(a.hits, 1);
    EXPECT_EQ(g_switch.Count(), 1);
}

TEST_F(EventTest, AHandlerMayRemoveItselfWhileTheEventFires) {
    auto& a = world.Spawn<Listener>();
    auto& b = world.Spawn<Listener>();
    g_switch.Add(&a, &Listener::HitAndLeave);
    g_switch.Add(&b, &Listener::Hit);
    // The first pass must still reach b although a leaves the list during it; the second reaches b
    // alone, hence 1 and 2 hits.
    g_switch.Invoke();
    g_switch.Invoke();
    EXPECT_EQ(a.hits, 1);
    EXPECT_EQ(b.hits, 2);
}

TEST_F(EventTest, AHandlerWhoseTargetWasDestroyedIsSkippedAndDropped) {
    auto& a = world.Spawn<Listener>();
    auto& b = world.Spawn<Listener>();
    g_reward.Add(&a, &Listener::Reward);
    g_reward.Add(&b, &Listener::Reward);
    Destroy(a.gameObject);
    // Destroy only takes effect when the frame ends, so a's handler has no dead target until this
    // step.
    world.Step();
    g_reward.Invoke(120);
    EXPECT_EQ(b.lastAmount, 120);
    EXPECT_EQ(g_reward.Count(), 1);
}

TEST_F(EventTest, TheSameMethodOnTwoTargetsIsTwoHandlers) {
    auto& a = world.Spawn<Listener>();
    auto& b = world.Spawn<Listener>();
    g_switch.Add(a, &Listener::Hit);
    g_switch.Add(b, &Listener::Hit);
    g_switch.Remove(a, &Listener::Hit);
    g_switch.Invoke();
    EXPECT_EQ(a.hits, 0);
    EXPECT_EQ(b.hits, 1);
}

}  // namespace
