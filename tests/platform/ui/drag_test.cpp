/*
 * Checks that a drag reaches the widget it began on, frame by frame, and that a kept event goes on
 * telling the truth after its callback. The fixture builds one look area and moves a single finger
 * a frame at a time; the area logs each callback as text and samples its stored event in every
 * Update. Tests compare the two logs, clearing them where only later frames matter.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/input/input.h"
#include "platform/runtime/time.h"
#include "platform/ui/event_handlers.h"
#include "platform/ui/image.h"
#include "tests/platform/ui/ui_scene.h"

using namespace engine;
using engine::testing::AddWidget;
using engine::testing::MakeButton;
using engine::testing::MakeCanvas;
using engine::testing::MakeWidget;

namespace {

// The casts cut towards zero, which is enough for the whole-pixel moves used here.
std::string Str(const char* what, Vector2 d) {
    return std::string(what) + " " + std::to_string(static_cast<int>(d.x)) + "," +
           std::to_string(static_cast<int>(d.y));
}

// A look area as the HUD has one: it keeps the last drag event and reads it every frame.
class LookArea : public Behaviour, public DragHandler {
public:
    std::vector<std::string> events;
    std::vector<Vector2> perFrame;
    // A copy of the last event, yet its Delta(), Dragging() and Pressed() are expected to change
    // later, when the finger rests or lifts.
    PointerEvent stored;
    void OnBeginDrag(const PointerEvent& e) override { Note("begin", e); }
    void OnDrag(const PointerEvent& e) override { Note("drag", e); }
    void OnEndDrag(const PointerEvent& e) override { Note("end", e); }
    void Update() override { perFrame.push_back(stored.Delta()); }

private:
    void Note(const char* what, const PointerEvent& e) {
        // Turned into text now, because the delta of the stored event moves on with later frames.
        events.push_back(Str(what, e.Delta()));
        stored = e;
    }
};

class UiDrag : public engine::testing::UiTest {
protected:
    UiDrag() {
        // Covers x 900 to 1900 over the full screen height. The image makes the area something a
        // pointer can hit.
        GameObject& go = MakeWidget("Aim", canvas.transform, {1400, 540}, {1000, 1080});
        go.AddComponent<Image>();
        look = &go.AddComponent<LookArea>();
    }
    // Sets the finger and runs one frame, so each call is one frame's movement.
    void Finger(Vector2 at, bool down = true) {
        Input::SetTouch(0, at, down);
        world.Step();
    }
    LookArea* look = nullptr;
};

TEST_F(UiDrag, DeltasArePerFrameAndZeroWhileTheFingerRests) {
    Finger({1400, 500});
    EXPECT_TRUE(look->events.empty()) << "a press alone is no drag";
    // The first movement brings both callbacks in one frame, with the same delta.
    Finger({1410, 500});
    EXPECT_EQ(look->events, (std::vector<std::string>{"begin 10,0", "drag 10,0"}));
    Finger({1430, 495});
    EXPECT_EQ(look->events.back(), "drag 20,-5");
    look->events.clear();
    look->perFrame.clear();

    Finger({1430, 495});  // resting
    Finger({1430, 495});
    EXPECT_TRUE(look->events.empty());
    EXPECT_EQ(look->perFrame, (std::vector<Vector2>{{0, 0}, {0, 0}}))
        << "a resting finger must not keep turning";
    EXPECT_TRUE(look->stored.Dragging());

    Finger({1435, 495});
    // The new delta is already in place when Update runs in the same frame.
    EXPECT_EQ(look->perFrame.back(), Vector2(5, 0));
    Finger({1435, 495}, false);
    EXPECT_EQ(look->events, (std::vector<std::string>{"drag 5,0", "end 0,0"}));
    EXPECT_FALSE(look->stored.Dragging());
    EXPECT_FALSE(look->stored.Pressed());
    world.Step();
    EXPECT_EQ(look->perFrame.back(), Vector2(0, 0));
}

TEST_F(UiDrag, AMoveInTheReleaseFrameIsDeliveredBeforeTheEnd) {
    Finger({1400, 500});
    Finger({1420, 500});
    look->events.clear();
    // Moves and lifts in one frame. Both callbacks see the 7 pixels, while the stored event, read
    // afterwards, reports zero.
    Finger({1427, 500}, false);
    EXPECT_EQ(look->events, (std::vector<std::string>{"drag 7,0", "end 7,0"}));
    EXPECT_EQ(look->stored.Delta(), Vector2(0, 0)) << "once lifted the event reads no movement";
}

TEST_F(UiDrag, ADragStaysWithItsAreaWhereverTheFingerGoes) {
    Button& fire = MakeButton("Fire", canvas.transform, {300, 300});
    Finger({1400, 500});
    Finger({300, 300});  // over the button, far outside the area
    Finger({250, 300});
    Finger({250, 300}, false);
    EXPECT_EQ(look->events,
              (std::vector<std::string>{"begin -1100,-200", "drag -1100,-200", "drag -50,0", "end 0,0"}));
    EXPECT_FALSE(fire.IsPressed());
}

TEST_F(UiDrag, APressThatBeginsOnAButtonDoesNotDragTheArea) {
    MakeButton("Reload", canvas.transform, {1400, 900});
    // The button lies inside the look area but above it, so it takes the press and the area must
    // stay silent even as the finger slides.
    Finger({1400, 900});
    Finger({1450, 900});
    Finger({1450, 900}, false);
    EXPECT_TRUE(look->events.empty());
}

TEST_F(UiDrag, DragsGoOnAtTimeScaleZero) {
    Time::SetTimeScale(0);
    Finger({1400, 500});
    Finger({1400, 530});
    EXPECT_EQ(look->events, (std::vector<std::string>{"begin 0,30", "drag 0,30"}));
}

}  // namespace
