/*
 * Checks coroutines and named timed calls that behaviours run on the engine's frame loop. Runner's
 * coroutines leave their marks in steps and frames; a test starts one, advances the world by hand
 * and compares those marks. A coroutine runs inside StartCoroutine up to its first wait and then
 * continues from the world's steps, so the counts depend on both. Caller does the same for calls
 * scheduled by name.
 */
#include <gtest/gtest.h>

#include "platform/runtime/log.h"
#include "platform/runtime/time.h"
#include "platform/testing/test_world.h"

using namespace engine;

namespace {

class Runner : public Behaviour {
public:
    int steps = 0;
    std::vector<std::int64_t> frames;
    bool flag = false;

    // Works first and waits afterwards, so the first pass belongs to the frame of the start.
    // Started in frame 0 with n = 3 it records 0, 1, 2, and needs a third step to leave the last
    // wait and finish.
    Routine CountFrames(int n) {
        for (int i = 0; i < n; ++i) {
            ++steps;
            frames.push_back(Time::FrameCount());
            co_await NextFrame();
        }
    }
    Routine WaitScaled(float s) {
        co_await Seconds(s);
        ++steps;
    }
    Routine WaitUnscaled(float s) {
        co_await UnscaledSeconds(s);
        ++steps;
    }
    Routine EndTwice() {
        co_await EndOfFrame();
        frames.push_back(Time::FrameCount());
        co_await EndOfFrame();
        frames.push_back(Time::FrameCount());
    }
    Routine WaitFlag() {
        // Reads the live flag at each poll, so a change made after the start is seen.
        co_await Until([this] { return flag; });
        ++steps;
    }
    Routine Child() {
        co_await Seconds(0.1f);
        steps += 10;
    }
    // Adds 1 before the child, 10 inside it and 1 after it, so the value of steps tells how far a
    // run got: 1, 11 or 12.
    Routine Parent() {
        ++steps;
        co_await Child();
        ++steps;
    }
    Routine DeactivateSelf() {
        ++steps;
        co_await NextFrame();
        gameObject.SetActive(false);
        ++steps;  // runs on: stopping takes effect when it suspends
        co_await NextFrame();
        ++steps;
    }
};

class RoutineTest : public ::testing::Test {
protected:
    engine::testing::World world;
    // Initialised from world, so world has to stay declared above it.
    Runner& runner = world.Spawn<Runner>();
};

TEST_F(RoutineTest, RunsSynchronouslyToTheFirstSuspensionThenOncePerFrame) {
    runner.StartCoroutine(runner.CountFrames(3));
    EXPECT_EQ(runner.steps, 1);
    world.Step();
    EXPECT_EQ(runner.steps, 2);
    world.Step(5);
    EXPECT_EQ(runner.frames, (std::vector<std::int64_t>{0, 1, 2}));
}

TEST_F(RoutineTest, StopsWhenItsObjectIsDeactivated) {
    auto h = runner.StartCoroutine(runner.CountFrames(100));
    world.Step(2);
    runner.gameObject.SetActive(false);
    // The handle reports the stop at once, without waiting for a step.
    EXPECT_FALSE(h.Running());
    int before = runner.steps;
    runner.gameObject.SetActive(true);
    world.Step(3);
    EXPECT_EQ(runner.steps, before) << "reactivation does not resume a stopped routine";
}

TEST_F(RoutineTest, ARoutineThatDeactivatesItsOwnObjectEndsAtItsNextSuspension) {
    runner.StartCoroutine(runner.DeactivateSelf());
    world.Step(3);
    // One step before the first wait and one after SetActive(false); the third increment lies
    // behind the second wait and is not reached.
    EXPECT_EQ(runner.steps, 2);
}

TEST_F(RoutineTest, StartingOnAnInactiveObjectLogsAndStartsNothing) {
    runner.gameObject.SetActive(false);
    // Calling CountFrames only builds the routine. Its body does not run until a start succeeds,
    // so steps stays 0 and the handle is empty.
    auto h = runner.StartCoroutine(runner.CountFrames(3));
    EXPECT_FALSE(h);
    EXPECT_EQ(runner.steps, 0);
    EXPECT_TRUE(Log::Contains("is inactive"));
}

TEST_F(RoutineTest, ScaledWaitsFreezeAtTimeScaleZeroUnscaledWaitsGoOn) {
    runner.StartCoroutine(runner.WaitScaled(0.5f));
    runner.StartCoroutine(runner.WaitUnscaled(0.5f));
    Time::SetTimeScale(0);
    // One second is enough for both 0.5 s waits, but at scale 0 only the unscaled clock moves. The
    // scaled wait ends after the later 0.6 s.
    world.StepSeconds(1.0f);
    EXPECT_EQ(runner.steps, 1) << "only the unscaled wait ended";
    Time::SetTimeScale(1);
    world.StepSeconds(0.6f);
    EXPECT_EQ(runner.steps, 2);
}

TEST_F(RoutineTest, AZeroWaitStillTakesAFrame) {
    runner.StartCoroutine(runner.WaitScaled(0));
    EXPECT_EQ(runner.steps, 0);
    world.Step();
    EXPECT_EQ(runner.steps, 1);
}

TEST_F(RoutineTest, TwoEndOfFrameWaitsInARowTakeTwoFrames) {
    world.Step();
    runner.StartCoroutine(runner.EndTwice());
    world.Step(3);
    ASSERT_EQ(runner.frames.size(), 2u);
    EXPECT_EQ(runner.frames[1] - runner.frames[0], 1);
}

TEST_F(RoutineTest, ConditionIsPolledFromTheNextFrame) {
    // The condition already holds, yet the routine still suspends once before it is polled.
    runner.flag = true;
    runner.StartCoroutine(runner.WaitFlag());
    EXPECT_EQ(runner.steps, 0);
    world.Step();
    EXPECT_EQ(runner.steps, 1);
}

TEST_F(RoutineTest, AwaitedChildRunsInsideItsParentAndStopsWithIt) {
    auto h = runner.StartCoroutine(runner.Parent());
    EXPECT_EQ(runner.steps, 1);
    world.StepSeconds(0.2f);
    EXPECT_EQ(runner.steps, 12);
    EXPECT_FALSE(h.Running());

    runner.steps = 0;
    h = runner.StartCoroutine(runner.Parent());
    // Stopping the parent during the child's wait ends both: steps keeps the 1 from before the
    // child and never gets the child's 10.
    runner.StopCoroutine(h);
    world.StepSeconds(0.2f);
    EXPECT_EQ(runner.steps, 1);
}

TEST_F(RoutineTest, RestartStopsTheRunningInstanceFirst) {
    RoutineHandle h;
    runner.RestartCoroutine(h, runner.CountFrames(100));
    runner.RestartCoroutine(h, runner.CountFrames(100));
    world.Step(2);
    // Two instances running side by side would have reached 6.
    EXPECT_EQ(runner.steps, 4) << "one instance at a time: 2 synchronous starts + 2 frames";
    runner.StopAllCoroutines();
    world.Step(2);
    EXPECT_EQ(runner.steps, 4);
}

class Caller : public Behaviour {
public:
    // Points at a counter in the test, so the count can still be read after the Caller has been
    // destroyed.
    int* calls = nullptr;
    void Hit() { ++*calls; }
};

TEST(TimedCalls, ByNameWithRepeatAndCancel) {
    engine::testing::World world;
    int calls = 0;
    auto& c = world.Spawn<Caller>();
    c.calls = &calls;
    c.Invoke("Hit", &Caller::Hit, 0.5f);
    EXPECT_TRUE(c.IsInvoking("Hit"));
    world.StepSeconds(0.45f);
    EXPECT_EQ(calls, 0);
    world.StepSeconds(0.1f);
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(c.IsInvoking("Hit"));

    // The name is only a label and need not match the method. Calls fall at 0.1, 0.3 and 0.5 s, so
    // 0.55 s gives three; the next would come at 0.7 s.
    c.InvokeRepeating("Tick", &Caller::Hit, 0.1f, 0.2f);
    world.StepSeconds(0.55f);
    EXPECT_EQ(calls, 1 + 3);
    c.CancelInvoke("Tick");
    world.StepSeconds(1.0f);
    EXPECT_EQ(calls, 4);

    c.Invoke("Hit", &Caller::Hit, 0.1f);
    Time::SetTimeScale(0);
    world.StepSeconds(1.0f);
    EXPECT_EQ(calls, 4) << "timed calls run on scaled time";
    Time::SetTimeScale(1);
    Destroy(c.gameObject);
    world.StepSeconds(1.0f);
    EXPECT_EQ(calls, 4) << "a destroyed target's call is dropped";
}

}  // namespace
