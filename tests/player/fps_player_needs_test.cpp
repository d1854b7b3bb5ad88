/*
 * Exercises hunger and thirst from their slow rise, through the alert at the maximum, to the
 * recovery that ends it. A test sets the player's fields directly, steps the simulated world and
 * then reads back points, alert flags, notices and HUD state. Intervals are measured from stored
 * times such as lastHungerTime, so the tests that depend on one set it from Now() before stepping.
 * An alert also reaches into input and walker: it ends a run and presses crouch, and its end must
 * undo only what still applies.
 */
#include <gtest/gtest.h>

#include "tests/player/player_scene.h"

#include "core/dialog_box.h"

using namespace player_test;

namespace {

class NeedsTest : public PlayerScene {
protected:
    // The small box is shared by several notices, so being active is not enough: the heading tells
    // whose notice is showing.
    bool NoticeUp(const char* title) const {
        auto* box = dialog->smallPopUp.Get();
        return box && box->gameObject.ActiveSelf() && box->headingText->text == title;
    }
    // Empty entries are skipped, and one hidden object is enough to return false. With an empty
    // list the answer is true, so the check for false during an alert also proves that the list is
    // filled.
    bool HudControlsShown() const {
        for (const auto& object : hud->hideOnThirstAlert)
            if (object && !object->ActiveSelf()) return false;
        return true;
    }
    float Now() const { return static_cast<float>(engine::Time::ScaledTime()); }
};

TEST_F(NeedsTest, HungerRisesEachIntervalAndTheBarShowsIt) {
    player->usePlayerHunger = true;
    player->hungerInterval = 1;
    // Starting the interval now puts the rises at 1, 2 and 3 s. The extra 0.1 s of stepping keeps
    // the third from hanging on frame rounding.
    player->lastHungerTime = Now();
    world.StepSeconds(3.1f);
    EXPECT_FLOAT_EQ(player->hungerPoints, 3);
    EXPECT_TRUE(player->uiHunger->gameObject.ActiveSelf());
    EXPECT_EQ(player->uiHunger->uiText->text, "03/100");
    // 3 - 10 would be -7; the points stop at 0.
    player->UpdateHunger(-10);
    EXPECT_FLOAT_EQ(player->hungerPoints, 0) << "never below fed";
    player->usePlayerHunger = false;
    // The bar follows the flag during a step, not at the assignment.
    world.Step();
    EXPECT_FALSE(player->uiHunger->gameObject.ActiveSelf());
}

TEST_F(NeedsTest, FullHungerStartsOneAlertThatRecoversToHalfAndCrouchesThePlayer) {
    player->usePlayerHunger = true;
    player->maxHungerPoints = 60;  // ten seconds of recovery down to 50
    player->hungerPoints = 60;
    player->hungerInterval = 1000;  // no rise of its own in between
    // One step later about 2.5 s have passed, which is too early. Half a second more makes about 3
    // s, and the alert is up, so the wait is bracketed between the two checks.
    player->lastStarveTime = Now() - 2.5f;
    world.Step();
    EXPECT_FALSE(player->hungerAlert) << "alerts are starveInterval apart";
    world.StepSeconds(0.5f);
    EXPECT_TRUE(player->hungerAlert);
    EXPECT_FALSE(player->usePlayerHunger) << "hunger stops rising during the alert";
    EXPECT_TRUE(NoticeUp("Hunger"));
    EXPECT_EQ(dialog->smallPopUp->instructionText->text,
              "Take Food from inventory or wait for 60 sec to recover");
    EXPECT_FALSE(HudControlsShown());
    // Long enough for both halves of the simulated press: the walker toggles its crouch, and the
    // input flag is let go again.
    world.StepSeconds(0.5f);
    EXPECT_TRUE(walker->crouched) << "the alert crouches a standing player";
    EXPECT_FALSE(input->crouchHold) << "a press, released after 0.2 s";
    // About 5 s into the alert: 60 - 5 = 55, with a tolerance for the size of the steps.
    world.StepSeconds(4.5f);
    EXPECT_NEAR(player->hungerPoints, 55, 0.3f) << "1 per second";
    EXPECT_TRUE(player->hungerAlert);
    EXPECT_EQ(Traced("dialog"), 1) << "one alert";
    // About 10.5 s in all, just past the 10 s needed to go from 60 to 50. The last recovery step
    // may land slightly below 50, hence the range checked next.
    world.StepSeconds(5.5f);
    EXPECT_FALSE(player->hungerAlert);
    EXPECT_LE(player->hungerPoints, 50.01f);
    EXPECT_GT(player->hungerPoints, 49.8f);
    EXPECT_TRUE(HudControlsShown());
    world.StepSeconds(0.5f);
    EXPECT_FALSE(walker->crouched) << "and stands up again at its end";
}

TEST_F(NeedsTest, AnAlertWhileCrouchedKeepsTheCrouchAndItsEndStandsThePlayerUp) {
    // Crouch toggles on a press, so the press and the release each get steps of their own for the
    // walker to see them.
    input->Crouch(true);
    world.Step(2);
    input->Crouch(false);
    world.Step(2);
    ASSERT_TRUE(walker->crouched);
    // Recovery takes long from here; the test ends the alert itself.
    player->hungerPoints = 100;
    // An alert that pressed crouch regardless would stand this player up, since the same press
    // works both ways.
    player->SetHungerAlert(true);
    world.StepSeconds(0.5f);
    EXPECT_TRUE(walker->crouched) << "not toggled back up";
    player->SetHungerAlert(false);
    world.StepSeconds(0.5f);
    EXPECT_FALSE(walker->crouched);
    // This alert starts from standing and crouches the player itself. The player then stands up by
    // hand, so a press at the alert's end would wrongly crouch them again.
    player->SetHungerAlert(true);
    world.StepSeconds(0.5f);
    ASSERT_TRUE(walker->crouched);
    input->Crouch(true);
    world.Step(2);
    input->Crouch(false);
    world.Step(2);
    ASSERT_FALSE(walker->crouched) << "the player stood up by themself";
    player->SetHungerAlert(false);
    world.StepSeconds(0.5f);
    EXPECT_FALSE(walker->crouched) << "a standing player is not toggled at the end";
}

// The alert's end hides its own notice only: a box shown since stays under the player's finger.
TEST_F(NeedsTest, AnAlertRunningOutLeavesEveryOtherBoxShown) {
    struct Case {
        const char* what;
        bool fullScreen;
    } cases[] = {{"a full-screen decision", true}, {"another notice", false}};
    for (const auto& c : cases) {
        player->hungerPoints = 50.15f;  // two recovery steps
        player->SetHungerAlert(true);
        ASSERT_TRUE(NoticeUp("Hunger"));
        // Too short for the 0.15 points to recover at 1 per second, so the other box opens while
        // the alert still runs.
        world.StepSeconds(0.05f);
        dialog->Show("Revive?", "Yes", "No", "Watch a video to go on", nullptr, c.fullScreen);
        // The second case reuses the very box that held the hunger notice. Only its changed
        // heading shows that it must stay.
        auto* box = c.fullScreen ? dialog->largePopUp.Get() : dialog->smallPopUp.Get();
        world.StepSeconds(0.5f);
        ASSERT_FALSE(player->hungerAlert) << c.what;
        EXPECT_TRUE(box->gameObject.ActiveSelf()) << c.what;
        EXPECT_EQ(box->headingText->text, "Revive?") << c.what;
        dialog->DeActive();
    }
    player->hungerPoints = 50.05f;
    player->SetHungerAlert(true);
    world.StepSeconds(0.5f);
    EXPECT_FALSE(NoticeUp("Hunger")) << "with nothing shown since, its notice goes";
}

TEST_F(NeedsTest, AnAlertEndsARun) {
    input->Sprint();
    world.Step(2);
    ASSERT_TRUE(walker->Sprinting());
    player->thirstPoints = 100;
    // Nothing is stepped after this call, so the run, its icon and the forward input must all be
    // cleared inside it.
    player->SetThirstAlert(true);
    EXPECT_FALSE(input->sprintHold);
    EXPECT_FALSE(hud->sprintIcon->gameObject.ActiveSelf());
    EXPECT_EQ(input->moveY, 0);
    EXPECT_TRUE(NoticeUp("Thirst"));
    EXPECT_EQ(dialog->smallPopUp->instructionText->text,
              "Drink from inventory or wait for 60 sec to recover");
}

TEST_F(NeedsTest, ThirstRisesWithTheForwardInputAndDoublesWhileRunning) {
    player->usePlayerThirst = true;
    player->thirstInterval = 1;
    player->lastThirstTime = Now();
    world.StepSeconds(1.1f);
    EXPECT_FLOAT_EQ(player->thirstPoints, 0) << "standing still adds nothing";
    // The stored time moves on even when nothing is added, so time spent standing is not saved up
    // for the next interval.
    EXPECT_GT(player->lastThirstTime, 0.9f) << "but restarts the interval";
    input->Sprint();
    // The run sets the forward input to 1, which is doubled to 2, and one interval passes.
    world.StepSeconds(1.05f);
    EXPECT_FLOAT_EQ(player->thirstPoints, 2);
    EXPECT_FLOAT_EQ(input->thirstValue, 2);
}

TEST_F(NeedsTest, AThirstAlertRecoversOneStepEverySecondFrame) {
    player->usePlayerThirst = true;
    // One point above the 50 where recovery ends: four steps of 0.25, each taking two frames, so 8
    // frames. The 12 stepped below leave some to spare.
    player->maxThirstPoints = 51;
    player->thirstPoints = 51;
    player->thirstFastRecover = 0.25f;
    player->lastThirstDmgTime = Now() - 5;
    world.Step();
    ASSERT_TRUE(player->thirstAlert);
    float start = player->thirstPoints;
    world.Step(2);
    EXPECT_FLOAT_EQ(start - player->thirstPoints, 0.25f);
    world.Step(2);
    EXPECT_FLOAT_EQ(start - player->thirstPoints, 0.5f);
    world.Step(8);
    EXPECT_FALSE(player->thirstAlert);
    EXPECT_FLOAT_EQ(player->thirstPoints, 50);
    EXPECT_FALSE(NoticeUp("Thirst"));
}

TEST_F(NeedsTest, NeedsDoNotChangeOnceHealthIsGone) {
    // Health below 1 already counts as gone, even though it is not zero.
    player->hitPoints = 0.5f;
    player->UpdateHunger(10);
    player->UpdateThirst(10);
    EXPECT_FLOAT_EQ(player->hungerPoints, 0);
    EXPECT_FLOAT_EQ(player->thirstPoints, 0);
}

TEST_F(NeedsTest, TheEndOfAnAlertLeavesTheDeathDialogUp) {
    player->hungerPoints = 100;
    player->SetHungerAlert(true);
    player->hitPoints = 10;
    player->ApplyDamage(20, nullptr, false);
    ASSERT_TRUE(DeathDialogUp());
    // Ending the alert closes its notice, and that must not take the death dialog with it.
    player->SetHungerAlert(false);
    EXPECT_TRUE(DeathDialogUp());
}

}  // namespace
