// The map's own missions as the level builds them: what each kind holds, and a hostage freed by
// the player staying in its trigger.

#include <gtest/gtest.h>

#include "tests/mission/mission_scene.h"

#include "ai/ai.h"
#include "content/level_map.h"
#include "mission/bomb/bomb_planting_point.h"
#include "mission/hostage_rescue.h"
#include "platform/animation/animator.h"
#include "platform/navigation/nav_mesh_agent.h"
#include "platform/physics/physics.h"

using namespace mission_test;
using korvane::content::LevelMap;
using Korvane::Mission::HostageRescue;

namespace {

// Replaces the hand-made missions of the base scene with the ones the level builds from its map,
// and moves the player about by teleporting.
class MapMissions : public MissionScene {
protected:
    void SetUp() override {
        MissionScene::SetUp();
        if (HasFatalFailure()) return;
        {
            // The inner braces end the build scope before the world steps, the same order the base
            // fixture's Handler keeps.
            engine::BuildScope scope;
            handler = &korvane::content::BuildMissions(&player->gameObject);
        }
        world.Step();
    }
    void StandAt(engine::Vector3 at) {
        player->transform.SetPosition(at + engine::Vector3{0, 1, 0});
        // Writing the transform alone may leave physics with the old place; syncing makes the next
        // step test triggers at the new one.
        engine::Physics::SyncTransforms();
    }
};

TEST_F(MapMissions, EachKindHoldsItsHiddenObjectsAtTheMapsPlaces) {
    const auto groups = LevelMap::Places("HostageGroup");
    // Without groups the rescue loop below would run zero times and prove nothing.
    ASSERT_FALSE(groups.empty());
    // One planting, one defusing and one sniper mission, plus a rescue for each group: four groups
    // would give 7. The size checks below confirm each part.
    EXPECT_EQ(handler->maxCount, static_cast<int>(3 + groups.size()));
    ASSERT_EQ(handler->PlantingMission.size(), 1u);
    const auto& plant = handler->PlantingMission[0];
    EXPECT_EQ(plant.maxValue, static_cast<int>(plant.bombPlantingSpot.size())) << "a bomb at every point";
    for (const auto& spot : plant.bombPlantingSpot) {
        // Stops the test on an empty reference before the lines below follow it.
        ASSERT_TRUE(spot);
        EXPECT_FALSE(spot->ActiveSelf());
        EXPECT_EQ(spot->layer, 29);
        EXPECT_NE(spot->GetComponent<Korvane::Bomb::BombPlantingPoint>(), nullptr);
    }
    ASSERT_EQ(handler->DefusingMission.size(), 1u);
    for (const auto& bomb : handler->DefusingMission[0].bombDefuseSpot) {
        ASSERT_TRUE(bomb);
        EXPECT_FALSE(bomb->ActiveSelf());
        EXPECT_NE(bomb->GetComponent<Korvane::Bomb::PlantedBombBehaviour>(), nullptr);
    }
    ASSERT_EQ(handler->sniperMissions.size(), 1u);
    for (const auto& sniper : handler->sniperMissions[0].sniperObjects) {
        ASSERT_TRUE(sniper);
        auto* ai = sniper->GetComponent<Korvane::AI::AI>();
        ASSERT_NE(ai, nullptr);
        // Targets of the sniper mission are told apart from a hostage's guards by this flag.
        EXPECT_FALSE(ai->isGangster);
        EXPECT_FALSE(sniper->ActiveSelf());
    }
    ASSERT_EQ(handler->rescueMission.size(), groups.size());
    for (const auto& rescue : handler->rescueMission) {
        ASSERT_EQ(rescue.hostageRescues.size(), 1u);
        engine::GameObject* group = rescue.hostageRescues[0].Get();
        ASSERT_NE(group, nullptr);
        // The true argument includes inactive objects, which matters because the group has not
        // been switched on yet.
        EXPECT_NE(group->GetComponentInChildren<HostageRescue>(true), nullptr);
        int guards = 0;
        // The flag adds 1 for a gangster and 0 for any other AI in the group, so the sum is the
        // number of guards to compare with maxValue.
        for (auto* ai : group->GetComponentsInChildren<Korvane::AI::AI>(true)) guards += ai->isGangster;
        EXPECT_EQ(guards, rescue.maxValue) << "the mission counts its own guards";
    }
}

TEST_F(MapMissions, AHostageFreedByTheStayRunsOffAloneAndItsGuardsStay) {
    // Kept as a value, so it does not depend on how long the list returned by Places lives.
    const korvane::content::LevelPlace place = LevelMap::Places("HostageGroup").front();
    engine::GameObject* group = handler->rescueMission.front().hostageRescues[0].Get();
    auto* hostage = group->GetComponentInChildren<HostageRescue>(true);
    // Only the hostage here: its guards would shoot the player.
    auto guards = group->GetComponentsInChildren<Korvane::AI::AI>(true);
    // Switched off while the group is still hidden, so that no guard wakes up when the group is
    // shown.
    for (auto* guard : guards) guard->gameObject.SetActive(false);
    group->SetActive(true);
    world.Step();

    // Two metres off is inside the hostage's trigger, and from here the physics contact drives the
    // recovery rather than a direct call to Rescue.
    StandAt(place.position + engine::Vector3{2, 0, 0});
    world.StepSeconds(20);
    EXPECT_NEAR(hostage->tempHealth, 20, 0.5f);
    StandAt(place.position + engine::Vector3{30, 0, 0});
    // Ten seconds at 30 m must add nothing: the value stays near 20.
    world.StepSeconds(10);
    EXPECT_FALSE(hostage->isTrigger) << "walked out of its trigger";
    EXPECT_NEAR(hostage->tempHealth, 20, 0.5f);
    StandAt(place.position + engine::Vector3{-2, 0, 1});
    // About 30 of the 50 seconds are still to go, and the limit is 31 s at 60 steps a second.
    // Coming back on another side shows that re-entry resumes the count.
    ASSERT_TRUE(world.StepUntil([&] { return hostage->isRescue; }, 60 * 31));
    EXPECT_EQ(Traced("dialog", "\"title\":\"Rescue\""), 1);
    EXPECT_EQ(handler->rescueMission.front().currentValue, 0) << "no mission step";

    auto* agent = hostage->GetComponent<engine::NavMeshAgent>();
    ASSERT_NE(agent, nullptr);
    // The run does not begin with the rescue itself, so the path is checked after a pause.
    world.StepSeconds(5.2f);
    EXPECT_EQ(agent->PathStatus(), engine::NavMeshPathStatus::Complete) << "running to its point";
    engine::Vector3 from = hostage->transform.Position();
    world.StepSeconds(2);
    EXPECT_GT(engine::Vector3::Distance(from, hostage->transform.Position()), 1.0f);
    // Moving the whole group would carry even the switched-off guards along, so their staying
    // within 6 m shows that the hostage moves by itself.
    for (auto* guard : guards)
        EXPECT_LT(engine::Vector3::Distance(guard->transform.Position(), place.position), 6.0f)
            << "the guards are not carried along";
    EXPECT_TRUE(group->ActiveSelf());
}

}  // namespace
