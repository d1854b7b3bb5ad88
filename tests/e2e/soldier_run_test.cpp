/*
 * Plays a whole session down to a fight with one soldier, twice with the same seed, and compares
 * the enemy events of the two runs. ShootASoldier builds its own world, goes through menu, dive
 * and briefing, fires at a soldier taken from the pool and returns the trace lines. LootTheBox
 * then empties the box the body leaves, while the world is still running. What a run found comes
 * back through the reference parameters.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ai/enemy.h"
#include "ai/pooling_manager.h"
#include "content/game_content.h"
#include "content/level_map.h"
#include "inventory/pick_up_item.h"
#include "platform/ui/button.h"
#include "platform/ui/ui.h"
#include "tests/player/player_scene.h"

namespace content = korvane::content;

namespace {

// Null both when no such object is found and when it has no button, so it can serve as a wait
// condition.
engine::Button* Button(const char* name) {
    auto* go = engine::GameObject::Find(name);
    return go ? go->GetComponent<engine::Button>() : nullptr;
}

std::vector<std::string> EnemyLines() {
    std::vector<std::string> lines;
    // The pattern stops after the underscore so that it matches both the damage and the death
    // events.
    for (const auto& line : engine::Trace::Recorded())
        if (line.find("\"event\":\"enemy_") != std::string::npos) lines.push_back(line);
    return lines;
}

struct BoxLoot {
    std::vector<std::string> held, taken;  // what the dead soldier's box held; what the player took
    bool goneOnceEmpty = false;
};

// The player steps onto the dead soldier's mystery box and presses every entry it lists.
BoxLoot LootTheBox(engine::testing::World& world, engine::Transform& player) {
    // Returned empty when no active mystery box exists, which the test then reports as a missing
    // box.
    BoxLoot loot;
    Korvane::Inventory::PickUpItem* box = nullptr;
    for (auto* b : engine::FindAll<Korvane::Inventory::PickUpItem>())
        if (b->modelType == Korvane::Inventory::PickUpItem::ModelType::MysteryBox &&
            b->gameObject.ActiveInHierarchy())
            box = b;
    if (!box) return loot;
    for (auto kind : box->pickUpItems) loot.held.emplace_back(Korvane::Generic::Name(kind));
    player.SetPosition(box->transform.Position());
    world.Step(3);
    auto* panel = engine::GameObject::Find("PickUpPanel");
    // The first entry is pressed each time, since a picked entry leaves the list and the next
    // moves up. The guard ends the loop after 8 presses if an entry stays.
    for (int guard = 0; panel && panel->transform.ChildCount() > 0 && guard < 8; ++guard) {
        auto& entry = panel->transform.GetChild(0)->gameObject;
        if (!entry.ActiveInHierarchy() || !engine::Ui::Click(*entry.GetComponent<engine::Button>())) break;
        loot.taken.push_back(entry.name);
        world.Step(2);
    }
    world.StepSeconds(1.2f);
    loot.goneOnceEmpty = !box->gameObject.ActiveSelf();
    return loot;
}

// One session: into the level, a soldier from the pool 8 m ahead of the player, a second of fire
// from the sub-machine gun with the HUD's button, the body's 3 s, and the box it leaves.
std::vector<std::string> ShootASoldier(std::uint64_t seed, int& died, BoxLoot& loot) {
    // A new world for each session, so that the seed is the only input the two runs share by
    // intent.
    engine::testing::World world(seed);
    std::string error;
    EXPECT_TRUE(content::StartGame({}, error)) << error;
    EXPECT_TRUE(world.StepUntil([] { return engine::SceneManager::ActiveBuildIndex() == 1; }, 3000));
    AdsManager::Instance()->LoadScene(content::kGameplayScene);
    EXPECT_TRUE(world.StepUntil([] { return engine::SceneManager::ActiveBuildIndex() == 2; }, 3000));
    // Pushed out of the airplane, under the canopy down to the ground, past the briefing.
    EXPECT_TRUE(world.StepUntil([] { return Button("ParachuteButton") != nullptr; }, 60 * 60));
    world.StepSeconds(1);
    engine::Ui::Click(*Button("ParachuteButton"));
    EXPECT_TRUE(world.StepUntil([] { return Button("StartMissionButton") != nullptr; }, 60 * 90));
    world.StepSeconds(1.5f);
    EXPECT_TRUE(engine::Ui::Click(*Button("StartMissionButton")));
    auto* controller = Korvane::GameController::Instance();
    world.StepSeconds(0.5f);
    controller->ChangeWeapon(engine::fps::WeaponSlot::MP5, 60);
    auto* pool = Korvane::AI::PoolingManager::Instance();
    // From wherever the canopy came down to the map's start, facing north.
    const engine::Vector3 start = content::LevelMap::PlayerStart();
    controller->fpsPlayer->transform.SetPositionAndRotation(start, engine::Quaternion::Identity());
    world.Step(2);
    // The soldier stands 8 m north of the player and is turned by 180 degrees to face south,
    // straight at the player's line of fire.
    auto* soldier =
        pool->getPoolGameObject(Korvane::AI::PoolObjectType::Enemy, start + engine::Vector3{0, 0, 8},
                                engine::Quaternion::Euler(0, 180, 0));
    soldier->SetActive(true);
    // Held as a Ref because the component is expected to be gone after the shooting; the Ref then
    // reads as false.
    engine::Ref<Korvane::AI::Enemy> enemy = soldier->GetComponent<Korvane::AI::Enemy>();
    world.StepSeconds(1);
    auto* fire = engine::GameObject::Find("FireButton")->GetComponent<engine::Button>();
    engine::Ui::Press(*fire);
    world.StepSeconds(1);
    engine::Ui::Release(*fire);
    // Read before the wait for the body, so it tells of a death by the second of fire itself.
    died = enemy ? 0 : 1;
    world.StepSeconds(3.2f);
    // The lines are copied before the looting and before the game ends, so they cover the fight
    // alone.
    auto lines = EnemyLines();
    loot = LootTheBox(world, controller->fpsPlayer->transform);
    content::EndGame();
    return lines;
}

TEST(SoldierRun, ThePlayersShotsKillASoldierAndItsTraceRepeatsForASeed) {
    // The ad network is a single instance outside the worlds, so it is reset before the sessions
    // and again after them for the tests that follow.
    engine::sdk::AdNetwork::Instance().Reset();
    int died = 0;
    BoxLoot loot;
    auto first = ShootASoldier(7, died, loot);
    EXPECT_EQ(died, 1);
    EXPECT_FALSE(loot.held.empty()) << "the body left its mystery box";
    EXPECT_EQ(loot.taken, loot.held) << "every kind in it can be picked";
    EXPECT_TRUE(loot.goneOnceEmpty);
    // At least one hit and the death; this also makes the call to back() below valid.
    ASSERT_GE(first.size(), 2u);
    EXPECT_NE(first.back().find("\"event\":\"enemy_died\",\"name\":\"Enemy\""), std::string::npos)
        << first.back();
    // The last line is left out because it is the death.
    for (std::size_t i = 0; i + 1 < first.size(); ++i)
        EXPECT_NE(first[i].find("\"event\":\"enemy_damage\""), std::string::npos) << first[i];
    auto second = ShootASoldier(7, died, loot);
    EXPECT_EQ(first, second);
    engine::sdk::AdNetwork::Instance().Reset();
}

}  // namespace
