/*
 * Runs a thirty-second mission on the real HUD and checks how running out of time affects the
 * level. The fixture has already accepted the mission when a test begins, so its clock is running;
 * RunOut takes it on to the Time Over box, where the level is paused. From there the tests leave
 * by a video, the End button, the ten-second decision timer or late progress. The last tests check
 * the panel's counter, touch and distance text, and the icon lookup.
 */
#include <gtest/gtest.h>

#include "tests/mission/mission_scene.h"

#include "core/dialog_box.h"
#include "platform/runtime/time.h"
#include "platform/ui/button.h"
#include "platform/ui/ui.h"

using namespace mission_test;
using engine::sdk::RewardOutcome;
using Korvane::Mission::SniperEnemy;

namespace {

class MissionTimer : public MissionScene {
protected:
    void SetUp() override {
        MissionScene::SetUp();
        // A failed ASSERT in the base only returns from the base's own SetUp, so without this
        // check the code below would use a half-built scene.
        if (HasFatalFailure()) return;
        auto& target = Target("Sniper", 200);
        // Handler calls this inside its build scope, so the mission is in place before the counter
        // starts.
        Handler([&](MissionHandler& h) {
            SniperEnemy mission;
            mission.isIncremented = true;
            mission.maxValue = 2;
            mission.missionTime = 30;
            mission.sniperObjects.push_back(&target);
            h.sniperMissions.push_back(mission);
        });
        Accept();
    }
    void RunOut() {
        // A little over the mission's 30 seconds, so that frame rounding cannot leave the clock
        // just short.
        world.StepSeconds(30.1f);
        ASSERT_TRUE(BoxUp("Time Over"));
    }
    int Failed() const { return Traced("level_failed", "\"reason\":\"mission_time\""); }
};

TEST_F(MissionTimer, TheCountdownStandsStillAtTimeScaleZeroAndTimeOverFreezesTheLevel) {
    world.Step();
    EXPECT_EQ(panel->timerText->text, "00 : 29");
    engine::Time::SetTimeScale(0);
    // Frames still run at scale zero, so an unchanged text shows that the countdown follows scaled
    // time.
    world.Step(120);
    EXPECT_EQ(panel->timerText->text, "00 : 29");
    engine::Time::SetTimeScale(1);
    world.StepSeconds(29.5f);
    EXPECT_FALSE(controller->IsPaused);
    world.StepSeconds(0.6f);
    EXPECT_TRUE(controller->IsPaused);
    auto* box = dialog->largePopUp.Get();
    ASSERT_TRUE(BoxUp("Time Over"));
    EXPECT_EQ(box->positiveButton->GetComponentInChildren<engine::Text>()->text, "Wath Video");
    EXPECT_EQ(box->negativeButton->GetComponentInChildren<engine::Text>()->text, "End");
    EXPECT_EQ(box->instructionText->text,
              "Watch Video To Continue Mission ..Hints: Complete Mission task in time ");
}

TEST_F(MissionTimer, WithoutAVideoTheLevelFailsOnceWhenTheTenSecondsRunOut) {
    VideoWillEnd(RewardOutcome::Granted, false);
    RunOut();
    ASSERT_TRUE(PressDialog(true));  // no video ready: nothing happens
    // Counted from the box, 9.5 s is inside the ten-second limit and the next 0.7 s make 10.2 s,
    // just past it.
    world.StepSeconds(9.5f);
    EXPECT_EQ(Failed(), 0);
    world.StepSeconds(0.7f);
    EXPECT_EQ(Failed(), 1);
    EXPECT_EQ(Traced("mission_failed", "\"mission\":\"SniperEnemy\""), 1);
    EXPECT_EQ(hud->End.Count(), 0) << "the timer's End handler is gone";
    EXPECT_EQ(Korvane::Controller::Dialog::NoButton.Count(), 0);
    world.StepSeconds(20);
    EXPECT_EQ(Failed(), 1);
    EXPECT_EQ(Traced("level_failed"), 1);
}

TEST_F(MissionTimer, TheEndButtonFailsAtOnceAndStopsTheDecisionTimer) {
    RunOut();
    ASSERT_TRUE(PressDialog(false));
    world.Step();
    EXPECT_EQ(Failed(), 1);
    EXPECT_EQ(hud->End.Count(), 0);
    EXPECT_TRUE(hud->isPaused) << "the HUD countdown was stopped";
    // Longer than the ten-second decision timer, which would add a second level_failed if it were
    // still running.
    world.StepSeconds(12);
    EXPECT_EQ(Traced("level_failed"), 1);
}

TEST_F(MissionTimer, AGrantedVideoContinuesTheMissionForTwoMinutes) {
    VideoWillEnd(RewardOutcome::Granted);
    RunOut();
    ASSERT_TRUE(PressDialog(true));
    world.StepSeconds(1);
    EXPECT_FALSE(controller->IsPaused);
    EXPECT_FALSE(BoxUp("Time Over"));
    EXPECT_EQ(panel->timerText->text.substr(0, 4), "01 :");
    // With the second before it this makes 11 s since the press, past the decision timer's ten.
    world.StepSeconds(10);
    EXPECT_EQ(Traced("level_failed"), 0) << "the decision timer was stopped";
    // Now 119 s into the new two minutes; the 2.5 s that follow cross the 120 s mark.
    world.StepSeconds(108);
    EXPECT_FALSE(BoxUp("Time Over"));
    world.StepSeconds(2.5f);
    EXPECT_TRUE(BoxUp("Time Over")) << "120 s after the video";
    EXPECT_EQ(Traced("level_failed"), 0);
}

class MissionTimerVideo : public MissionTimer, public ::testing::WithParamInterface<RewardOutcome> {};

TEST_P(MissionTimerVideo, AVideoThatDoesNotFinishFailsTheLevelInsteadOfFreezingIt) {
    VideoWillEnd(GetParam());
    RunOut();
    ASSERT_TRUE(PressDialog(true));
    // Well short of ten seconds, so the failure comes from the video's outcome and not from the
    // decision timer.
    world.StepSeconds(2);
    EXPECT_EQ(Failed(), 1);
    EXPECT_EQ(Traced("mission_failed"), 1);
    EXPECT_FALSE(BoxUp("Time Over"));
}

INSTANTIATE_TEST_SUITE_P(Outcomes, MissionTimerVideo,
                         ::testing::Values(RewardOutcome::Skipped, RewardOutcome::Failed));

TEST_F(MissionTimer, ProgressWhileTheTimeOutWaitsCompletesTheMissionAndLetsTheLevelGo) {
    RunOut();
    // The mission needs two counts (maxValue is 2), so the first call leaves it at 1 of 2 and the
    // second completes it.
    handler->UpdateMission(MissionType::SniperEnemy);
    handler->UpdateMission(MissionType::SniperEnemy);
    EXPECT_TRUE(handler->totalMission[0]->isMissionCompleted);
    EXPECT_FALSE(controller->IsPaused);
    EXPECT_FALSE(BoxUp("Time Over"));
    EXPECT_EQ(hud->End.Count(), 0);
    EXPECT_EQ(Korvane::Controller::Dialog::YesButton.Count(), 0);
    world.StepSeconds(15);
    EXPECT_EQ(Traced("level_failed"), 0);
}

TEST_F(MissionTimer, ATimeOutWaitsWhileTheLevelIsPausedAndNeverComesAfterItEnded) {
    world.StepSeconds(20);
    controller->IsPaused = true;  // another decision holds the level
    // 20 + 15 s exceed the mission's 30. The box then appears within two frames of the pause
    // ending, so the clock ran on and only the box was held back.
    world.StepSeconds(15);
    EXPECT_FALSE(BoxUp("Time Over"));
    controller->IsPaused = false;
    world.Step(2);
    EXPECT_TRUE(BoxUp("Time Over"));
}

TEST_F(MissionTimer, NoTimeOutOnceTheLevelHasEnded) {
    controller->OnGameCompleted();
    // Outlasts the 30 s mission and the ten-second decision together.
    world.StepSeconds(45);
    EXPECT_FALSE(BoxUp("Time Over"));
    EXPECT_EQ(Traced("mission_failed"), 0);
}

TEST_F(MissionTimer, TheOneTextPanelHidesWhenItsCounterIsFull) {
    panel->isOneText = true;
    panel->ShowCounter(2, 2);
    EXPECT_FALSE(panel->gameObject.ActiveSelf());
    // Shown again so that ShowTime(0) has to hide the panel by itself.
    panel->gameObject.SetActive(true);
    panel->ShowTime(0);
    EXPECT_FALSE(panel->gameObject.ActiveSelf());
}

}  // namespace

