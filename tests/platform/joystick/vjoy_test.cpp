/*
 * Checks how VJoy turns several kinds of control into one pair of axes, Horizontal and Vertical.
 * The on-screen stick, tilt, touch buttons, keyboard and controller are spawned as components, and
 * VJoy reads the newest one that is in use. GetAxisRaw gives the present value, while GetAxis may
 * ease towards it. Touches, keys and pad axes are followed by a step before the axes are read,
 * whereas acceleration is read back at once.
 */
#include "platform/joystick/vjoy.h"

#include <gtest/gtest.h>

#include "platform/input/input.h"
#include "platform/input/input_bindings.h"
#include "platform/input/screen.h"
#include "platform/joystick/vjoy_buttons.h"
#include "platform/joystick/vjoy_keyboard.h"
#include "platform/joystick/vjoy_pad.h"
#include "platform/joystick/vjoy_stick.h"
#include "platform/joystick/vjoy_tilt.h"
#include "platform/runtime/log.h"
#include "platform/runtime/time.h"
#include "platform/ui/image.h"
#include "platform/ui/ui.h"
#include "tests/platform/ui/ui_scene.h"

using namespace engine;
using engine::testing::MakeButton;
using engine::testing::MakeCanvas;
using engine::testing::MakeWidget;

namespace {

Vector2 Raw() {
    return {VJoy::GetAxisRaw("Horizontal"), VJoy::GetAxisRaw("Vertical")};
}
Vector2 Smoothed() {
    return {VJoy::GetAxis("Horizontal"), VJoy::GetAxis("Vertical")};
}

void ExpectAxes(Vector2 actual, Vector2 expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-4f) << ::testing::PrintToString(actual);
    EXPECT_NEAR(actual.y, expected.y, 1e-4f) << ::testing::PrintToString(actual);
}

// A 200 x 200 stick (radius 100 units) centred at (300, 300) with a knob in its middle.
VJoyStick& MakeStick(Canvas& canvas) {
    GameObject& go = MakeWidget("Stick", canvas.transform, {300, 300}, {200, 200});
    go.AddComponent<Image>();
    GameObject& knob = GameObject::Create("Knob", &go.transform);
    RectTransform::Of(knob).sizeDelta = {60, 60};
    knob.AddComponent<Image>();
    VJoyStick& stick = go.AddComponent<VJoyStick>();
    // The stick moves whatever this points to, and the tests read the knob's position back through
    // it.
    stick.knob = &RectTransform::Of(knob);
    return stick;
}

class VJoyTest : public engine::testing::UiTest {
protected:
    // Touch 0 serves for the whole test, so calls in a row drag the same finger, and the step
    // makes the change visible before the axes are read.
    void Finger(Vector2 at, bool down = true) {
        Input::SetTouch(0, at, down);
        world.Step();
    }
};

TEST_F(VJoyTest, WithNoControlInUseTheAxesReadZero) {
    ExpectAxes(Raw(), {0, 0});
    ExpectAxes(Smoothed(), {0, 0});
    MakeStick(canvas);
    world.Spawn<VJoyKeyboard>();
    world.Spawn<VJoyTilt>();  // lying flat
    world.Step(3);
    ExpectAxes(Raw(), {0, 0});
    ExpectAxes(Smoothed(), {0, 0});
    // A control that exists but rests is not a source, so three idle ones still leave none active.
    EXPECT_EQ(VJoy::ActiveSource(), nullptr);
}

TEST_F(VJoyTest, TheStickGivesTheKnobOffsetOverItsRadius) {
    VJoyStick& stick = MakeStick(canvas);
    Finger({300, 300});
    ExpectAxes(Raw(), {0, 0});
    // The offset from the centre is divided by 100 and its length is capped at 1. (350, 300) gives
    // 50 / 100 = 0.5; (400, 400) gives (1, 1) with length 1.414, which is cut to 0.707 on both
    // axes.
    struct Case {
        Vector2 finger, axes;
    } cases[] = {
        {{350, 300}, {0.5f, 0}},
        {{300, 220}, {0, -0.8f}},
        {{600, 300}, {1, 0}},  // beyond the radius
        {{400, 400}, {0.70710678f, 0.70710678f}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.finger));
        Finger(c.finger);
        ExpectAxes(Raw(), c.axes);
        // The stick is analogue already, so the smoothed axes match the raw ones without easing.
        ExpectAxes(Smoothed(), c.axes);
        ExpectAxes(stick.knob->AnchoredPosition(), c.axes * 100);
    }
    EXPECT_EQ(VJoy::ActiveSource(), &stick);
    Finger({400, 400});
    {
        SCOPED_TRACE("a resting finger holds the stick where it is");
        ExpectAxes(Raw(), {0.70710678f, 0.70710678f});
    }
    Finger({400, 400}, false);
    ExpectAxes(Raw(), {0, 0});
    ExpectAxes(stick.knob->AnchoredPosition(), {0, 0});
}

