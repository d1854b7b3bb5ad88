/*
 * Lets the autoplay bot take a lone plant mission from offer to completion, following it through
 * trace events and the goal the bot reports.
 */
#include <gtest/gtest.h>

#include "tests/mission/mission_scene.h"

#include "content/autoplay_missions.h"
#include "inventory/collision_detector.h"
#include "mission/bomb/bomb_planting_controller.h"

using namespace mission_test;
using Korvane::Mission::BombPlant;

namespace {

TEST_F(MissionScene, TheBotAcceptsAPlantMissionAndPlantsThroughTheKeypadView) {
    levelData.SetBomb(1);
    player->gameObject.AddComponent<Korvane::Inventory::CollisionDetector>();
    korvane::content::BuildPlantingView(player->gameObject);
    // Under the player's feet: the search's second try, without a minimum, finds it.
    auto& point = korvane::content::BuildPlantingPoint(
        "PointHere", player->transform.Position() + engine::Vector3{1, 0, 0});
    // The lambda runs inside Handler, so capturing the local point by reference is fine; the list
    // keeps a copy of the mission.
    Handler([&](MissionHandler& h) {
        BombPlant mission;
        mission.missionTime = 60;
        mission.bombPlantingSpot.push_back(&point);
        h.PlantingMission.push_back(mission);
    });
    world.Spawn<korvane::content::AutoplayMissions>();
    // At 60 steps a second this allows 110 s, enough for the 100 s wait before an offer.
    ASSERT_TRUE(world.StepUntil([&] { return Traced("mission_started") == 1; }, 60 * 110));
    EXPECT_TRUE(korvane::content::AutoplayMissions::Goal(player->transform.Position()).has_value());
    ASSERT_TRUE(world.StepUntil([&] { return Traced("mission_completed", "BombPlant") == 1; }, 60 * 20));
    // A finished mission must leave the bot without a goal.
    EXPECT_FALSE(korvane::content::AutoplayMissions::Goal(player->transform.Position()).has_value());
    EXPECT_EQ(Traced("level_failed"), 0);
}

}  // namespace