namespace {

TEST_F(MissionTimer, ACounterAtOrPastItsMaximumFinishesThePanel) {
    Korvane::Mission::MissionDetail detail;
    detail.isIncremented = true;
    detail.maxNumber = 2;
    // With 3 against a maximum of 2, a test for equality alone would miss the finish.
    detail.minNumber = 3;
    panel->UpdateMission(detail);
    EXPECT_FALSE(panel->gameObject.ActiveSelf());
    EXPECT_EQ(handler->completedCount, 1);
}

TEST_F(MissionTimer, TheShownPanelLeavesTheBagButtonUnderItToTheFinger) {
    world.Step();
    // A hidden panel could not cover the button, so the click proves something only while the
    // panel is up.
    ASSERT_TRUE(panel->gameObject.ActiveInHierarchy());
    auto* bag = engine::GameObject::Find("InventoryButton");
    ASSERT_NE(bag, nullptr);
    EXPECT_TRUE(engine::Ui::Click(*bag->GetComponent<engine::Button>()));
}

TEST_F(MissionTimer, AGoneTargetLeavesTheLastDistanceShown) {
    world.Step(2);
    EXPECT_EQ(panel->distanceText->text, "200  m");
    engine::Destroy(*engine::GameObject::Find("Sniper"));
    // Moving 50 m sideways would make the distance about 206 m if it were still measured, so an
    // unchanged 200 is the old text.
    player->transform.SetPosition(player->transform.Position() + engine::Vector3{0, 0, 50});
    world.Step(3);
    EXPECT_EQ(panel->distanceText->text, "200  m");
}

TEST_F(MissionScene, AMissionIconOutsideTheListIsNone) {
    levelData._mission.icons = {nullptr, korvane::content::Assets::Sprite("icon_defuse")};
    EXPECT_NE(levelData.getMissionIcon(1), nullptr);
    // With two icons the valid ids are 0 and 1: -1 lies below the list, 2 is the first past its
    // end and 5 is well beyond.
    for (int id : {-1, 2, 5}) EXPECT_EQ(levelData.getMissionIcon(id), nullptr) << id;
}

}  // namespace