TEST_F(VJoyTest, TheStickRadiusIsInCanvasUnitsWhateverTheScreen) {
    Screen::SetSize(960, 540);  // half scale: the stick is 100 pixels wide, centred at (150, 150)
    MakeStick(canvas);
    world.Step();
    Finger({150, 150});
    // 25 pixels at half scale are 50 canvas units, and 50 / 100 = 0.5.
    Finger({175, 150});
    ExpectAxes(Raw(), {0.5f, 0});
}

TEST_F(VJoyTest, TiltGivesTheChangeFromTheNeutralPose) {
    VJoyTilt& tilt = world.Spawn<VJoyTilt>();
    // 0.25 reads as 0.5, so full deflection comes at a change of 0.5. Larger tilts are capped on
    // each axis by itself: -0.6 and 0.7 would give -1.2 and 1.4 and become (-1, 1), with no limit
    // on the length as for the stick.
    struct Case {
        Vector3 acceleration;
        Vector2 axes;
    } cases[] = {
        {{0.25f, -0.1f, -0.95f}, {0.5f, -0.2f}},
        {{-0.6f, 0.7f, -0.4f}, {-1, 1}},
        {{0.02f, -0.01f, -1}, {0, 0}},  // inside the dead zone
    };
    for (const auto& c : cases) {
        Input::SetAcceleration(c.acceleration);
        ExpectAxes(Raw(), c.axes);
    }
    Input::SetAcceleration({0.3f, 0.3f, -0.9f});
    tilt.Calibrate();
    ExpectAxes(Raw(), {0, 0});
    // After calibration the pose just held counts as zero, so 0.55 - 0.3 = 0.25 reads as 0.5.
    Input::SetAcceleration({0.55f, 0.3f, -0.8f});
    ExpectAxes(Raw(), {0.5f, 0});

    // A zero here can't serve as a divisor, so the axes read zero. Raw reads both axes, yet the
    // problem is logged once.
    tilt.fullTilt = 0;
    ExpectAxes(Raw(), {0, 0});
    EXPECT_EQ(Log::Count("fullTilt must be positive"), 1);
}

TEST_F(VJoyTest, TouchButtonsGiveFullAxesThatEaseIn) {
    VJoyButtons& buttons = world.Spawn<VJoyButtons>();
    Button& left = MakeButton("Left", canvas.transform, {200, 200});
    Button& right = MakeButton("Right", canvas.transform, {400, 200});
    buttons.left = &left;
    buttons.right = &right;

    ASSERT_TRUE(Ui::Press(left));
    ExpectAxes(Raw(), {-1, 0});
    world.Step();
    // Easing runs at 3 per second, so one frame of 1/60 s reaches 0.05 and the full value takes a
    // third of a second. The half second that follows is therefore enough.
    EXPECT_NEAR(VJoy::GetAxis("Horizontal"), -3.0f / 60, 1e-4f);
    world.StepSeconds(0.5f);
    EXPECT_FLOAT_EQ(VJoy::GetAxis("Horizontal"), -1);

    ASSERT_TRUE(Ui::Press(right));
    {
        SCOPED_TRACE("both held");
        ExpectAxes(Raw(), {0, 0});
    }
    ASSERT_TRUE(Ui::Release(left));
    ExpectAxes(Raw(), {1, 0});
    world.Step();
    // The smoothed value last stood at -1. Easing on from there would give -0.95, so +0.05 shows
    // that a change of sign drops it to 0 first.
    EXPECT_NEAR(VJoy::GetAxis("Horizontal"), 3.0f / 60, 1e-4f) << "a flip starts again from 0";

    Time::SetTimeScale(0);
    world.StepSeconds(0.5f);
    EXPECT_FLOAT_EQ(VJoy::GetAxis("Horizontal"), 1) << "eased in unscaled time";
    ASSERT_TRUE(Ui::Release(right));
    ExpectAxes(Raw(), {0, 0});
}

