/*
 * Checks how pointer input travels through canvases and widgets to a button's click and press
 * listeners. The tests place widgets at screen positions, feed taps, a held pointer or touches
 * into the world's frames, and read the outcome from counters that listen to the buttons. Presses
 * made from code through Ui::Click, Ui::Press and Ui::Release are held to the same rules on cover
 * and visibility. Pointer state is set before the world step that is expected to deliver it, so
 * the order of setting and stepping matters in the longer sequences.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "platform/input/input.h"
#include "platform/runtime/log.h"
#include "platform/runtime/time.h"
#include "platform/runtime/trace.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "platform/ui/ui.h"
#include "tests/platform/ui/ui_scene.h"

using namespace engine;
using engine::testing::AddWidget;
using engine::testing::Counter;
using engine::testing::MakeButton;
using engine::testing::MakeCanvas;
using engine::testing::Tap;

namespace {

// Counts the clicks and presses of a button in a counter of its own.
Counter& Watch(Button& b) {
    // The counter lives on an object apart from the button, so hiding or disabling the button
    // leaves the listener's owner active and a final release can still be recorded.
    Counter& c = GameObject::Create("Watch " + b.Name()).AddComponent<Counter>();
    b.onClick.AddListener(c, &Counter::Click);
    b.onPress.AddListener(c, &Counter::Press);
    return c;
}

using UiDispatch = engine::testing::UiTest;

// The drawing order is kept between frames; each change that decides it must still reorder.
TEST_F(UiDispatch, TheCanvasOrderFollowsEveryChangeThatDecidesIt) {
    auto& holder = GameObject::Create("Holder");  // no canvas: both stay root canvases
    Canvas& a = MakeCanvas("A", 1);
    Canvas& b = MakeCanvas("B", 2);
    a.transform.SetParent(&holder.transform);
    b.transform.SetParent(&holder.transform);
    // Only one-letter names are collected, so a canvas with a longer name does not show up in the
    // expected strings.
    auto order = [] {
        std::string names;
        for (Canvas* c : Ui::Canvases())
            if (c->gameObject.name.size() == 1) names += c->gameObject.name;
        return names;
    };
    world.Step();
    EXPECT_EQ(order(), "AB");
    // No frame runs between this change and the reading, so Ui::Canvases() has to notice the
    // change by itself.
    b.sortingOrder = 0;
    EXPECT_EQ(order(), "BA") << "sorting order";
    // Both orders are now 1, and A is the earlier child of the holder, so it is drawn first.
    b.sortingOrder = 1;
    EXPECT_EQ(order(), "AB") << "equal orders go by hierarchy";
    a.transform.SetAsLastSibling();
    EXPECT_EQ(order(), "BA") << "moved in the hierarchy";
    b.SetEnabled(false);
    EXPECT_EQ(order(), "A") << "disabled";
    b.SetEnabled(true);
    a.gameObject.SetActive(false);
    EXPECT_EQ(order(), "B") << "inactive";
    a.gameObject.SetActive(true);
    Canvas& c = MakeCanvas("C", -5);
    EXPECT_EQ(order(), "CBA") << "added";
    // The removal is checked only after a frame has run.
    Destroy(c.gameObject);
    world.Step();
    EXPECT_EQ(order(), "BA") << "removed";
    // With order 9 it would come last if it still counted as a root, giving "BAN".
    Canvas& nested = MakeCanvas("N", 9);
    nested.transform.SetParent(&a.transform);
    EXPECT_EQ(order(), "BA") << "a canvas under another is no root";
}

TEST_F(UiDispatch, APressGoesToTheTopmostWidgetOnly) {
    Button& under = MakeButton("Under", canvas.transform, {500, 500}, {200, 200});
    Button& over = MakeButton("Over", canvas.transform, {550, 500}, {200, 200});
    Counter& u = Watch(under);
    Counter& o = Watch(over);

    Tap(world, {520, 500});  // where both lie: the later sibling is on top
    EXPECT_EQ(u.clicks, 0);
    EXPECT_EQ(o.clicks, 1);
    // Under spans x 400 to 600 and Over 450 to 650, so x 410 hits Under alone.
    Tap(world, {410, 500});  // only the first
    EXPECT_EQ(u.clicks, 1);
    EXPECT_EQ(o.clicks, 1);

    // A canvas drawn below cannot take it; one drawn above takes it.
    Canvas& below = MakeCanvas("Below", -1);
    Counter& b = Watch(MakeButton("Low", below.transform, {520, 500}));
    Tap(world, {520, 500});
    EXPECT_EQ(o.clicks, 2);
    EXPECT_EQ(b.clicks, 0);
    Canvas& above = MakeCanvas("Above", 1);
    Counter& a = Watch(MakeButton("High", above.transform, {520, 500}));
    Tap(world, {520, 500});
    EXPECT_EQ(o.clicks, 2);
    EXPECT_EQ(a.clicks, 1);
}

TEST_F(UiDispatch, OnlyRaycastTargetsStopPointersAndHandlersAreFoundAboveThem) {
    // The button is 200 by 100, so the caption placed at {100, 50} inside it sits on its centre,
    // right under the tap. The text has no click handler, and the press has to climb to its
    // parent.
    Button& button = MakeButton("Fire", canvas.transform, {300, 300}, {200, 100});
    Counter& c = Watch(button);
    // The caption covers the button and presses it.
    AddWidget<Text>("Caption", button.transform, {100, 50}, {180, 80}).text = "FIRE";
    Tap(world, {300, 300});
    EXPECT_EQ(c.clicks, 1);

    // A decoration that does not take pointers lets them through ...
    AddWidget<Image>("Glow", canvas.transform, {300, 300}, {400, 400}).raycastTarget = false;
    Tap(world, {300, 300});
    EXPECT_EQ(c.clicks, 2);
    // ... a panel that does blocks them, though it has no handler.
    AddWidget<Image>("Panel", canvas.transform, {300, 300}, {400, 400});
    // The panel is the last sibling and so lies on top. The press ends there: the search for a
    // handler goes up through parents, not down to widgets drawn beneath.
    Tap(world, {300, 300});
    EXPECT_EQ(c.clicks, 2);
    EXPECT_EQ(Ui::Raycast({300, 300})->Name(), "Panel");
}

TEST(UiButton, InactiveOrNonInteractableButtonsIgnoreClicks) {
    // Each case makes the button unable to react in its own way. An inactive object is gone from
    // the screen and the press reaches the button beneath; a disabled or non-interactable one is
    // still drawn and swallows it.
    struct Case {
        const char* name;
        std::function<void(Button&)> spoil;
        bool coversWhatIsBeneath;
    } cases[] = {
        {"object inactive", [](Button& b) { b.gameObject.SetActive(false); }, false},
        {"parent inactive", [](Button& b) { b.transform.Parent()->gameObject.SetActive(false); }, false},
        {"button disabled", [](Button& b) { b.SetEnabled(false); }, true},
        {"not interactable", [](Button& b) { b.interactable = false; }, true},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        engine::testing::World w;
        Canvas& root = MakeCanvas();
        Button& beneath = MakeButton("Beneath", root.transform, {700, 700}, {300, 300});
        GameObject& group = GameObject::Create("Group", &root.transform);
        RectTransform& gr = RectTransform::Of(group);  // over the whole canvas
        gr.anchorMin = {0, 0};
        gr.anchorMax = {1, 1};
        gr.sizeDelta = {0, 0};
        Button& button = MakeButton("Button", group.transform, {700, 700});
        Counter& c = Watch(button);
        Counter& cb = Watch(beneath);
        // Checked before the button is spoiled, so that a later missing click cannot come from a
        // misplaced button.
        ASSERT_EQ(RectTransform::Of(button.gameObject).ScreenCenter(), Vector2(700, 700));
        k.spoil(button);

        Tap(w, {700, 700});
        // The refused programmatic click must press nobody, so the one click allowed on the button
        // beneath comes from the tap alone.
        EXPECT_FALSE(Ui::Click(button));
        EXPECT_EQ(c.clicks, 0);
        EXPECT_TRUE(c.presses.empty());
        EXPECT_EQ(cb.clicks, k.coversWhatIsBeneath ? 0 : 1)
            << "a disabled control still covers what is beneath it";
    }
}

TEST_F(UiDispatch, AClickWorksAtTimeScaleZero) {
    Counter& c = Watch(MakeButton("Resume", canvas.transform, {960, 540}));
    // Stops scaled time, as a pause menu would; the press and the release must still arrive.
    Time::SetTimeScale(0);
    Tap(world, {960, 540});
    EXPECT_EQ(c.clicks, 1);
    EXPECT_EQ(c.presses, (std::vector<bool>{true, false}));
}

TEST_F(UiDispatch, PressAndReleaseOverDifferentButtonsIsNoClick) {
    Button& a = MakeButton("A", canvas.transform, {200, 200});
    Button& b = MakeButton("B", canvas.transform, {600, 200});
    Counter& ca = Watch(a);
    Counter& cb = Watch(b);
    // The pointer goes down on A, slides to B while held, and is released there, one frame for
    // each step.
    Input::SetPointer({200, 200}, true);
    world.Step();
    Input::SetPointer({600, 200}, true);
    world.Step();
    Input::SetPointer({600, 200}, false);
    world.Step();
    EXPECT_EQ(ca.clicks + cb.clicks, 0);
    EXPECT_EQ(ca.presses, (std::vector<bool>{true, false})) << "the press that began on A ends on A";
    EXPECT_TRUE(cb.presses.empty());

    // Sliding off and back on before the release is a click.
    Input::SetPointer({200, 200}, true);
    world.Step();
    Input::SetPointer({600, 200}, true);
    world.Step();
    // The pointer was last seen over B and returns to A in the very frame of the release, so the
    // click is decided by where it is let go.
    Input::SetPointer({200, 200}, false);
    world.Step();
    EXPECT_EQ(ca.clicks, 1);
}

TEST_F(UiDispatch, AHoldButtonReportsItsPressAndReleaseAndIsLetGoWhenHidden) {
    Button& fire = MakeButton("Fire", canvas.transform, {1700, 300});
    Counter& c = Watch(fire);
    Input::SetTouch(0, {1700, 300}, true);
    // Five frames of holding give one press report, not one for each frame.
    world.Step(5);
    EXPECT_TRUE(fire.IsPressed());
    EXPECT_EQ(c.presses, (std::vector<bool>{true}));
    fire.gameObject.SetActive(false);
    // Read without another step: hiding the button reports the release at once.
    EXPECT_EQ(c.presses, (std::vector<bool>{true, false}));
    // The finger was still down when the button vanished. Lifting it now must add neither a
    // release nor a click.
    Input::SetTouch(0, {1700, 300}, false);
    world.Step();
    EXPECT_EQ(c.presses.size(), 2u) << "no second release";
    EXPECT_EQ(c.clicks, 0);
}

TEST_F(UiDispatch, TwoFingersWorkTwoControlsAtOnce) {
    Button& fire = MakeButton("Fire", canvas.transform, {1700, 300});
    Button& jump = MakeButton("Jump", canvas.transform, {1500, 300});
    Counter& cf = Watch(fire);
    Counter& cj = Watch(jump);
    Input::SetTouch(0, {1700, 300}, true);
    world.Step();
    Input::SetTouch(1, {1500, 300}, true);
    world.Step();
    // Finger 1 completes its click while finger 0 keeps holding, so each touch needs its own
    // record of what it pressed.
    Input::SetTouch(1, {1500, 300}, false);
    world.Step();
    EXPECT_EQ(cj.clicks, 1);
    EXPECT_TRUE(fire.IsPressed());
    EXPECT_EQ(cf.presses, (std::vector<bool>{true}));
}

TEST_F(UiDispatch, ProgrammaticPressesTakeTheSamePath) {
    Button& play = MakeButton("Play", canvas.transform, {960, 540});
    Counter& c = Watch(play);
    // Drops earlier events, so the count below covers this one click.
    Trace::ClearRecorded();
    EXPECT_TRUE(Ui::Click(play));
    EXPECT_EQ(c.clicks, 1);
    // An assert, because the next line reads element 0.
    ASSERT_EQ(Trace::RecordedEvents("button").size(), 1u);
    EXPECT_NE(Trace::RecordedEvents("button")[0].find("\"name\":\"Play\""), std::string::npos);

    // Covered: neither it nor the cover is pressed.
    Button& cover = MakeButton("Dialog", canvas.transform, {960, 540}, {400, 400});
    Counter& cc = Watch(cover);
    EXPECT_FALSE(Ui::Click(play));
    EXPECT_TRUE(Log::Contains("'Dialog' covers it"));
    EXPECT_EQ(c.clicks, 1);
    EXPECT_EQ(cc.clicks, 0);
    // The cover has to go, or the later presses on Play would be refused for being covered.
    cover.gameObject.SetActive(false);

    // Off screen (a panel moved out of view).
    RectTransform::Of(play.gameObject).SetAnchoredPosition({960, 1400});
    // The screen is 1080 high, so a centre at y 1400 puts the button above its top edge.
    EXPECT_FALSE(Ui::Click(play));
    EXPECT_TRUE(Log::Contains("off screen"));
    RectTransform::Of(play.gameObject).SetAnchoredPosition({960, 540});

    // A hold through Press and Release.
    EXPECT_TRUE(Ui::Press(play));
    world.Step(3);
    EXPECT_TRUE(play.IsPressed());
    EXPECT_TRUE(Ui::Release(play));
    EXPECT_FALSE(play.IsPressed());
    // The first pair comes from the click at the start, the second from the hold. The two refused
    // clicks left nothing behind.
    EXPECT_EQ(c.presses, (std::vector<bool>{true, false, true, false}));
    // Releasing over the held button completes a click too.
    EXPECT_EQ(c.clicks, 2);
    // Nothing is held any more, so there is no press to end.
    EXPECT_FALSE(Ui::Release(play));
}

TEST_F(UiDispatch, ListenersBoundToAnOwnerStopWithIt) {
    Button& b = MakeButton("Option", canvas.transform, {500, 500});
    int chosen = -1, alsoChosen = -1;
    GameObject& owner = GameObject::Create("Menu");
    b.onClick.AddListener(owner, [&] { chosen = 3; });
    b.onClick.AddListener(canvas, [&] { alsoChosen = 3; });
    // The step lets the destruction take effect before the click. The other listener, bound to the
    // canvas, must go on working.
    Destroy(owner);
    world.Step();
    EXPECT_TRUE(Ui::Click(b));
    EXPECT_EQ(chosen, -1);
    EXPECT_EQ(alsoChosen, 3);

    alsoChosen = -1;
    b.onClick.RemoveAllListeners();
    // The result tells that the press went through, not that anyone was listening.
    EXPECT_TRUE(Ui::Click(b));
    EXPECT_EQ(alsoChosen, -1);
}

TEST_F(UiDispatch, AListenerMayRebindTheButtonWhileItsClickFires) {
    Button& yes = MakeButton("Yes", canvas.transform, {500, 500});
    std::vector<int> calls;
    yes.onClick.AddListener(canvas, [&] {
        calls.push_back(1);
        yes.onClick.RemoveAllListeners();  // a dialog setting itself up again
        yes.onClick.AddListener(canvas, [&] { calls.push_back(3); });
    });
    yes.onClick.AddListener(canvas, [&] { calls.push_back(2); });
    // The first listener clears the list and adds a new one while the click is still firing. The
    // second, already removed, is called all the same, and the new one waits for the next click.
    EXPECT_TRUE(Ui::Click(yes));
    EXPECT_EQ(calls, (std::vector<int>{1, 2})) << "like any engine event, the firing works on a snapshot";
    EXPECT_TRUE(Ui::Click(yes));
    EXPECT_EQ(calls, (std::vector<int>{1, 2, 3}));
}

}  // namespace
