/*
 * Takes the game from start-up through the menu into gameplay on a stepped test world, then checks
 * the trace, the ad network's calls and the live controller. Settings that a start depends on,
 * such as the RemoveAds flag or the data directory, are put in place before Start. The tests that
 * end a level call the controller directly and move its survivalTime back instead of playing for
 * that long.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "e2e/game_session.h"

#include "content/assets.h"
#include "content/game_content.h"
#include "core/game_controller.h"
#include "menu/main_menu_manager.h"
#include "platform/runtime/paths.h"
#include "platform/runtime/scene.h"
#include "platform/runtime/time.h"
#include "platform/runtime/trace.h"
#include "platform/sdk/ad_network.h"
#include "platform/storage/prefs.h"
#include "platform/testing/test_world.h"
#include "platform/ui/button.h"
#include "platform/ui/ui.h"

namespace content = korvane::content;

namespace {

using e2e::Count;
using LevelSpine = e2e::GameSession;

TEST_F(LevelSpine, StartUpReachesTheMenuBehindTheLoadingScreenWithoutTheLoadingAd) {
    Start();
    EXPECT_EQ(engine::SceneManager::ActiveBuildIndex(), 0);
    ASSERT_TRUE(ReachScene(1));
    EXPECT_EQ(Count("scene_loaded", "\"scene\":\"MainMenu\""), 1) << "exactly one load of the menu";
    EXPECT_EQ(Count("ad_moment", "OnLoading"), 0);
    EXPECT_NE(engine::GameObject::Find("AdsManager"), nullptr) << "the ads manager survived the scene change";
}

TEST_F(LevelSpine, TheMenuLoadsGameplayWithTheLoadingAdRequestedOnce) {
    Start();
    PlayFromMenu();
    EXPECT_EQ(Count("ad_moment", "OnLoading"), 1);
    EXPECT_NE(Korvane::GameController::Instance(), nullptr);
    // Thirty more frames give a late second request the chance to show before the count is taken
    // again.
    world->Step(30);
    EXPECT_EQ(Count("ad_moment", "OnLoading"), 1);
}

TEST_F(LevelSpine, AnEndedLevelAddsItsSurvivalTimeInWholeSecondsOnce) {
    Start();
    PlayFromMenu();
    auto* controller = Korvane::GameController::Instance();
    ASSERT_NE(controller, nullptr);
    auto& stats = content::Assets::Profile().gameStats;
    auto survival = std::find_if(stats.begin(), stats.end(), [](const auto& s) {
        return s.type == Korvane::Statistics::Type::SurvivalTime;
    });
    ASSERT_NE(survival, stats.end());
    // Copied as a number, because survival points into the live profile and changes when the level
    // ends.
    int before = survival->current;
    // 59.9 s after the controller was created.
    controller->survivalTime = static_cast<float>(engine::Time::ScaledTime()) - 59.9f;
    controller->OnGameFailed(Korvane::LevelFailReason::Death);
    // The fraction is cut, not rounded: 59.9 s adds 59, where rounding would add 60.
    EXPECT_EQ(survival->current, before + 59);
    // A win and a second loss after the level has ended must leave no mark on the time, the trace
    // or the screens.
    controller->OnGameCompleted();
    controller->OnGameFailed(Korvane::LevelFailReason::Death);
    EXPECT_EQ(survival->current, before + 59) << "the end of a level takes effect once";
    EXPECT_EQ(Count("level_failed", "\"reason\":\"death\""), 1);
    EXPECT_EQ(Count("level_completed"), 0);
    EXPECT_EQ(Count("screen", "\"name\":\"GameFailed\""), 1) << "the failed screen opens once";
    EXPECT_EQ(Count("ad_moment", "OnGameFail"), 1);
}

TEST_F(LevelSpine, ACompletedLevelPausesItAndIsTraced) {
    Start();
    PlayFromMenu();
    auto* controller = Korvane::GameController::Instance();
    controller->survivalTime = static_cast<float>(engine::Time::ScaledTime()) - 12.5f;
    controller->OnGameCompleted();
    EXPECT_TRUE(controller->IsPaused);
    EXPECT_EQ(Count("level_completed"), 1);
    EXPECT_EQ(Count("statistic", "\"kind\":\"SurvivalTime\",\"value\":12"), 1);
}

TEST_F(LevelSpine, ThePlayersCashSurvivesARestartWithTheSameDataDirectory) {
    // mkdtemp writes the folder's final name over the X's, so it needs a writable array.
    char tmpl[] = "/tmp/korvane-restart-XXXXXX";
    std::string dir = mkdtemp(tmpl);
    engine::Paths::SetDataDirectory(dir);
    Start();
    content::Assets::Profile().addCash(777);
    world->Step();  // saved by the end of the frame
    content::EndGame();

    // The old world goes first: assigning the new one alone would build it while the old one still
    // stood.
    world.reset();
    world = std::make_unique<engine::testing::World>();
    engine::Paths::SetDataDirectory(dir);
    Start();
    EXPECT_EQ(content::Assets::Profile().GetTotalCashCount(), 777);
    std::filesystem::remove_all(dir);
}

TEST_F(LevelSpine, TheIntegerRemoveAdsFlagKeepsAdsOffFromTheStart) {
    engine::Prefs::SetInt("RemoveAds", 1);
    Start();
    PlayFromMenu();
    for (const auto& c : engine::sdk::AdNetwork::Instance().Calls()) EXPECT_NE(c.call, "Init");
    EXPECT_EQ(Count("interstitial_shown"), 0);
}

TEST_F(LevelSpine, TheTextRemoveAdsFlagStopsTheLoadingInterstitialButTheNetworkStarts) {
    engine::Prefs::SetString("RemoveAds", "true");
    Start();
    PlayFromMenu();
    bool init = false;
    for (const auto& c : engine::sdk::AdNetwork::Instance().Calls()) init |= c.call == "Init";
    EXPECT_TRUE(init);
    // The moment is traced even though no interstitial follows, so the two are counted apart.
    EXPECT_EQ(Count("ad_moment", "OnLoading"), 1);
    EXPECT_EQ(Count("interstitial_shown"), 0);
}

}  // namespace
