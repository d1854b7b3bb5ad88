/*
 * Feeds the simulated pointer, touches, keys, axes and screen size through setters and checks what
 * the game reads back. Presses and releases become visible with the next world.Step, which also
 * works out the down and up edges and the pointer movement. All of this state is static, so a test
 * begins with a new World to get idle devices.
 */
#include "platform/input/input.h"

#include <gtest/gtest.h>

#include <limits>

#include "platform/input/screen.h"
#include "platform/runtime/log.h"
#include "platform/runtime/time.h"
#include "platform/testing/test_world.h"

using namespace engine;

namespace {

// Here pressed is a level that lasts while the pointer is held, while down and up are edges that
// last one frame.
struct Frame {
    bool pressed, down, up;
};

Frame PointerFrame() {
    return {Input::PointerPressed(), Input::PointerDown(), Input::PointerUp()};
}

TEST(Input, PressAndReleaseAreEdgesOfTheFrameAfterThem) {
    engine::testing::World world;
    Input::SetPointer({10, 20}, true);
    EXPECT_FALSE(Input::PointerDown()) << "a press is seen from the next frame's start";
    world.Step();
    Frame f = PointerFrame();
    EXPECT_TRUE(f.pressed && f.down && !f.up);
    world.Step();
    f = PointerFrame();
    EXPECT_TRUE(f.pressed && !f.down && !f.up) << "held: no second down edge";
    Input::SetPointer({30, 20}, false);
    world.Step();
    f = PointerFrame();
    EXPECT_TRUE(!f.pressed && !f.down && f.up);
    ASSERT_EQ(Input::Pointers().size(), 1u);
    // Movement is measured from the last frame's position, 30 - 10 = 20, while pressPosition stays
    // where the press began. The released pointer is still listed in this frame so both can be
    // read.
    EXPECT_EQ(Input::Pointers()[0].delta, Vector2(20, 0));
    EXPECT_EQ(Input::Pointers()[0].pressPosition, Vector2(10, 20));
    world.Step();
    f = PointerFrame();
    EXPECT_TRUE(!f.pressed && !f.down && !f.up);
}

TEST(Input, ATapBetweenTwoFramesIsStillSeen) {
    engine::testing::World world;
    Input::SetPointer({5, 5}, true);
    Input::SetPointer({6, 5}, false);
    world.Step();
    Frame f = PointerFrame();
    // Both edges arrive in one frame and pressed is already false, so code that polls only the
    // level would miss the tap.
    EXPECT_TRUE(!f.pressed && f.down && f.up);
    EXPECT_EQ(Input::Pointers()[0].pressPosition, Vector2(5, 5));
}

TEST(Input, EdgesKeepComingAtTimeScaleZero) {
    engine::testing::World world;
    // Scale zero stops game time but not frames, so a paused game can still react to Escape.
    Time::SetTimeScale(0);
    Input::SetKey(KeyCode::Escape, true);
    world.Step();
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::Escape));
    world.Step();
    EXPECT_FALSE(Input::GetKeyDown(KeyCode::Escape));
    EXPECT_TRUE(Input::GetKey(KeyCode::Escape));
    Input::SetKey(KeyCode::Escape, false);
    world.Step();
    EXPECT_TRUE(Input::GetKeyUp(KeyCode::Escape));
    EXPECT_FALSE(Input::GetKey(KeyCode::Escape));
}

TEST(Input, ALiftedFingerStaysForItsReleaseFrameOnly) {
    engine::testing::World world;
    Input::SetTouch(0, {100, 100}, true);
    Input::SetTouch(1, {500, 100}, true);
    world.Step();
    EXPECT_EQ(Input::TouchCount(), 2);
    EXPECT_EQ(Input::PointerPosition(), Vector3(500, 100, 0)) << "the pointer is the last touch";
    Input::SetTouch(0, {100, 100}, false);
    world.Step();
    EXPECT_EQ(Input::TouchCount(), 2);
    EXPECT_TRUE(Input::PointerUp());
    world.Step();
    // The remaining finger moves to index 0 but keeps id 1, so a finger must be followed by its id
    // and not by its place in the list.
    ASSERT_EQ(Input::TouchCount(), 1);
    EXPECT_EQ(Input::Pointers()[0].id, 1);
    EXPECT_TRUE(Input::PointerPressed());
}

TEST(Input, ARestingFingerHasNoDelta) {
    engine::testing::World world;
    Input::SetTouch(3, {100, 100}, true);
    world.Step();
    Input::SetTouch(3, {110, 95}, true);
    world.Step();
    EXPECT_EQ(Input::Pointers()[0].delta, Vector2(10, -5));
    // No new SetTouch came before this step, so the delta falls back to zero instead of repeating
    // (10, -5).
    world.Step();
    EXPECT_EQ(Input::Pointers()[0].delta, Vector2(0, 0));
}

TEST(Input, AxesHoldTheirValueAndUnknownOnesReadZero) {
    engine::testing::World world;
    Input::SetAxis("Mouse X", 2.5f);
    world.Step(3);
    EXPECT_EQ(Input::GetAxisRaw("Mouse X"), 2.5f);
    EXPECT_EQ(Input::GetAxis("Mouse X"), 2.5f);
    EXPECT_EQ(Input::GetAxis("Mouse Y"), 0.0f);
}

TEST(Input, BadValuesAreLoggedAndIgnored) {
    engine::testing::World world;
    const float nan = std::numeric_limits<float>::quiet_NaN();
    Input::SetAxis("Mouse X", 1.0f);
    Input::SetAxis("Mouse X", nan);
    Input::SetPointer({1, 1}, false);
    Input::SetPointer({nan, 1}, true);
    Input::SetTouch(-2, {1, 1}, true);
    Input::SetKey(KeyCode::Count, true);
    Input::SetAcceleration({nan, 0, 0});
    Screen::SetSize(0, 1080);
    // One bad side rejects the whole size, so the width stays 1920 and does not become 1280.
    Screen::SetSize(1280, -1);
    world.Step();
    EXPECT_EQ(Input::GetAxis("Mouse X"), 1.0f);
    EXPECT_FALSE(Input::PointerPressed());
    EXPECT_EQ(Input::TouchCount(), 0);
    EXPECT_EQ(Input::Acceleration(), Vector3(0, 0, -1));
    EXPECT_EQ(Screen::Width(), 1920);
    EXPECT_EQ(Screen::Height(), 1080);
    // The seven are one axis, one pointer, one touch, one key, one acceleration and two screen
    // sizes. The valid SetAxis and SetPointer calls before them add nothing to the count, and
    // their values stand.
    EXPECT_EQ(Log::Count("ignored"), 7);
}

TEST(Input, EveryWorldStartsWithIdleDevicesAndTheDefaultScreen) {
    {
        engine::testing::World world;
        Input::SetPointer({1, 1}, true);
        Input::SetKey(KeyCode::W, true);
        Input::SetAxis("Mouse X", 4);
        Screen::SetSize(800, 600);
        world.Step();
        ASSERT_TRUE(Input::PointerPressed());
    }
    // The inner scope has already ended the first World, so two never exist together, and what it
    // set must not show here.
    engine::testing::World world;
    world.Step();
    EXPECT_FALSE(Input::PointerPressed());
    EXPECT_FALSE(Input::GetKey(KeyCode::W));
    EXPECT_EQ(Input::GetAxis("Mouse X"), 0.0f);
    EXPECT_EQ(Screen::Width(), 1920);
    EXPECT_EQ(Screen::Height(), 1080);
}

}  // namespace
