/*
 * Lands a player who then does nothing, waits until the soldiers' hits bring up the death dialog,
 * and lets that dialog time out. Damage is counted before and after a few more seconds at two
 * points, with the dialog up and with the level over, since hits must stop at both.
 */
#include <gtest/gtest.h>

#include <string>

#include "content/game_content.h"
#include "e2e/game_session.h"
#include "platform/input/input.h"
#include "tests/player/player_scene.h"

namespace content = korvane::content;

namespace {

// The level begins with the sky dive; the player plays on from the landing.
using PlayerRun = e2e::GameSession;

TEST_F(PlayerRun, AStandingPlayerIsShotBySoldiersUntilTheDeathDialogAndNotAfter) {
    std::string error;
    ASSERT_TRUE(content::StartGame({}, error)) << error;
    ASSERT_TRUE(world->StepUntil([] { return engine::SceneManager::ActiveBuildIndex() == 1; }, 3000));
    // Goes straight to gameplay, past the menu's gift, inventory and mission screens.
    AdsManager::Instance()->LoadScene(content::kGameplayScene);
    ASSERT_TRUE(world->StepUntil([] { return engine::SceneManager::ActiveBuildIndex() == 2; }, 3000));
    LandOnFoot();

    auto* controller = Korvane::GameController::Instance();
    ASSERT_NE(controller, nullptr);
    world->StepSeconds(0.5f);
    auto* player = controller->fpsPlayer.Get();
    ASSERT_NE(player, nullptr);
    EXPECT_EQ(player->hitPoints, 100);

    // Standing still, the player is found and shot by the soldiers.
    ASSERT_TRUE(world->StepUntil([&] { return player->isDialog; }, 60 * 60));
    // This fragment ends at the opening quote and so matches an empty name too; the next count
    // rules that out.
    EXPECT_GE(player_test::Traced("damage", "\"attacker\":\""), 1);
    EXPECT_EQ(player_test::Traced("damage", "\"attacker\":\"\""), 0) << "every hit names its soldier";
    EXPECT_EQ(player_test::Traced("death_dialog"), 1);
    EXPECT_EQ(player_test::Traced("dialog", "\"title\":\"Player Died\""), 1);
    EXPECT_TRUE(controller->IsPaused);

    int hurts = player_test::Traced("damage");
    world->StepSeconds(3);
    EXPECT_EQ(player_test::Traced("damage"), hurts) << "no damage while the dialog is up";
    // With the 3 s above this makes 11 s, just past the dialog's ten.
    world->StepSeconds(8);
    EXPECT_EQ(player_test::Traced("level_failed", "\"reason\":\"death\""), 1) << "the ten seconds ran out";
    EXPECT_EQ(player_test::Traced("died"), 1);
    hurts = player_test::Traced("damage");
    world->StepSeconds(3);
    EXPECT_EQ(player_test::Traced("damage"), hurts) << "no damage after the level ended";
}

}  // namespace
