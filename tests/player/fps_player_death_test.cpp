/*
 * Takes the player through death and what may follow it: the dialog with its countdown, the end of
 * the level, a revival by video, and the camera flight to the killer. A killing hit leaves health
 * as it was, opens the dialog and pauses the game; then the End button or the time-out fails the
 * level, while a video watched to its reward revives. The player's handlers on the timer, the
 * dialog buttons and the video callback show which outcome is still open. Many tests step a few
 * frames after the hit before pressing a button.
 */
#include <gtest/gtest.h>

#include <string>

#include "tests/player/player_scene.h"

#include "platform/animation/animator.h"
#include "platform/fpskit/player_body.h"
#include "platform/runtime/log.h"

using namespace player_test;
using engine::sdk::RewardOutcome;
using Korvane::Player::FPSPlayer;

namespace {

// Counts the recorded failures with the given reason. The closing quote is part of the search, so
// a longer reason that merely begins the same way does not count.
int Failures(const char* reason = "death") {
    int n = 0;
    for (const auto& line : engine::Trace::RecordedEvents("level_failed"))
        if (line.find(std::string("\"reason\":\"") + reason + "\"") != std::string::npos) ++n;
    return n;
}

// A hit that would take the player from 30 to below 1.
class DeathTest : public PlayerScene {
protected:
    // Health is set first, so the sum is the same whatever came before: 30 - 40 is -10. Without an
    // attacker there is nobody for the action camera to fly to.
    void Kill(engine::Transform* attacker = nullptr) {
        player->hitPoints = 30;
        player->ApplyDamage(40, attacker, false);
    }
    bool KillPose() {
        auto* animator = player->GetComponentInChildren<engine::fps::PlayerBody>()->animator.Get();
        return animator->GetBool("KS");
    }
    // A paused timer may still be on screen, so being shown is not enough.
    bool TimerRunning() const { return hud->TimerObject->ActiveSelf() && !hud->isPaused; }
    // Asks for the subscription itself: once the handler is off, the countdown can no longer end
    // the level for this player.
    bool PlayerHandlesTheTimer() const { return hud->End.Contains(player, &FPSPlayer::TimeEnds); }
};

TEST_F(DeathTest, AKillingHitOpensTheDialogAndKeepsHealthUntilTheLevelEnds) {
    Kill();
    EXPECT_TRUE(player->isDialog);
    EXPECT_FLOAT_EQ(player->hitPoints, 30) << "health keeps its value from before the hit";
    EXPECT_TRUE(controller->IsPaused);
    EXPECT_TRUE(DeathDialogUp());
    auto* box = dialog->largePopUp.Get();
    EXPECT_EQ(box->positiveButton->GetComponentInChildren<engine::Text>()->text, "Wath Video");
    EXPECT_EQ(box->negativeButton->GetComponentInChildren<engine::Text>()->text, "End");
    EXPECT_EQ(box->instructionText->text,
              "Player Health is End ..Watch Video To Fill Health and Continue this Mission... Hits: Pick "
              "Health and "
              "Use before die..!");
    // The display already reads zero while the field behind it still holds 30.
    EXPECT_EQ(player->uiHealth->uiText->text, "00/200");
    EXPECT_EQ(Traced("death_dialog"), 1);
    world.Step(3);
    EXPECT_TRUE(KillPose());
    EXPECT_EQ(hud->timerText->text, "00 : 09");

    // A second hit and a second request both arrive while the dialog is up, and the trace counts
    // below must stay at one.
    player->ApplyDamage(40, nullptr, false);
    player->ShowDieDialog();
    EXPECT_FLOAT_EQ(player->hitPoints, 30) << "the open dialog pauses further damage";
    EXPECT_EQ(Traced("death_dialog"), 1);
    EXPECT_EQ(Traced("dialog"), 1);
}

TEST_F(DeathTest, TheTimeOutEndsTheLevelAsFailed) {
    Kill();
    // The two waits bracket the ten-second countdown: nothing has failed at 9.8 s, and at 10.2 s
    // it has.
    world.StepSeconds(9.8f);
    EXPECT_EQ(Failures(), 0);
    EXPECT_TRUE(DeathDialogUp());
    world.StepSeconds(0.4f);
    EXPECT_EQ(Failures(), 1);
    EXPECT_EQ(Traced("died"), 1);
    EXPECT_TRUE(player->isDead);
    EXPECT_FALSE(player->isDialog);
    // Only now is health really brought down; until the level ended it held 30.
    EXPECT_FLOAT_EQ(player->hitPoints, 0);
    EXPECT_FALSE(DeathDialogUp());
    EXPECT_FALSE(PlayerHandlesTheTimer());
    EXPECT_TRUE(engine::Log::Contains("<color=red> Player Died </color"));
    // The button events belong to the Dialog class and not to one dialog, so a handler left on
    // them could be called by a later dialog's button.
    EXPECT_FALSE(Korvane::Controller::Dialog::NoButton.Contains(player, &FPSPlayer::EndMission));
    EXPECT_FALSE(Korvane::Controller::Dialog::YesButton.Contains(player, &FPSPlayer::WatchVideo));
}

TEST_F(DeathTest, TheEndButtonEndsTheLevelAndStopsTheCountdown) {
    Kill();
    world.Step(2);
    ASSERT_TRUE(PressDialog(false));
    EXPECT_EQ(Failures(), 1);
    EXPECT_TRUE(player->isDead);
    EXPECT_FALSE(PlayerHandlesTheTimer());
    world.Step(2);
    EXPECT_FALSE(TimerRunning());
    // Longer than the whole countdown, so a timer that was still live would have recorded a second
    // death.
    world.StepSeconds(11);
    EXPECT_EQ(Traced("died"), 1);
}

TEST_F(DeathTest, WithoutAVideoTheWatchButtonDoesNothingAndTheTimeOutStillEnds) {
    // With no video to show, the press must not take the handler off the timer, or the dialog
    // could no longer time out.
    VideoWillEnd(RewardOutcome::Granted, /*fill=*/false);
    Kill();
    world.Step(2);
    ASSERT_TRUE(PressDialog(true));
    world.Step(2);
    EXPECT_TRUE(DeathDialogUp());
    EXPECT_TRUE(TimerRunning());
    world.StepSeconds(10);
    EXPECT_EQ(Failures(), 1);
}

TEST_F(DeathTest, AGrantedVideoRevivesThePlayerWhereTheLevelBegan) {
    VideoWillEnd(RewardOutcome::Granted);
    engine::Vector3 start = player->targetTransform.Position();
    // Moves the player about 6.7 units away, so that ending within 0.5 of the start proves a move
    // back.
    player->transform.SetPosition(start + engine::Vector3{6, 0, 3});
    world.Step(2);
    Kill();
    world.Step(2);
    ASSERT_TRUE(PressDialog(true));
    EXPECT_FALSE(PlayerHandlesTheTimer()) << "the countdown stops while the video plays";
    world.StepSeconds(1.5f);
    EXPECT_EQ(Traced("revived"), 1);
    EXPECT_FLOAT_EQ(player->hitPoints, 200) << "30 + 200, up to the cap";
    EXPECT_FALSE(player->isDialog);
    EXPECT_FALSE(controller->IsPaused);
    EXPECT_FALSE(DeathDialogUp());
    EXPECT_LT(engine::Vector3::Distance(player->transform.Position(), start), 0.5f);
    EXPECT_FALSE(KillPose());
    EXPECT_EQ(ads->OnRewardedVideoCallBack.Count(), 0);
    // Outlasts the old countdown, which must not fail the level after the revival.
    world.StepSeconds(11);
    EXPECT_EQ(Failures(), 0);
    player->ApplyDamage(10, nullptr, false);
    EXPECT_FLOAT_EQ(player->hitPoints, 190) << "alive again";
}

TEST_F(DeathTest, ALevelThatEndsWhileTheVideoPlaysIsNotRevived) {
    VideoWillEnd(RewardOutcome::Granted);
    Kill();
    world.Step(2);
    ASSERT_TRUE(PressDialog(true));
    // The level fails for another reason while the video is still playing. The reward arrives
    // afterwards and must leave health at 30.
    controller->OnGameFailed(Korvane::LevelFailReason::MissionTime);
    world.StepSeconds(1.5f);
    EXPECT_EQ(Traced("revived"), 0);
    EXPECT_FLOAT_EQ(player->hitPoints, 30);
    EXPECT_FALSE(ads->OnRewardedVideoCallBack.Contains(player, &FPSPlayer::RewardedVideoFinesh));
}

// Runs each of its tests twice, for a video that was skipped and for one that failed.
class UnfinishedVideo : public DeathTest, public ::testing::WithParamInterface<RewardOutcome> {};

TEST_P(UnfinishedVideo, BringsTheDialogBackAndALaterVideoNeverRevives) {
    VideoWillEnd(GetParam());
    Kill();
    world.Step(2);
    ASSERT_TRUE(PressDialog(true));
    world.StepSeconds(1.5f);
    EXPECT_EQ(Traced("revived"), 0);
    EXPECT_TRUE(DeathDialogUp()) << "with its End button";
    EXPECT_TRUE(player->isDialog);
    EXPECT_TRUE(PlayerHandlesTheTimer());
    EXPECT_TRUE(TimerRunning());
    EXPECT_TRUE(Korvane::Controller::Dialog::NoButton.Contains(player, &FPSPlayer::EndMission));

    // Another caller's video of the same kind (a mission's extra time) is none of the revive's.
    VideoWillEnd(RewardOutcome::Granted);
    // The reward type is no help in telling the two videos apart. The player must have taken its
    // callback off when its own video ended, or this grant would revive it.
    ads->ShowRewardedVideo(RewardType::InventoryItem, 120);
    world.StepSeconds(1.5f);
    EXPECT_EQ(engine::Trace::RecordedEvents("reward_granted").size(), 1u);
    EXPECT_EQ(Traced("revived"), 0);
    EXPECT_FLOAT_EQ(player->hitPoints, 30);

    // These 8 s alone fall short of ten, so the countdown must have been running during the other
    // video as well.
    world.StepSeconds(8);
    EXPECT_EQ(Failures(), 1) << "the countdown started again when the dialog came back";
}

TEST_P(UnfinishedVideo, TheEndButtonStillEndsTheLevelAfterwards) {
    VideoWillEnd(GetParam());
    Kill();
    world.Step(2);
    ASSERT_TRUE(PressDialog(true));
    world.StepSeconds(1.5f);
    ASSERT_TRUE(PressDialog(false));
    EXPECT_EQ(Failures(), 1);
    EXPECT_TRUE(player->isDead);
}

INSTANTIATE_TEST_SUITE_P(SkippedOrFailed, UnfinishedVideo,
                         ::testing::Values(RewardOutcome::Skipped, RewardOutcome::Failed));

TEST_F(DeathTest, OnceTheLevelHasEndedThePlayerTakesNoDamageAndNoDialog) {
    controller->OnGameCompleted();
    // Completing the level may leave the game paused. The flag is cleared so that the ended level,
    // not the pause, is what turns the damage away.
    controller->IsPaused = false;
    player->ApplyDamage(500, nullptr, false);
    player->ShowDieDialog();
    EXPECT_FLOAT_EQ(player->hitPoints, 100);
    EXPECT_FALSE(player->isDialog);
    EXPECT_FALSE(DeathDialogUp());
    EXPECT_EQ(Traced("damage"), 0);
}

TEST_F(DeathTest, TheActionCameraFliesToTheKillerAndGoesAway) {
    auto& soldier = engine::GameObject::Create("Soldier");
    // The soldier stands 12 ahead and half a unit up, then turns to face the player, which decides
    // where the camera ends up.
    soldier.transform.SetPosition(player->transform.Position() + engine::Vector3{0, 0.5f, 12});
    soldier.transform.LookAt(player->transform);
    engine::GameObject& camera = *player->actionCamera;
    Kill(&soldier.transform);
    EXPECT_FALSE(camera.ActiveSelf());
    // The camera is put at the player while still switched off, ready as the start of its flight.
    EXPECT_EQ(camera.transform.Position(), player->transform.Position());
    world.StepSeconds(2.9f);
    EXPECT_FALSE(camera.ActiveSelf()) << "it waits 3 s";
    world.StepSeconds(0.2f);
    EXPECT_TRUE(camera.ActiveSelf());
    EXPECT_TRUE(player->isEnemyZoom);
    world.StepSeconds(0.6f);
    EXPECT_FALSE(player->isEnemyZoom) << "at actionSpeed 2 the flight takes half a second";
    // Minus the soldier's forward direction, so the flight ends 3 units behind its back, looking
    // the way it was facing the player.
    engine::Vector3 behind = soldier.transform.Position() - soldier.transform.Forward() * 3;
    EXPECT_LT(engine::Vector3::Distance(camera.transform.Position(), behind), 1e-3f);
    // About 5.8 s after the hit in all, by which time the camera has switched itself off.
    world.StepSeconds(2.1f);
    EXPECT_FALSE(camera.ActiveSelf());
}

TEST_F(DeathTest, AHazardKillHasNoActionCameraFlight) {
    Kill();
    // Past the 3 s wait, when a flight would have been under way.
    world.StepSeconds(4);
    EXPECT_FALSE(player->actionCamera->ActiveSelf());
    EXPECT_FALSE(player->isEnemyZoom);
}

TEST_F(DeathTest, ARevivedPlayerDoesNotSeeALateActionCamera) {
    VideoWillEnd(RewardOutcome::Granted);
    auto& soldier = engine::GameObject::Create("Soldier");
    soldier.transform.SetPosition({0, 1, 12});
    Kill(&soldier.transform);
    world.Step(2);
    ASSERT_TRUE(PressDialog(true));
    world.StepSeconds(1);
    ASSERT_EQ(Traced("revived"), 1);
    // The revival came within the first second, before the 3 s wait was over. This passes that
    // moment, so a flight still pending would show.
    world.StepSeconds(3);
    EXPECT_FALSE(player->actionCamera->ActiveSelf());
}

}  // namespace
