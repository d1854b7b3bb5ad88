/*
 * Checks Dialog, which fills and shows one of two DialogBoxes, the large one for full-screen shows
 * and the small one otherwise, and closes a small box without buttons by a timer. Show picks the
 * box, hides the parts it was given nothing for and makes the box current; DeActive hides it and
 * cancels the timer. Button presses reach the game through the static events YesButton and
 * NoButton, which are shared by all dialogs, so the fixture adds its counters before a test and
 * removes them after it. The tests move time forward by stepping the world.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/dialog.h"
#include "core/dialog_box.h"
#include "platform/runtime/log.h"
#include "platform/runtime/trace.h"
#include "platform/ui/sprite.h"
#include "platform/ui/text.h"
#include "platform/ui/ui.h"
#include "tests/platform/ui/ui_scene.h"

using engine::testing::AddWidget;
using engine::testing::Counter;
using engine::testing::MakeButton;
using engine::testing::MakeWidget;
using Korvane::Controller::Dialog;
using Korvane::Controller::DialogBox;

namespace {

// A box laid out around `centre` with every widget it can show, each button with a caption.
DialogBox& MakeBox(const std::string& name, engine::Transform& parent, engine::Vector2 centre,
                   engine::Vector2 size) {
    engine::GameObject& go = MakeWidget(name, parent, centre, size);
    auto& box = go.AddComponent<DialogBox>();
    // Positions follow from the size, so one layout serves both boxes: in a 600 by 250 box the
    // heading sits at (300, 210) and Yes at (520, 50), in a 1200 by 600 box at (600, 560) and
    // (1120, 50).
    box.headingText = &AddWidget<engine::Text>("Heading", go.transform, {size.x / 2, size.y - 40}, {300, 40});
    box.instructionText =
        &AddWidget<engine::Text>("Instruction", go.transform, {size.x / 2, size.y / 2}, {300, 60});
    box.displayImage = &AddWidget<engine::Image>("Picture", go.transform, {60, size.y / 2}, {80, 80});
    box.positiveButton = &MakeButton("Yes", go.transform, {size.x - 80, 50}, {120, 60});
    // The caption is a child of the button, because that is where Caption below looks for it.
    AddWidget<engine::Text>("Caption", box.positiveButton->transform, {60, 30}, {100, 40});
    box.negativeButton = &MakeButton("No", go.transform, {80, 50}, {120, 60});
    AddWidget<engine::Text>("Caption", box.negativeButton->transform, {60, 30}, {100, 40});
    return box;
}

// The button must have a Text beneath it, as those from MakeBox do. The reference points into that
// component and is good for as long as the component lives.
const std::string& Caption(engine::Button* button) {
    return button->GetComponentInChildren<engine::Text>(true)->text;
}

// A dialog with a small and a large box on one canvas, plus a click counter on each of the two
// events. Both boxes are active when a test begins, since nothing has hidden them yet.
class DialogTest : public engine::testing::UiTest {
protected:
    void SetUp() override {
        dialog = &world.SpawnNamed<Dialog>("Dialog");
        small = &MakeBox("SmallPopUp", canvas.transform, {960, 900}, {600, 250});
        large = &MakeBox("LargePopUp", canvas.transform, {960, 400}, {1200, 600});
        dialog->smallPopUp = small;
        dialog->largePopUp = large;
        // The handler is the pair of object and method; TearDown must pass the same pair to take
        // it off again.
        Dialog::YesButton.Add(&yes, &Counter::Click);
        Dialog::NoButton.Add(&no, &Counter::Click);
        world.Step();  // the boxes start and bind their buttons
        // Start-up lines must not count, as several tests check that nothing was logged.
        engine::Log::Clear();
    }
    // The events are static and outlive the world. A counter left on them would be called by a
    // later test after it had been destroyed.
    void TearDown() override {
        Dialog::YesButton.Remove(&yes, &Counter::Click);
        Dialog::NoButton.Remove(&no, &Counter::Click);
    }
    bool Shown(DialogBox* box) const { return box->gameObject.ActiveSelf(); }

    Dialog* dialog = nullptr;
    DialogBox* small = nullptr;
    DialogBox* large = nullptr;
    // These initialisers may use `world` because it belongs to the base class, which is built
    // first.
    Counter& yes = world.Spawn<Counter>();  // on YesButton; `no` on NoButton
    Counter& no = world.Spawn<Counter>();
};

TEST_F(DialogTest, ShowFillsTheBoxAndHidesWhatIsAbsent) {
    // Four bytes a pixel, so 64 by 32 needs 8192 bytes.
    auto picture = engine::Sprite::FromPixels("medal", 64, 32, std::vector<std::uint8_t>(64 * 32 * 4, 255));
    // The arguments are title, positive caption, negative caption, instruction, picture and full
    // screen. A true at the end picks the large box.
    dialog->Show("Mission", "Accept", "Decline", "Plant the bomb", picture, true);
    EXPECT_EQ(dialog->currentDialogBox.Get(), large);
    EXPECT_FALSE(Shown(small));
    EXPECT_TRUE(Shown(large));
    EXPECT_EQ(large->headingText->text, "Mission");
    EXPECT_EQ(large->instructionText->text, "Plant the bomb");
    EXPECT_TRUE(large->instructionText->gameObject.ActiveSelf());
    EXPECT_EQ(Caption(large->positiveButton.Get()), "Accept");
    EXPECT_EQ(Caption(large->negativeButton.Get()), "Decline");
    EXPECT_TRUE(large->displayImage->gameObject.ActiveSelf());
    EXPECT_EQ(large->displayImage->sprite, picture);
    // MakeBox laid the picture out at 80 by 80, so this size can only have come from showing the
    // sprite.
    EXPECT_EQ(large->displayImage->GetRectTransform().Size(), (engine::Vector2{64, 32})) << "native size";

    // The next show on the same box hides whatever it does not give.
    dialog->Show(nullptr, nullptr, "Quit", std::nullopt, nullptr, true);
    EXPECT_EQ(large->headingText->text, "") << "no title, an empty heading";
    EXPECT_FALSE(large->displayImage->gameObject.ActiveSelf());
    EXPECT_FALSE(large->instructionText->gameObject.ActiveSelf());
    EXPECT_FALSE(large->positiveButton->gameObject.ActiveSelf());
    EXPECT_TRUE(large->negativeButton->gameObject.ActiveSelf());
    EXPECT_EQ(Caption(large->negativeButton.Get()), "Quit");

    // A small show leaves the large box as it is.
    dialog->Show(std::string("Low health"), nullptr, nullptr, nullptr, nullptr, false);
    EXPECT_EQ(dialog->currentDialogBox.Get(), small);
    EXPECT_TRUE(Shown(small));
    EXPECT_TRUE(Shown(large));
    // Both boxes are visible now, but the active popup is the one shown last.
    EXPECT_EQ(dialog->getActivePopup(), &small->gameObject);
    EXPECT_FALSE(engine::Log::Contains("Dialog:")) << "a complete box logs nothing";
}

// The timer depends on there being no button at all: a single button of either kind keeps the box
// open, because the player has something to press.
TEST_F(DialogTest, ANoticeWithoutButtonsClosesItselfAfterThreeSeconds) {
    struct Case {
        const char* positive;
        const char* negative;
        bool closes;
    } cases[] = {
        {nullptr, nullptr, true}, {"OK", nullptr, false}, {nullptr, "Back", false}, {"Yes", "No", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message()
                     << (c.positive ? c.positive : "-") << " / " << (c.negative ? c.negative : "-"));
        dialog->Show("Notice", c.positive, c.negative, "text", nullptr, false);
        // 2.9 seconds and then 3.1 in all put the three-second mark between the two checks, with
        // room for the length of a step.
        world.StepSeconds(2.9f);
        EXPECT_TRUE(Shown(small));
        world.StepSeconds(0.2f);
        EXPECT_EQ(Shown(small), !c.closes);
        // Hides the box and drops any timer, so the next row starts afresh.
        dialog->DeActive();
    }
}

// The three-second close belongs to small boxes. A full-screen box without buttons waits for its
// caller, which here hides it through getActivePopup instead of DeActive.
TEST_F(DialogTest, AFullScreenBoxWithoutButtonsStaysUntilHidden) {
    dialog->Show("Waiting", nullptr, nullptr, nullptr, nullptr, true);
    world.StepSeconds(5);
    EXPECT_TRUE(Shown(large));
    dialog->getActivePopup()->SetActive(false);
    EXPECT_FALSE(Shown(large));
}

TEST_F(DialogTest, ABoxShownDuringANoticesCountdownIsNotClosedByIt) {
    // The death dialog must not vanish under a notice's close.
    dialog->Show("Thirsty", nullptr, nullptr, nullptr, nullptr, false);
    // The notice's close is now two seconds away and would fall inside the three-second wait below
    // if the second Show left it running.
    world.StepSeconds(1);
    dialog->Show("You are dead", "Revive", "Quit", nullptr, nullptr, true);
    world.StepSeconds(3);
    // Four seconds have passed since the notice, one more than its timer allowed.
    EXPECT_TRUE(Shown(large));
    EXPECT_EQ(dialog->currentDialogBox.Get(), large);

    // Nor a small box that asks for an answer.
    dialog->DeActive();
    dialog->Show("Hungry", nullptr, nullptr, nullptr, nullptr, false);
    // The same overlap within one box: the question reuses the small box, so a surviving timer
    // would close the question itself.
    world.StepSeconds(1);
    dialog->Show("Use the kit?", "Use", nullptr, nullptr, nullptr, false);
    world.StepSeconds(3);
    EXPECT_TRUE(Shown(small));

    // A later notice gets its own full three seconds.
    dialog->Show("One", nullptr, nullptr, nullptr, nullptr, false);
    world.StepSeconds(2);
    dialog->Show("Two", nullptr, nullptr, nullptr, nullptr, false);
    // Four seconds after "One" but two after "Two". The box is still there because the second Show
    // started the count again instead of letting the first one run out.
    world.StepSeconds(2);
    EXPECT_TRUE(Shown(small));
    // Now 3.1 seconds after "Two", so its own close has run.
    world.StepSeconds(1.1f);
    EXPECT_FALSE(Shown(small));
}

TEST_F(DialogTest, DeActiveHidesTheCurrentBoxAndCancelsTheNoticesClose) {
    dialog->Show("Alert", nullptr, nullptr, nullptr, nullptr, false);
    dialog->DeActive();
    EXPECT_FALSE(Shown(small));
    // The close is a pending call held under the method's name, so this string has to change along
    // with DeActive's name.
    EXPECT_FALSE(dialog->IsInvoking("DeActive"));
    // Shown again by hand (as a caller reopening it), it is not closed by the old timer.
    small->gameObject.SetActive(true);
    world.StepSeconds(4);
    EXPECT_TRUE(Shown(small));
}

// With no show yet there is no current box to hide, so DeActive turns to both. This lets a scene
// start with its boxes active and clear them in one call.
TEST_F(DialogTest, DeActiveBeforeAnyShowHidesBothBoxes) {
    ASSERT_TRUE(Shown(small));
    ASSERT_TRUE(Shown(large));
    dialog->DeActive();
    EXPECT_FALSE(Shown(small));
    EXPECT_FALSE(Shown(large));
    EXPECT_EQ(dialog->currentDialogBox.Get(), nullptr);
}

// The two buttons differ on purpose: after a positive answer the handler decides what happens to
// the box, while the negative button hides it by itself.
TEST_F(DialogTest, ThePositiveButtonAnswersAndLeavesTheBoxOpenTheNegativeOneHidesIt) {
    dialog->Show("Mission", "Accept", "Decline", nullptr, nullptr, true);
    ASSERT_TRUE(engine::Ui::Click(*large->positiveButton));
    EXPECT_EQ(yes.clicks, 1);
    EXPECT_EQ(no.clicks, 0);
    EXPECT_TRUE(Shown(large));

    // With no handler added the press does nothing at all.
    Dialog::YesButton.Remove(&yes, &Counter::Click);
    // Click still returns true, as the button took the press; it is the event that has nobody to
    // tell.
    ASSERT_TRUE(engine::Ui::Click(*large->positiveButton));
    EXPECT_EQ(yes.clicks, 1);
    EXPECT_TRUE(Shown(large));

    // The counter for No is still attached, so this press both counts and hides the box.
    ASSERT_TRUE(engine::Ui::Click(*large->negativeButton));
    EXPECT_EQ(no.clicks, 1);
    EXPECT_FALSE(Shown(large));
    EXPECT_FALSE(engine::Log::Contains("Dialog"));
}

TEST_F(DialogTest, HandlersAreKeptByIdentityAndFireAgainAtTheNextDialog) {
    // SetUp has already added this pair. Were it stored twice, the first press below would count 2
    // instead of 1.
    Dialog::NoButton.Add(&no, &Counter::Click);  // a second add does nothing
    dialog->Show("First", "Yes", "No", nullptr, nullptr, false);
    ASSERT_TRUE(engine::Ui::Click(*small->negativeButton));
    EXPECT_EQ(no.clicks, 1);
    // Never removed, it answers the next dialog's button too.
    dialog->Show("Second", nullptr, "No", nullptr, nullptr, false);
    ASSERT_TRUE(engine::Ui::Click(*small->negativeButton));
    EXPECT_EQ(no.clicks, 2);
    // TearDown removes the same pair again, so Remove must put up with a handler that is no longer
    // there.
    Dialog::NoButton.Remove(&no, &Counter::Click);
    dialog->Show("Third", nullptr, "No", nullptr, nullptr, false);
    ASSERT_TRUE(engine::Ui::Click(*small->negativeButton));
    EXPECT_EQ(no.clicks, 2);
}

TEST_F(DialogTest, EachShowIsTracedWithItsTitleAndSize) {
    dialog->Show("You are dead", "Revive", nullptr, nullptr, nullptr, true);
    dialog->Show(nullptr, nullptr, nullptr, "Bomb planted", nullptr, false);
    auto lines = engine::Trace::RecordedEvents("dialog");
    // One event for each Show, in the order of the calls. A missing title is written as an empty
    // string, not left out.
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_NE(lines[0].find("\"title\":\"You are dead\",\"full_screen\":true"), std::string::npos)
        << lines[0];
    EXPECT_NE(lines[1].find("\"title\":\"\",\"full_screen\":false"), std::string::npos) << lines[1];
}

// A box with missing parts is still shown with what it has, and the gaps go to the log. A dialog
// with no box at all logs the title it could not show and records no trace event.
TEST_F(DialogTest, MissingPartsAreLoggedAndSkipped) {
    // A box with nothing but a caption-less positive button.
    engine::GameObject& go = MakeWidget("BareBox", canvas.transform, {960, 540}, {400, 300});
    auto& bare = go.AddComponent<DialogBox>();
    // Made without a Caption child, unlike the buttons from MakeBox, so there is no text to put
    // "Ok" into.
    bare.positiveButton = &MakeButton("Ok", go.transform, {200, 50});
    dialog->largePopUp = &bare;
    // The new box starts during this step and reports its missing negative button then, before any
    // Show.
    world.Step();
    EXPECT_TRUE(engine::Log::Contains("DialogBox: 'BareBox' has no negative button"));

    dialog->Show("Title", "Ok", "No", "text",
                 engine::Sprite::FromPixels("p", 4, 4, std::vector<std::uint8_t>(64)), true);
    EXPECT_TRUE(go.ActiveSelf());
    EXPECT_TRUE(bare.positiveButton->gameObject.ActiveSelf());
    // The missing parts come in one line and in a fixed order, which this text depends on.
    EXPECT_TRUE(engine::Log::Contains(
        "Dialog: box 'BareBox' has no headingText, instructionText, displayImage, negativeButton"));
    EXPECT_TRUE(engine::Log::Contains("the positive button 'Ok' has no caption text"));
    EXPECT_EQ(engine::Trace::RecordedEvents("dialog").size(), 1u);

    // A dialog without boxes shows nothing and hides nothing.
    auto& empty = world.SpawnNamed<Dialog>("EmptyDialog");
    // Clears the log but not the trace, so the event from the bare box is still counted at the
    // end.
    engine::Log::Clear();
    empty.Show("Lost", nullptr, nullptr, nullptr, nullptr, false);
    EXPECT_TRUE(engine::Log::Contains("Dialog: no small box to show \"Lost\""));
    EXPECT_EQ(empty.getActivePopup(), nullptr);
    empty.DeActive();
    // Still the one event from before: neither the Show without a box nor DeActive added another.
    EXPECT_EQ(engine::Trace::RecordedEvents("dialog").size(), 1u);
}

}  // namespace