TEST_F(VJoyTest, TheKeyboardSteersWithArrowsOrWasd) {
    world.Spawn<VJoyKeyboard>();
    // Opposite keys cancel, and two keys for one direction count once: LeftArrow with A gives -1,
    // not -2. Diagonals are not shortened, so W with D gives (1, 1).
    struct Case {
        std::vector<KeyCode> held;
        Vector2 axes;
    } cases[] = {
        {{KeyCode::A}, {-1, 0}},
        {{KeyCode::RightArrow}, {1, 0}},
        {{KeyCode::W, KeyCode::D}, {1, 1}},
        {{KeyCode::DownArrow}, {0, -1}},
        {{KeyCode::A, KeyCode::D}, {0, 0}},
        {{KeyCode::LeftArrow, KeyCode::A}, {-1, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.axes));
        for (KeyCode k : c.held) Input::SetKey(k, true);
        world.Step();
        ExpectAxes(Raw(), c.axes);
        for (KeyCode k : c.held) Input::SetKey(k, false);
        world.Step();
        ExpectAxes(Raw(), {0, 0});
    }
}

TEST_F(VJoyTest, TheNewestControlInUseDrives) {
    // Spawn order matters: the keyboard comes first, so the stick made after it wins once touched.
    // D stays down until near the end and keeps the keyboard ready as the last fallback.
    world.Spawn<VJoyKeyboard>();
    VJoyStick& stick = MakeStick(canvas);
    Input::SetKey(KeyCode::D, true);
    world.Step();
    {
        SCOPED_TRACE("the idle stick does not hide the keyboard");
        ExpectAxes(Raw(), {1, 0});
    }

    Finger({300, 300});
    Finger({300, 350});
    ExpectAxes(Raw(), {0, 0.5f});
    EXPECT_EQ(VJoy::ActiveSource(), &stick);

    // The sky-dive HUD shows the tilt control: it takes over.
    VJoyTilt& tilt = world.Spawn<VJoyTilt>();
    Input::SetAcceleration({-0.25f, 0, -1});
    ExpectAxes(Raw(), {-0.5f, 0});
    // Switching a control off hands the axes back to the next newest one in use. The finger still
    // rests on the stick, so its 0.5 returns at once.
    tilt.gameObject.SetActive(false);
    ExpectAxes(Raw(), {0, 0.5f});
    stick.gameObject.SetActive(false);
    ExpectAxes(Raw(), {1, 0});
    Input::SetKey(KeyCode::D, false);
    world.Step();
    ExpectAxes(Raw(), {0, 0});
}

TEST_F(VJoyTest, AnUnknownAxisReadsZeroAndIsReportedOnce) {
    world.Spawn<VJoyKeyboard>();
    // With D held the real axis is not zero, so a misspelt name that read it by mistake would
    // show.
    Input::SetKey(KeyCode::D, true);
    world.Step();
    EXPECT_EQ(VJoy::GetAxis("Horizontl"), 0);
    EXPECT_EQ(VJoy::GetAxisRaw("Horizontl"), 0);
    EXPECT_EQ(Log::Count("no axis 'Horizontl'"), 1);
}

TEST_F(VJoyTest, TheKeyboardFollowsTheBoundKeys) {
    world.Spawn<VJoyKeyboard>();
    // The key is rebound after the keyboard was spawned, so the new binding must reach a control
    // that is already running.
    ASSERT_TRUE(InputBindings::SetKey("MoveForward", KeyCode::I));
    Input::SetKey(KeyCode::I, true);
    world.Step();
    ExpectAxes(Raw(), {0, 1});
    Input::SetKey(KeyCode::I, false);
    // The old key no longer moves; the fixed arrow still does.
    Input::SetKey(KeyCode::W, true);
    world.Step();
    ExpectAxes(Raw(), {0, 0});
    Input::SetKey(KeyCode::W, false);
    Input::SetKey(KeyCode::UpArrow, true);
    world.Step();
    ExpectAxes(Raw(), {0, 1});
}

TEST_F(VJoyTest, TheControllerStickSteersBeyondItsDeadZone) {
    world.Spawn<VJoyPad>();
    // The numbers fit a dead zone of 0.2 on the stick's length, with the rest stretched to reach
    // 1: (0.6 - 0.2) / 0.8 = 0.5. A full diagonal has length 1 and keeps its direction and size,
    // which cutting each axis separately would not give.
    struct Case {
        Vector2 stick, axes;
    } cases[] = {
        {{0.1f, 0.1f}, {0, 0}},  // resting drift
        {{1, 0}, {1, 0}},
        {{0, -0.6f}, {0, -0.5f}},
        {{-0.70710678f, 0.70710678f}, {-0.70710678f, 0.70710678f}},
        {{2, 0}, {1, 0}},  // a pad that reports past its reach
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.stick));
        Input::SetAxis("Pad LeftX", c.stick.x);
        Input::SetAxis("Pad LeftY", c.stick.y);
        world.Step();
        ExpectAxes(Raw(), c.axes);
    }
}

}  // namespace
