#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ai/enemy.h"
#include "ai/pooling_manager.h"
#include "content/drop_box.h"
#include "content/game_content.h"
#include "content/level_map.h"
#include "tests/player/player_scene.h"

namespace content = korvane::content;

namespace {

std::vector<std::string> EnemyLines() {
    std::vector<std::string> lines;
    for (const auto& line : engine::Trace::Recorded())
        if (line.find("\"event\":\"enemy_") != std::string::npos) lines.push_back(line);
    return lines;
}

// One session: into the level, a soldier from the pool 8 m ahead of the player, a second of fire
// from the sub-machine gun with the HUD's button, and the body's 3 s.
std::vector<std::string> ShootASoldier(std::uint64_t seed, int& died, bool& boxShown) {
    engine::testing::World world(seed);
    std::string error;
    EXPECT_TRUE(content::StartGame({}, error)) << error;
    EXPECT_TRUE(world.StepUntil([] { return engine::SceneManager::ActiveBuildIndex() == 1; }, 3000));
    AdsManager::Instance()->LoadScene(content::kGameplayScene);
    EXPECT_TRUE(world.StepUntil([] { return engine::SceneManager::ActiveBuildIndex() == 2; }, 3000));
    auto* controller = Korvane::GameController::Instance();
    world.StepSeconds(0.5f);
    controller->ChangeWeapon(engine::fps::WeaponSlot::MP5, 60);
    auto* pool = Korvane::AI::PoolingManager::Instance();
    auto* soldier = pool->getPoolGameObject(Korvane::AI::PoolObjectType::Enemy,
                                            content::LevelMap::PlayerStart() + engine::Vector3{0, 0, 8},
                                            engine::Quaternion::Euler(0, 180, 0));
    soldier->SetActive(true);
    engine::Ref<Korvane::AI::Enemy> enemy = soldier->GetComponent<Korvane::AI::Enemy>();
    world.StepSeconds(1);
    auto* fire = engine::GameObject::Find("FireButton")->GetComponent<engine::Button>();
    engine::Ui::Press(*fire);
    world.StepSeconds(1);
    engine::Ui::Release(*fire);
    died = enemy ? 0 : 1;
    world.StepSeconds(3.2f);
    boxShown = false;
    for (auto* box : engine::FindAll<content::DropBox>()) boxShown |= box->gameObject.ActiveInHierarchy();
    auto lines = EnemyLines();
    content::EndGame();
    return lines;
}

TEST(SoldierRun, ThePlayersShotsKillASoldierAndItsTraceRepeatsForASeed) {
    engine::sdk::AdNetwork::Instance().Reset();
    int died = 0;
    bool boxShown = false;
    auto first = ShootASoldier(7, died, boxShown);
    EXPECT_EQ(died, 1);
    EXPECT_TRUE(boxShown) << "the body left its mystery box";
    ASSERT_GE(first.size(), 2u);
    EXPECT_NE(first.back().find("\"event\":\"enemy_died\",\"name\":\"Enemy\""), std::string::npos)
        << first.back();
    for (std::size_t i = 0; i + 1 < first.size(); ++i)
        EXPECT_NE(first[i].find("\"event\":\"enemy_damage\""), std::string::npos) << first[i];
    auto second = ShootASoldier(7, died, boxShown);
    EXPECT_EQ(first, second);
    engine::sdk::AdNetwork::Instance().Reset();
}

}  // namespace
