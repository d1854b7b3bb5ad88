/*
 * Plays the game from the menu into a level and drives the pause, failed and completed screens by
 * pressing their buttons. The tests watch two things: the time scale, which the pause and failed
 * screens set to 0 and which must be 1 again afterwards, and the recorded trace, which shows the
 * ad moments and scene loads. Each test needs Start and then PlayFromMenu before it can touch the
 * level.
 */
#include <gtest/gtest.h>

#include "core/game_controller.h"
#include "e2e/game_session.h"
#include "platform/runtime/time.h"

namespace {

using e2e::Count;
using e2e::FirstLine;
using EndScreenFlows = e2e::GameSession;

TEST_F(EndScreenFlows, PauseFreezesScaledTimeWhileTheScreenStillAnswersAndResumeRestoresIt) {
    Start();
    PlayFromMenu();
    LandOnFoot();
    world->StepSeconds(0.5f);
    ASSERT_TRUE(Press("PauseButton"));
    world->StepSeconds(0.5f);
    EXPECT_EQ(engine::Time::TimeScale(), 0.0f);
    double frozen = engine::Time::ScaledTime();
    // Frames still run here, but at scale 0 they add nothing, so the scaled clock can be compared
    // exactly.
    world->StepSeconds(1.0f);
    EXPECT_EQ(engine::Time::ScaledTime(), frozen);
    EXPECT_EQ(Count("ad_moment", "OnGamePause"), 1);
    ASSERT_TRUE(Press("MoreGamesExitButton")) << "the moment's cross-promotion covers the pause screen";
    ASSERT_TRUE(Press("PauseResumeButton")) << "the pause screen answers at time scale 0";
    EXPECT_EQ(engine::Time::TimeScale(), 1.0f);
    world->StepSeconds(0.5f);
    EXPECT_GT(engine::Time::ScaledTime(), frozen);
    EXPECT_EQ(engine::Time::TimeScale(), 1.0f);
}

TEST_F(EndScreenFlows, FailedHomeLoadsTheMenuAfterTheHomeMoment) {
    Start();
    PlayFromMenu();
    Korvane::GameController::Instance()->OnGameFailed(Korvane::LevelFailReason::Death);
    world->StepSeconds(0.5f);
    EXPECT_EQ(engine::Time::TimeScale(), 0.0f) << "the failed screen freezes the level";
    ASSERT_TRUE(Press("FailedHomeButton"));
    ASSERT_TRUE(ReachScene(1));
    int moment = FirstLine("\"moment\":\"OnHomeButton\"");
    int loaded = FirstLine("\"scene_loaded\"", "\"scene\":\"MainMenu\",\"index\":1");
    ASSERT_GE(moment, 0);
    // The second menu load is the one after the level.
    int menuAgain = -1;
    const auto& lines = engine::Trace::Recorded();
    // Searching from the moment's line onwards leaves out the menu load that came before the
    // level.
    for (int i = moment; i < static_cast<int>(lines.size()); ++i)
        if (lines[i].find("\"scene\":\"MainMenu\"") != std::string::npos) menuAgain = i;
    EXPECT_GT(menuAgain, moment);
    EXPECT_GE(loaded, 0);
    // The failed screen had stopped time, and the menu must not inherit that.
    EXPECT_EQ(engine::Time::TimeScale(), 1.0f);
}

TEST_F(EndScreenFlows, ReplayLoadsGameplayAgainAfterTheReplayMoment) {
    Start();
    PlayFromMenu();
    Korvane::GameController::Instance()->OnGameCompleted();
    world->StepSeconds(0.5f);
    ASSERT_TRUE(Press("CompletedReplayButton"));
    // The first Gameplay load came from PlayFromMenu, so the replay's is the second.
    ASSERT_TRUE(world->StepUntil([] { return Count("scene_loaded", "\"scene\":\"Gameplay\"") == 2; }, 600));
    int moment = FirstLine("\"moment\":\"OnReplayButton\"");
    ASSERT_GE(moment, 0);
    EXPECT_EQ(Count("ad_moment", "OnLoading"), 2) << "the loading ad again for the second Gameplay load";
    EXPECT_FALSE(Korvane::GameController::Instance()->LevelEnded()) << "a fresh level";
}

}  // namespace
