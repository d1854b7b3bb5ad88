#include <gtest/gtest.h>

#include <string>

#include "content/game_content.h"
#include "e2e/game_session.h"
#include "platform/fpskit/damage_zone.h"
#include "platform/input/input.h"
#include "tests/player/player_scene.h"

namespace content = korvane::content;

namespace {

// The level begins with the sky dive; the player plays on from the landing.
using PlayerRun = e2e::GameSession;

TEST_F(PlayerRun, ThePlayerShootsTheTargetAndTheDamageZoneBringsTheDeathDialog) {
    std::string error;
    ASSERT_TRUE(content::StartGame({}, error)) << error;
    ASSERT_TRUE(world->StepUntil([] { return engine::SceneManager::ActiveBuildIndex() == 1; }, 3000));
    AdsManager::Instance()->LoadScene(content::kGameplayScene);
    ASSERT_TRUE(world->StepUntil([] { return engine::SceneManager::ActiveBuildIndex() == 2; }, 3000));
    LandOnFoot();

    auto* controller = Korvane::GameController::Instance();
    ASSERT_NE(controller, nullptr);
    world->StepSeconds(0.5f);
    auto* player = controller->fpsPlayer.Get();
    ASSERT_NE(player, nullptr);
    EXPECT_EQ(player->hitPoints, 100);

    // A weapon is taken, as the inventory does, and fired with the HUD's button.
    controller->ChangeWeapon(engine::fps::WeaponSlot::MP5, 60);
    world->StepSeconds(1);
    auto* fire = engine::GameObject::Find("FireButton");
    ASSERT_NE(fire, nullptr);
    ASSERT_TRUE(engine::Ui::Press(*fire->GetComponent<engine::Button>()));
    world->StepSeconds(1);
    engine::Ui::Release(*fire->GetComponent<engine::Button>());
    auto* target = engine::FindFirst<content::ShootingTarget>();
    ASSERT_NE(target, nullptr);
    EXPECT_GE(target->hits, 5) << "a second of fire from the sub-machine gun";
    EXPECT_GT(player->hitTime, 0) << "the hits reached the hit marker";

    // Walk forward, as the keyboard feeds the joystick axes, into the damage zone ahead, and stand
    // in it.
    engine::Input::SetKey(engine::KeyCode::UpArrow, true);
    ASSERT_TRUE(world->StepUntil([&] { return player->hitPoints < 100; }, 60 * 10));
    world->StepSeconds(0.3f);
    engine::Input::SetKey(engine::KeyCode::UpArrow, false);
    ASSERT_TRUE(world->StepUntil([&] { return player->isDialog; }, 60 * 20));
    EXPECT_GE(player->hitPoints, 1) << "the killing hit leaves health as it was";
    EXPECT_GE(player_test::Traced("damage", "\"attacker\":\"\""), 3);
    EXPECT_EQ(player_test::Traced("death_dialog"), 1);
    EXPECT_EQ(player_test::Traced("dialog", "\"title\":\"Player Died\""), 1);
    EXPECT_TRUE(controller->IsPaused);

    int hurts = player_test::Traced("damage");
    world->StepSeconds(3);
    EXPECT_EQ(player_test::Traced("damage"), hurts) << "no damage while the dialog is up";
    world->StepSeconds(8);
    EXPECT_EQ(player_test::Traced("level_failed", "\"reason\":\"death\""), 1) << "the ten seconds ran out";
    EXPECT_EQ(player_test::Traced("died"), 1);
}

}  // namespace
