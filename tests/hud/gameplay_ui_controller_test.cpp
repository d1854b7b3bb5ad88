/*
 * Checks the HUD controller on its own small scene: the timer, the bomb's defuse dialog, the kill
 * counter, alerts and buttons, without playing a level. Tests call the controller or press its
 * buttons through the UI, step the world, and read the texts, active flags and input flags that
 * result. Probe objects count how often an event fires, which shows both that it came and that it
 * did not come twice. The defuse and generic click events belong to the class rather than to one
 * HUD, so handlers added to them are removed again.
 */
#include <gtest/gtest.h>

#include "core/start_message.h"
#include "core/ui_element.h"
#include "hud/gameplay_ui_controller.h"
#include "hud_scene.h"
#include "platform/runtime/log.h"
#include "platform/runtime/time.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"

namespace {

using hudtest::HudScene;
using hudtest::Probe;
using Korvane::GamePlay::GameplayUIController;

TEST(HudTimeFormat, MinutesAndTruncatedSecondsInTwoDigitsEach) {
    // Seconds are cut, not rounded: 75.9 is 1 minute and 15 seconds. 3661 seconds are 61 minutes
    // and 1 second, of which the display keeps minute 1.
    const std::pair<float, const char*> cases[] = {
        {75.9f, "01 : 15"}, {9.99f, "00 : 09"},   {0.0f, "00 : 00"},
        {59.5f, "00 : 59"}, {3661.0f, "01 : 01"},  // the minutes wrap at 60
        {-3.0f, "00 : 00"},                        // a time past its end shows zero
    };
    for (auto [seconds, text] : cases) EXPECT_EQ(GameplayUIController::FormatTime(seconds), text) << seconds;
}

using HudTimer = HudScene;

// The first text is 09 rather than 10 because some frame time has already passed when it is shown,
// and the fraction is cut.
TEST_F(HudTimer, ACountdownFirstShowsTruncatedSecondsThenHidesAndEndsOnce) {
    auto& end = world.Spawn<Probe>();
    hud->End.Add(end, &Probe::Hit);
    hud->StartTimer(10);
    auto& text = Find<engine::Text>("TimerText");
    ASSERT_TRUE(world.StepUntil([&] { return hud->TimerObject->ActiveSelf(); }, 5));
    EXPECT_EQ(text.text, "00 : 09");
    // About 0.2 s remain at this point: the text already reads zero, yet the timer is still up and
    // End has not fired. Zero on the display is not the end of the countdown.
    world.StepSeconds(9.8f);
    EXPECT_TRUE(hud->TimerObject->ActiveSelf());
    EXPECT_EQ(text.text, "00 : 00");
    EXPECT_EQ(end.calls, 0);
    world.StepSeconds(0.2f);
    EXPECT_FALSE(hud->TimerObject->ActiveSelf());
    EXPECT_EQ(end.calls, 1);
    // Runs on past the end to show that End does not fire again.
    world.StepSeconds(2);
    EXPECT_EQ(end.calls, 1);
}

TEST_F(HudTimer, StopTimerHidesTheTimerWithoutEnd) {
    auto& end = world.Spawn<Probe>();
    hud->End.Add(end, &Probe::Hit);
    hud->StartTimer(10);
    world.StepSeconds(3);
    ASSERT_TRUE(hud->TimerObject->ActiveSelf());
    hud->StopTimer();
    world.Step(2);
    EXPECT_FALSE(hud->TimerObject->ActiveSelf());
    // Far longer than the 7 s that were left, so a countdown that was merely hidden would have
    // fired End by now.
    world.StepSeconds(10);
    EXPECT_EQ(end.calls, 0);
}

TEST_F(HudTimer, ANewStartReplacesTheRunningCountdown) {
    auto& end = world.Spawn<Probe>();
    hud->End.Add(end, &Probe::Hit);
    hud->StartTimer(2);
    world.StepSeconds(1.5f);
    hud->StartTimer(5);
    // The first countdown would have ended 0.5 s after the second start. No call after 4.5 s shows
    // that it was dropped, and the one call after 5.5 s belongs to the new one.
    world.StepSeconds(4.5f);
    EXPECT_EQ(end.calls, 0);
    world.StepSeconds(1);
    EXPECT_EQ(end.calls, 1);
}

TEST_F(HudTimer, TimeScaleZeroHoldsTheCountdown) {
    auto& end = world.Spawn<Probe>();
    hud->End.Add(end, &Probe::Hit);
    hud->StartTimer(10);
    world.StepSeconds(4);
    auto& text = Find<engine::Text>("TimerText");
    std::string shown = text.text;
    engine::Time::SetTimeScale(0);
    // The world goes on stepping for twice the timer's length, but game time stands still, so
    // neither the text nor End may move.
    world.StepSeconds(20);
    EXPECT_EQ(text.text, shown);
    EXPECT_EQ(end.calls, 0);
    engine::Time::SetTimeScale(1);
    // With the 4 s from before the pause this makes 10.1 s of game time, just past the countdown's
    // 10.
    world.StepSeconds(6.1f);
    EXPECT_EQ(end.calls, 1);
}

TEST_F(HudTimer, TimerTextFormsSetTheTextAndTheDisplay) {
    auto& text = Find<engine::Text>("TimerText");
    // A string literal also converts to bool, so this call checks too that the form with a message
    // is chosen over the one with a display flag.
    hud->ShowTimerText(75.9f, "Defuse the bomb");
    EXPECT_EQ(text.text, "01 : 15 Defuse the bomb");
    EXPECT_TRUE(hud->TimerObject->ActiveSelf());
    hud->ShowTimerText(30, false);
    EXPECT_EQ(text.text, "00 : 30");
    EXPECT_FALSE(hud->TimerObject->ActiveSelf());
    hud->ShowTimerText(0, true);
    EXPECT_TRUE(hud->TimerObject->ActiveSelf());
    // Without a second argument the timer is hidden, just as with false.
    hud->ShowTimerText(0);
    EXPECT_FALSE(hud->TimerObject->ActiveSelf());
}

// Starts each test with the defuse button shown for a bomb of 10 s and a probe listening for the
// defusal.
class HudDefuse : public HudScene {
protected:
    void SetUp() override {
        HudScene::SetUp();
        defused = &world.Spawn<Probe>();
        // The event is static and outlives the HUD and the world. The probe has to be removed
        // before the base class tears the scene down, or the event would keep a handler on an
        // object that is gone.
        GameplayUIController::OnBombDefused.Add(defused, &Probe::Hit);
        hud->ShowDefuseBombButton(true, 10);
        world.Step();
    }
    void TearDown() override {
        GameplayUIController::OnBombDefused.Remove(defused, &Probe::Hit);
        HudScene::TearDown();
    }
    Probe* defused = nullptr;
};

// Two timers run at once here, the mission's and the hold on the button. Letting go must cancel
// the hold alone.
TEST_F(HudDefuse, ReleasingJustBeforeTheEndHidesTheDialogAndTheCountdownGoesOn) {
    auto& end = world.Spawn<Probe>();
    hud->End.Add(end, &Probe::Hit);
    hud->StartTimer(30);  // the mission's countdown
    world.Step(3);
    auto& button = Find("DefuseButton");
    auto& msg = Find<engine::Text>("ProgressMsg");
    auto& bar = Find<engine::Image>("ProgressImage");
    ASSERT_TRUE(engine::Ui::Press(button));
    EXPECT_TRUE(hud->progressDialog->ActiveSelf());
    EXPECT_EQ(Find<engine::Image>("ProgressIcon").sprite, levelData.BombDefusingIcon());
    // Half a second of 10 is 5 percent, shown with two digits. After 9.4 s more the hold stands at
    // 9.9 s, so 99 percent, still short of a defusal.
    world.StepSeconds(0.5f);
    EXPECT_EQ(msg.text, "Defusing Bomb 05 %");
    world.StepSeconds(9.4f);
    EXPECT_EQ(msg.text, "Defusing Bomb 99 %");
    EXPECT_NEAR(bar.FillAmount(), 0.99f, 0.01f);
    ASSERT_TRUE(engine::Ui::Release(button));
    world.Step();
    EXPECT_FALSE(hud->progressDialog->ActiveSelf());
    // Cancelling puts the text, bar and icon back to their resting state, so the next use of the
    // dialog does not open with old values.
    EXPECT_EQ(msg.text, "Progress..");
    EXPECT_EQ(bar.FillAmount(), 0.0f);
    EXPECT_EQ(Find<engine::Image>("ProgressIcon").sprite, nullptr);
    world.StepSeconds(2);
    EXPECT_EQ(defused->calls, 0);
    EXPECT_TRUE(hud->TimerObject->ActiveSelf()) << "the countdown still runs";
    // More than 30 s have now passed since the mission's countdown began, so it has ended, and
    // only once.
    world.StepSeconds(20);
    EXPECT_EQ(end.calls, 1);
}

// The button goes at once when the hold is complete, while the dialog stays for another second to
// show the result.
TEST_F(HudDefuse, HoldingToTheEndDefusesOnceAndClosesTheDialogASecondLater) {
    auto& button = Find("DefuseButton");
    auto& msg = Find<engine::Text>("ProgressMsg");
    ASSERT_TRUE(engine::Ui::Press(button));
    // The extra 0.05 s allows for the steps not adding up to exactly 10 s; the 1.05 s below does
    // the same for the closing.
    world.StepSeconds(10.05f);
    EXPECT_EQ(defused->calls, 1);
    EXPECT_EQ(msg.text, "Bomb Has Been Defused..");
    EXPECT_FALSE(hud->defuseButton->ActiveSelf());
    EXPECT_TRUE(hud->progressDialog->ActiveSelf());
    world.StepSeconds(1.05f);
    EXPECT_FALSE(hud->progressDialog->ActiveSelf());
    EXPECT_EQ(msg.text, "Progress..");
    EXPECT_EQ(defused->calls, 1);
}

TEST_F(HudDefuse, TheDefuseTimeComesFromTheBombAndANonPositiveOneIsRefused) {
    hud->ShowDefuseBombButton(true, 4);
    EXPECT_EQ(hud->defuseTime, 4.0f);
    // A zero is refused with a log message and the last valid time stays in force.
    hud->ShowDefuseBombButton(true, 0);
    EXPECT_EQ(hud->defuseTime, 4.0f);
    EXPECT_TRUE(engine::Log::Contains("defuse time"));
    ASSERT_TRUE(engine::Ui::Press(Find("DefuseButton")));
    // Completing after 4 s proves that the stored time is what the hold really uses, not the 10 s
    // from the fixture.
    world.StepSeconds(4.05f);
    EXPECT_EQ(defused->calls, 1);
    hud->ShowDefuseBombButton(false, 4);
    EXPECT_FALSE(hud->defuseButton->ActiveSelf());
}

using HudDisplay = HudScene;

TEST_F(HudDisplay, TheKillCounterAppearsWithItsCountAndFill) {
    EXPECT_FALSE(Object("KillCount").ActiveSelf());
    hud->ShowKillCount(3, 7);
    EXPECT_TRUE(Object("KillCount").ActiveSelf());
    // Both numbers are padded to two digits, and the fill is their ratio, 3 / 7 or about 0.43.
    EXPECT_EQ(Find<engine::Text>("KillText").text, "03/07");
    EXPECT_NEAR(Find<engine::Image>("KillFill").FillAmount(), 3.0f / 7.0f, 1e-5f);
}

TEST_F(HudDisplay, AlertsHideTheirObjectsAndSkipOnesThatAreGone) {
    ASSERT_EQ(hud->hideOnThirstAlert.size(), 4u);
    // The list now holds two kinds of missing entry: a button destroyed after it was listed and a
    // plain null. The step lets the destruction take effect before the alert walks the list.
    engine::Destroy(Object("JumpButton"));
    world.Step();
    hud->hideOnThirstAlert.push_back(nullptr);
    hud->ThirstAlert(true);
    EXPECT_FALSE(Object("SprintButton").ActiveSelf());
    EXPECT_FALSE(Object("CrouchButton").ActiveSelf());
    // Ending a hunger alert shows the buttons that the thirst alert hid, so both alerts work on
    // the same objects and the last call decides.
    hud->HungerAlert(false);
    EXPECT_TRUE(Object("SprintButton").ActiveSelf());
    EXPECT_TRUE(Object("ProneButton").ActiveSelf());
}

TEST_F(HudDisplay, TheGenericButtonShowsItsSpriteAndPublishesItsClicks) {
    auto& users = world.Spawn<Probe>();
    auto& button = Find("GenericButton");
    auto sprite = korvane::content::Assets::Sprite("icon_plant");
    hud->ShowButton(sprite, true);
    world.Step();
    EXPECT_EQ(button.GetComponent<engine::Image>()->sprite, sprite);
    EXPECT_TRUE(engine::Ui::Click(button)) << "clicked with no handler: nothing happens";
    GameplayUIController::onClick.Add(users, &Probe::Hit);
    EXPECT_TRUE(engine::Ui::Click(button));
    // The click event is static, so the probe has to leave it before the world that owns the probe
    // goes away.
    GameplayUIController::onClick.Remove(users, &Probe::Hit);
    EXPECT_EQ(users.calls, 1);
    hud->ShowButton(nullptr, false);
    EXPECT_FALSE(button.gameObject.ActiveSelf());
}

TEST_F(HudDisplay, CoverButtonsAndTheStartMessageAreShownOnRequest) {
    // The cover buttons and the message start hidden; without these checks a call that did nothing
    // could pass.
    EXPECT_FALSE(hud->leftCoverButton->ActiveSelf());
    hud->SetCoverButton(true);
    EXPECT_TRUE(hud->leftCoverButton->ActiveSelf());
    EXPECT_TRUE(hud->rightCoverButton->ActiveSelf());
    hud->SetCoverButton(false);
    EXPECT_FALSE(hud->rightCoverButton->ActiveSelf());
    EXPECT_FALSE(hud->startMessage->gameObject.ActiveSelf());
    hud->ShowStartMessage();
    EXPECT_TRUE(hud->startMessage->gameObject.ActiveSelf());
}

TEST_F(HudDisplay, TheHudRegistersItselfAndPutsLoadingScreensOverItself) {
    EXPECT_EQ(controller->uiController.Get(), hud);
    EXPECT_EQ(ads->GetCanvas(), hudObject);
}

// The HUD buttons, pressed and released through the UI, reach the player's input flags.
using HudButtons = HudScene;

TEST_F(HudButtons, HoldButtonsSetTheirFlagWhileHeld) {
    auto* in = input;
    // Each row ties a button's object name to the member of the input component it drives, so a
    // new hold button needs just one more row.
    const std::pair<const char*, bool Korvane::Player::InputControl::*> cases[] = {
        {"FireButton", &Korvane::Player::InputControl::fireHold},
        {"JumpButton", &Korvane::Player::InputControl::jumpPress},
        {"GrenadeButton", &Korvane::Player::InputControl::grenadeHold},
        {"CrouchButton", &Korvane::Player::InputControl::crouchHold},
        {"ProneButton", &Korvane::Player::InputControl::proneHold},
        {"NextWeaponButton", &Korvane::Player::InputControl::selectNextPress},
        {"PrevWeaponButton", &Korvane::Player::InputControl::selectPrevPress},
    };
    for (auto [name, flag] : cases) {
        auto& button = Find(name);
        ASSERT_TRUE(engine::Ui::Press(button)) << name;
        EXPECT_TRUE(in->*flag) << name;
        // The step in between shows that the flag lasts as long as the finger does and is not
        // cleared with the next frame. The release, in contrast, clears it without waiting for a
        // step.
        world.Step();
        EXPECT_TRUE(in->*flag) << name;
        ASSERT_TRUE(engine::Ui::Release(button)) << name;
        EXPECT_FALSE(in->*flag) << name;
    }
}

TEST_F(HudButtons, TapButtonsReachTheirActions) {
    ASSERT_TRUE(engine::Ui::Click(Find("ZoomButton")));
    EXPECT_TRUE(input->zoomHold);
    // Sprint works as a switch: the first click turns it on and ends aiming, the second turns it
    // off, and the icon follows.
    ASSERT_TRUE(engine::Ui::Click(Find("SprintButton")));
    EXPECT_TRUE(input->sprintHold);
    EXPECT_FALSE(input->zoomHold) << "running ends aiming";
    EXPECT_TRUE(hud->sprintIcon->gameObject.ActiveSelf());
    ASSERT_TRUE(engine::Ui::Click(Find("SprintButton")));
    EXPECT_FALSE(input->sprintHold);
    EXPECT_FALSE(hud->sprintIcon->gameObject.ActiveSelf());

    ASSERT_TRUE(engine::Ui::Click(Find("ReloadButton")));
    EXPECT_TRUE(input->reloadPress);
    auto type = controller->gameType;
    ASSERT_TRUE(engine::Ui::Click(Find("GameTypeButton")));
    EXPECT_NE(controller->gameType, type);
    // The button and this direct call do the same switch, so the second one brings back the type
    // saved above.
    hud->FpsToTps();
    EXPECT_EQ(controller->gameType, type);
}

TEST_F(HudButtons, ButtonsWithoutAnInputComponentAreLoggedAndDoNothing) {
    controller->inputControl = nullptr;
    // Cleared so that the count below starts from zero: one message for the sprint click and one
    // for the fire press.
    engine::Log::Clear();
    ASSERT_TRUE(engine::Ui::Click(Find("SprintButton")));
    ASSERT_TRUE(engine::Ui::Press(Find("FireButton")));
    EXPECT_FALSE(input->sprintHold);
    EXPECT_FALSE(input->fireHold);
    EXPECT_EQ(engine::Log::Count("no input component"), 2);
    // Letting go of a held button has nothing to stop, as when the level closes under a finger.
    ASSERT_TRUE(engine::Ui::Release(Find("FireButton")));
    EXPECT_EQ(engine::Log::Count("no input component"), 2);
}

// A HUD with none of its authored parts: every operation is a logged error or a skipped step.
TEST(HudWithoutItsParts, EveryOperationIsSafe) {
    engine::testing::World world;
    // A bare controller without the scene the other tests use, so its references to dialogs,
    // buttons and screens are left unset.
    auto& hud = world.SpawnNamed<GameplayUIController>("HUD");
    world.Step(2);
    hud.SprintIcon(true);
    hud.SetCoverButton(true);
    hud.ShowStartMessage();
    hud.ShowKillCount(1, 5);
    hud.hideOnThirstAlert = {nullptr};
    hud.ThirstAlert(true);
    hud.ShowProgress(true, 0.5f, "x", nullptr);
    hud.ShowProgressBar(0.5f, "x");
    hud.ShowDefuseBombButton(true, 3);
    hud.ShowButton(nullptr, true);
    hud.ShowInAppStore();
    hud.OnFireButtonClick(true);
    hud.OnInventoryButtonClick();
    hud.OnDefuseButtonClick(true);
    hud.OnPauseButtonClick();
    hud.OnGameFailed();
    hud.StartTimer(1);
    // Lets the one-second countdown and the held defuse button run past a frame or more without a
    // timer or dialog to write to.
    world.StepSeconds(2);
    hud.OnDefuseButtonClick(false);
    world.Step();
    // Reaching this point at all is the main result; the messages then show that a missing part is
    // reported and not passed over in silence.
    EXPECT_TRUE(engine::Log::Contains("no progress dialog"));
    EXPECT_TRUE(engine::Log::Contains("no pause screen"));
    EXPECT_TRUE(engine::Log::Contains("no failed screen"));
    EXPECT_TRUE(engine::Log::Contains("no kill counter"));
}

}  // namespace
