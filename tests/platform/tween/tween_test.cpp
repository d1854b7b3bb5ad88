/*
 * Runs tweens in a simulated world and checks the values they write, when they complete and what
 * stops them. A test starts a tween through Tween, chains settings on the returned handle, steps
 * the world by a counted number of frames, and then reads the transform or the variable that the
 * setter wrote. Nothing moves between steps, so positions can be compared at exact frames. The
 * fixture gives each of its tests a new world; one test leaves the fixture out to see what happens
 * with no world. Log lines are part of the expected result where arguments are bad.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/runtime/log.h"
#include "platform/runtime/scene.h"
#include "platform/runtime/time.h"
#include "platform/testing/test_world.h"
#include "platform/tween/tween.h"

using namespace engine;

namespace {

// The frame rate the world steps at. The literal frame counts in the tests rest on it too: 15
// frames are a quarter of a second.
constexpr int kFramesPerSecond = 60;

class TweenTest : public ::testing::Test {
protected:
    engine::testing::World world;
};

struct EasePoint {
    int authored;  // the integer content stores
    float t;       // fraction of the duration
    float value;   // the curve there
};

TEST_F(TweenTest, EachCurvePassesItsKnownPointAndEndsExactlyAtTheDuration) {
    const std::vector<EasePoint> points = {
        {1, 0.5f, 0.5f},           // linear
        {2, 0.5f, 0.75f},          // out quad
        {3, 0.5f, 0.25f},          // in quad
        {4, 0.25f, 0.125f},        // in-out quad
        {5, 0.5f, 0.125f},         // in cubic
        {6, 0.5f, 0.875f},         // out cubic
        {7, 0.25f, 0.0625f},       // in-out cubic
        {14, 0.5f, 0.29289322f},   // in sine: 1 - cos(pi/4)
        {15, 0.5f, 0.70710678f},   // out sine: sin(pi/4)
        {16, 0.25f, 0.14644661f},  // in-out sine
        {26, 0.5f, -0.0876975f},   // in back dips below the start
        {27, 0.5f, 1.0876975f},    // out back overshoots the end
        {28, 0.25f, -0.0996818f},  // in-out back dips in its first half
    };
    for (const auto& p : points) {
        SCOPED_TRACE("ease " + std::to_string(p.authored));
        auto& go = GameObject::Create("mover");
        auto handle = Tween::Move(go, {10, 0, 0}, 1.0f).SetEase(static_cast<Ease>(p.authored));
        // The fractions in the table are 0.5 and 0.25, which give exactly 30 and 15 frames, so the
        // cast loses nothing.
        int sample = static_cast<int>(p.t * kFramesPerSecond);
        world.Step(sample);
        // The move runs from the origin to x = 10, so the curve value is scaled by ten: ease 26 at
        // half time should be at about -0.877, behind the start.
        EXPECT_NEAR(go.transform.Position().x, 10.0f * p.value, 1e-3f);
        // Brings the total to 59 frames whatever the sample was, so that the single step below is
        // the one that reaches the full second.
        world.Step(kFramesPerSecond - 1 - sample);
        EXPECT_TRUE(handle.IsActive()) << "one frame before the end it still runs";
        world.Step();
        // Compared exactly: the last frame must land on the target itself, with no rounding error
        // left over from the curve.
        EXPECT_EQ(go.transform.Position(), Vector3(10, 0, 0));
        EXPECT_FALSE(handle.IsActive());
        Destroy(go);
    }
    // An unknown number falls back to linear with a log line, so this proves that the numbers in
    // the table were recognised.
    EXPECT_FALSE(Log::Contains("unknown ease"));
}

TEST_F(TweenTest, BackCurvesLeaveTheRangeOnTheWay) {
    auto& out = GameObject::Create("out");
    auto& in = GameObject::Create("in");
    Tween::MoveLocal(out, {1, 0, 0}, 0.5f).SetEase(Ease::EaseOutBack);
    Tween::MoveLocal(in, {1, 0, 0}, 0.5f).SetEase(Ease::EaseInBack);
    // Both objects start at 0, so any value of `lowest` below 0 comes from the curve dipping
    // behind the start.
    float highest = 0, lowest = 0;
    // Half a second is 30 frames, the whole duration. Looking at every frame catches the extremes,
    // which lie between the ends, and leaves both tweens finished for the exact checks below.
    for (int i = 0; i < kFramesPerSecond / 2; ++i) {
        world.Step();
        highest = std::max(highest, out.transform.LocalPosition().x);
        lowest = std::min(lowest, in.transform.LocalPosition().x);
    }
    EXPECT_GT(highest, 1.05f);
    EXPECT_LT(lowest, -0.05f);
    EXPECT_EQ(out.transform.LocalPosition().x, 1.0f);
    EXPECT_EQ(in.transform.LocalPosition().x, 1.0f);
}

// A count of 2 means two full trips there and back. Each leg takes 60 frames, so the tween ends at
// frame 240, back at its start value 0.
TEST_F(TweenTest, PingPongGoesThereAndBackCountTimesThenCompletesOnceAtTheStart) {
    float value = -1;
    int completed = 0;
    Tween::Value(0.0f, 1.0f, 1.0f, [&](float v) { value = v; }).SetLoopPingPong(2).SetOnComplete([&] {
        ++completed;
    });
    struct Sample {
        int frames;
        float value;
    };
    // Cumulative frames from the start and the value expected there.
    const std::vector<Sample> samples = {{30, 0.5f},  {60, 1.0f},  {90, 0.5f}, {120, 0.0f},
                                         {150, 0.5f}, {180, 1.0f}, {210, 0.5f}};
    int stepped = 0;
    for (const auto& s : samples) {
        // The table counts from the start, so only the difference is stepped: 30 for the first
        // row, then 60 - 30 = 30 for the second.
        world.Step(s.frames - stepped);
        stepped = s.frames;
        EXPECT_NEAR(value, s.value, 1e-4f) << "at frame " << s.frames;
    }
    EXPECT_EQ(completed, 0);
    // The remaining 30 frames end the second trip. Completion must not come earlier, for instance
    // at frame 120, where the value is also 0.
    world.Step(240 - stepped);
    EXPECT_EQ(value, 0.0f);
    EXPECT_EQ(completed, 1);
    // Two more seconds show that a finished tween neither writes again nor completes a second
    // time.
    world.Step(120);
    EXPECT_EQ(value, 0.0f);
    EXPECT_EQ(completed, 1);
}

TEST_F(TweenTest, PingPongWithoutACountKeepsGoing) {
    float value = 0;
    auto handle = Tween::Value(0.0f, 1.0f, 0.5f, [&](float v) { value = v; }).SetLoopPingPong();
    // 10.25 s are 20.5 legs of half a second. After 20 legs the value is back at 0, and half of
    // the next upward leg gives 0.5.
    world.StepSeconds(10.25f);
    EXPECT_TRUE(handle.IsActive());
    EXPECT_NEAR(value, 0.5f, 1e-3f);
}

TEST_F(TweenTest, KillStopsOneTweenAndKillAllStopsEveryTweenOnItsObject) {
    auto& a = GameObject::Create("a");
    auto& b = GameObject::Create("b");
    bool completed = false;
    // The handles are kept so that the tweens on one object can be checked one by one after a
    // single Kill and after KillAll.
    auto byHandle = Tween::MoveLocal(a, {1, 0, 0}, 1.0f).SetOnComplete([&] { completed = true; });
    auto scaleA = Tween::Scale(a, {2, 2, 2}, 1.0f);
    auto rotateA = Tween::RotateAroundLocal(a, Vector3::Up(), 90, 1.0f);
    Tween::MoveLocal(b, {1, 0, 0}, 1.0f);
    world.Step(15);

    byHandle.Kill();
    // Kill leaves the object where the last step put it, neither at the start nor at the target.
    Vector3 stoppedAt = a.transform.LocalPosition();
    world.Step(15);
    EXPECT_EQ(a.transform.LocalPosition(), stoppedAt);
    EXPECT_FALSE(byHandle.IsActive());
    EXPECT_TRUE(scaleA.IsActive());

    Tween::KillAll(a);
    Vector3 scaleNow = a.transform.LocalScale();
    // The other object's tween has run 30 of its 60 frames, so one more second is enough to finish
    // it. That is why the active count can be zero at the end.
    world.StepSeconds(1.0f);
    EXPECT_EQ(a.transform.LocalScale(), scaleNow);
    EXPECT_FALSE(scaleA.IsActive());
    EXPECT_FALSE(rotateA.IsActive());
    EXPECT_FALSE(completed) << "a killed tween does not complete";
    EXPECT_EQ(b.transform.LocalPosition(), Vector3(1, 0, 0)) << "the other object's tween went on";
    EXPECT_EQ(Tween::ActiveCount(), 0);
}

TEST_F(TweenTest, CompletionRunsOnceAndMayChainOrKillFromInside) {
    auto& go = GameObject::Create("go");
    int first = 0, second = 0;
    // Declared before the tween because the callback captures it by reference; by the time the
    // callback runs, the assignment below has filled it in.
    TweenHandle self;
    self = Tween::MoveLocal(go, {1, 0, 0}, 0.25f).SetOnComplete([&] {
        ++first;
        self.Kill();  // already finished: harmless
        // Started from inside the completion callback, this tween must begin at (1, 0, 0) and take
        // a full 0.25 s of its own. The first check still sees (1, 0, 0), so it gets no progress
        // in the step that created it.
        Tween::MoveLocal(go, {1, 1, 0}, 0.25f).SetOnComplete([&] { ++second; });
    });
    world.StepSeconds(0.25f);
    EXPECT_EQ(first, 1);
    EXPECT_EQ(go.transform.LocalPosition(), Vector3(1, 0, 0));
    world.StepSeconds(0.25f);
    EXPECT_EQ(go.transform.LocalPosition(), Vector3(1, 1, 0));
    world.StepSeconds(1.0f);
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 1);
}

TEST_F(TweenTest, ScaledTweenFreezesAtTimeScaleZeroWhileAnUnscaledOneGoesOn) {
    float scaled = -1, unscaled = -1;
    Tween::Value(0.0f, 1.0f, 1.0f, [&](float v) { scaled = v; });
    Tween::Value(0.0f, 1.0f, 1.0f, [&](float v) { unscaled = v; }).SetIgnoreTimeScale(true);
    world.Step(15);
    Time::SetTimeScale(0);
    // The scaled tween stays at 15 / 60 = 0.25, while the other reaches 45 / 60 = 0.75.
    world.Step(30);
    EXPECT_NEAR(scaled, 0.25f, 1e-4f);
    EXPECT_NEAR(unscaled, 0.75f, 1e-4f);
    world.Step(15);
    EXPECT_EQ(unscaled, 1.0f);
    Time::SetTimeScale(1);
    // The scaled tween resumes where it froze: 15 + 45 frames make its full second, with no jump
    // for the time it stood still.
    world.Step(45);
    EXPECT_EQ(scaled, 1.0f);
}

TEST_F(TweenTest, TweenOnADestroyedObjectStopsSilently) {
    auto& mover = GameObject::Create("mover");
    auto& owner = GameObject::Create("owner");
    int completed = 0, setterCalls = 0;
    auto move = Tween::Move(mover, {5, 5, 5}, 1.0f).SetOnComplete([&] { ++completed; });
    // The setter does not touch the owner. Passing the owner ties the tween's life to it, so
    // destroying it must end the calls.
    auto value = Tween::Value(owner, 0.0f, 1.0f, 1.0f, [&](float) { ++setterCalls; }).SetOnComplete([&] {
        ++completed;
    });
    world.Step(10);
    Destroy(mover);
    Destroy(owner);
    world.Step();
    // Read after the step that follows Destroy, so the test does not depend on whether the setter
    // still runs during that step.
    int callsAtDestroy = setterCalls;
    world.StepSeconds(2.0f);
    EXPECT_FALSE(move.IsActive());
    EXPECT_FALSE(value.IsActive());
    EXPECT_EQ(setterCalls, callsAtDestroy);
    EXPECT_EQ(completed, 0);
    // An object that goes away in mid-tween is normal in a game, so nothing above Info may be
    // logged.
    for (const auto& line : Log::Lines()) EXPECT_EQ(line.level, LogLevel::Info) << line.text;
    // Handles to the dead tweens stay harmless.
    move.SetEase(Ease::EaseOutBack).SetDelay(1).Kill();
}

TEST_F(TweenTest, DelayWaitsAndTheStartIsReadWhenTheTweenBegins) {
    auto& go = GameObject::Create("go");
    Tween::MoveLocal(go, {10, 0, 0}, 0.5f).SetDelay(0.5f);
    world.Step(15);
    EXPECT_EQ(go.transform.LocalPosition(), Vector3::Zero());
    go.transform.SetLocalPosition({4, 0, 0});  // moved by something else while waiting
    // The first 15 frames finish the 30-frame delay and the next 15 are half of the move: from 4
    // to 10, halfway is 7. A start read at creation would give 5.
    world.Step(15 + 15);
    EXPECT_NEAR(go.transform.LocalPosition().x, 7.0f, 1e-3f);
    world.Step(15);
    EXPECT_EQ(go.transform.LocalPosition(), Vector3(10, 0, 0));
}

TEST_F(TweenTest, RotateAroundLocalTurnsTheLongWayAboutTheObjectsOwnAxis) {
    auto& go = GameObject::Create("coin");
    // Turned beforehand so that the object's forward differs from the world's; a rotation about
    // the world axis would fail the checks.
    go.transform.SetLocalEulerAngles({0, 90, 0});
    const Vector3 forward = go.transform.Forward();
    const Vector3 up = go.transform.Up();
    // -1080 degrees about forward in 12 s: a quarter turn every second.
    Tween::RotateAroundLocal(go, Vector3::Forward(), -1080, 12.0f);
    struct Sample {
        float seconds;
        Vector3 right;  // where the object's right points then, in terms of its start frame
    };
    const Vector3 startRight = go.transform.Right();
    // At -90 degrees per second, right points down after 1 s, backwards after 2, up after 3 and
    // home after 4. At 6 s it has made one and a half turns and is opposite again.
    const std::vector<Sample> samples = {
        {1, up * -1.0f}, {2, startRight * -1.0f}, {3, up}, {4, startRight}, {6, startRight * -1.0f}};
    float stepped = 0;
    for (const auto& s : samples) {
        world.StepSeconds(s.seconds - stepped);
        stepped = s.seconds;
        SCOPED_TRACE("after " + std::to_string(s.seconds) + " s");
        EXPECT_LT(Vector3::Distance(go.transform.Right(), s.right), 1e-3f);
        EXPECT_LT(Vector3::Distance(go.transform.Forward(), forward), 1e-3f) << "turns about its own forward";
    }
    world.StepSeconds(12 - stepped);
    EXPECT_LT(Quaternion::Angle(go.transform.LocalRotation(), Quaternion::Euler(0, 90, 0)), 0.05f);
    EXPECT_EQ(Tween::ActiveCount(), 0);
}

TEST_F(TweenTest, MoveReachesAWorldPointUnderAParentAndMoveLocalAndScaleReachLocalValues) {
    auto& parent = GameObject::Create("parent");
    // The parent is moved and turned, so the same numbers mean different places in world and local
    // space and a mix-up of the two shows.
    parent.transform.SetPosition({100, 0, 0});
    parent.transform.SetLocalEulerAngles({0, 90, 0});
    // The trailing underscore keeps this from hiding the fixture's `world`, which is stepped
    // below.
    auto& world_ = GameObject::Create("world", &parent.transform);
    auto& local = GameObject::Create("local", &parent.transform);
    Tween::Move(world_, {1, 2, 3}, 0.25f);
    Tween::MoveLocal(local, {1, 2, 3}, 0.25f);
    Tween::Scale(local, {0.5f, 2, 3}, 0.25f);
    world.StepSeconds(0.25f);
    // The world position goes through the parent's transform and back, hence the tolerance. The
    // local values are written directly and compare exactly.
    EXPECT_LT(Vector3::Distance(world_.transform.Position(), {1, 2, 3}), 1e-4f);
    EXPECT_EQ(local.transform.LocalPosition(), Vector3(1, 2, 3));
    EXPECT_EQ(local.transform.LocalScale(), Vector3(0.5f, 2, 3));
}

TEST_F(TweenTest, ValueWithAReaderStartsFromTheCurrentValue) {
    auto& panel = GameObject::Create("panel");
    Vector3 anchored{0, -300, 0};
    // The first function supplies the start, here y = -300, and the last one writes the result.
    // Halfway in time this curve is also halfway in value, so y is then -150.
    Tween::Value(
        panel, [&] { return anchored; }, Vector3{0, 0, 0}, 0.5f, [&](Vector3 v) { anchored = v; })
        .SetEase(Ease::EaseInOutBack);
    world.StepSeconds(0.25f);
    EXPECT_NEAR(anchored.y, -150.0f, 1e-2f);
    world.StepSeconds(0.25f);
    EXPECT_EQ(anchored, Vector3(0, 0, 0));
}

TEST_F(TweenTest, BadArgumentsAreLoggedAndGiveSafeTweens) {
    float value = -1;
    Tween::Value(0.0f, 1.0f, 1.0f, [&](float v) { value = v; }).SetEase(static_cast<Ease>(99));
    EXPECT_EQ(Log::Count("unknown ease 99"), 1);
    world.Step(30);
    EXPECT_NEAR(value, 0.5f, 1e-4f) << "an unknown curve runs linear";

    float instant = -1;
    bool done = false;
    // A negative duration is logged and then acts like zero: the end value and the completion both
    // arrive with the next step.
    Tween::Value(0.0f, 3.0f, -2.0f, [&](float v) { instant = v; }).SetOnComplete([&] { done = true; });
    EXPECT_TRUE(Log::Contains("duration must not be negative"));
    world.Step();
    EXPECT_EQ(instant, 3.0f);
    EXPECT_TRUE(done);

    // An empty std::function throws when called, so no tween may be started for it and the handle
    // is inactive from the beginning.
    auto none = Tween::Value(0.0f, 1.0f, 1.0f, std::function<void(float)>{});
    EXPECT_FALSE(none.IsActive());
    EXPECT_TRUE(Log::Contains("needs a setter"));

    auto& go = GameObject::Create("go");
    // Without an axis there is no direction to turn in, so the rotation stays as it was. Ten
    // frames are more than the 6 that 0.1 s takes.
    Tween::RotateAroundLocal(go, Vector3::Zero(), 90, 0.1f);
    world.Step(10);
    EXPECT_EQ(go.transform.LocalRotation(), Quaternion::Identity());
    EXPECT_TRUE(Log::Contains("has no axis"));
}

// A plain TEST on purpose: the fixture would create a world. The tween is refused at once, its
// setter is never called, and the handle still accepts further calls.
TEST(TweenWithoutWorld, IsDroppedWithALogLine) {
    Log::Clear();
    float value = -1;
    auto handle = Tween::Value(0.0f, 1.0f, 1.0f, [&](float v) { value = v; });
    EXPECT_FALSE(handle.IsActive());
    handle.SetEase(Ease::Linear).Kill();
    EXPECT_TRUE(Log::Contains("no world is running"));
    EXPECT_EQ(value, -1.0f);
    Log::Clear();
}

}  // namespace

namespace {

// Both tweens write the same scale in one step, and the one started later has the last word, so 7
// remains. The ping-pong with no duration ends at its target instead of returning to the start.
TEST_F(TweenTest, AZeroDurationSnapsToTheEndOnTheNextStepAndCompletes) {
    auto& go = GameObject::Create("snapper");
    go.transform.SetLocalScale({2, 2, 2});
    int done = 0;
    Tween::Scale(go, {5, 5, 5}, 0.0f).SetOnComplete([&done] { ++done; });
    Tween::Scale(go, {7, 7, 7}, 0.0f).SetLoopPingPong(3);  // nothing to go back and forth over
    world.Step();
    EXPECT_EQ(go.transform.LocalScale(), Vector3(7, 7, 7));
    EXPECT_EQ(done, 1);
    EXPECT_EQ(Tween::ActiveCount(), 0);
}

}  // namespace
