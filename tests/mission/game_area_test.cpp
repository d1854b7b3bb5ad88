/*
 * Checks how entering an area changes which enemy waves run, and how a hostage is freed by time
 * spent near it. Two wave handlers start with the town's in charge, and the area under test hands
 * over to the north's. A running mission keeps both off, and its end brings back whichever handler
 * the controller still holds. The hostage test needs none of the waves and drives the rescue clock
 * by hand.
 */
#include <gtest/gtest.h>

#include "tests/mission/mission_scene.h"

#include "ai/waves_handler.h"
#include "mission/game_area.h"
#include "mission/hostage_rescue.h"

using namespace mission_test;
using Korvane::AI::WavesHandler;
using Korvane::Area::GameArea;
using Korvane::Mission::HostageRescue;
using Korvane::Mission::SniperEnemy;

namespace {

class Areas : public MissionScene {
protected:
    void SetUp() override {
        MissionScene::SetUp();
        if (HasFatalFailure()) return;
        town = &world.SpawnNamed<WavesHandler>("TownWaves");
        north = &world.SpawnNamed<WavesHandler>("NorthWaves");
        // Order matters here: the controller's current handler must end up being the town's, which
        // the first test asserts before it enters the area.
        north->gameObject.SetActive(false);
        town->gameObject.SetActive(false);
        town->gameObject.SetActive(true);  // the town's waves run, the last to start
        pickups = &engine::GameObject::Create("DefaultPickups");
        pickups->SetActive(false);
        auto& go = engine::GameObject::Create("NorthArea");
        go.tag = "Area";
        area = &go.AddComponent<GameArea>();
        area->handler = north;
        world.Step();
    }
    bool Running(WavesHandler* w) const { return w->gameObject.ActiveSelf(); }
    WavesHandler* town = nullptr;
    WavesHandler* north = nullptr;
    GameArea* area = nullptr;
    engine::GameObject* pickups = nullptr;
};

TEST_F(Areas, EnteringHandsTheRunningWavesOverAndASecondEntryKeepsThemOn) {
    ASSERT_EQ(controller->wavesHandler.Get(), town);
    area->OnEnterAction();
    EXPECT_FALSE(Running(town));
    EXPECT_TRUE(Running(north));
    EXPECT_EQ(controller->wavesHandler.Get(), north);
    // The area must not treat its own running waves as the ones to switch off.
    area->OnEnterAction();
    EXPECT_TRUE(Running(north)) << "entering again while its waves run restarts them";
    EXPECT_TRUE(area->isActive);
}

TEST_F(Areas, EnteringWhileAMissionRunsLeavesTheWavesOffAndThePickupsShown) {
    auto& target = Target("Sniper", 200);
    Handler([&](MissionHandler& h) {
        h.defaultPickups = pickups;
        SniperEnemy mission;
        mission.sniperObjects.push_back(&target);
        h.sniperMissions.push_back(mission);
    });
    EXPECT_FALSE(pickups->ActiveSelf()) << "between missions the pickups are hidden";
    Accept();
    EXPECT_FALSE(Running(town)) << "the mission switched the waves off";
    EXPECT_TRUE(pickups->ActiveSelf());
    // This entry neither starts the north's waves nor makes them current: when the mission ends,
    // the town's come back.
    area->OnEnterAction();
    EXPECT_FALSE(Running(north));
    EXPECT_TRUE(pickups->ActiveSelf());
    // The mission is not incremented, so one step completes it.
    handler->UpdateMission(MissionType::SniperEnemy);
    EXPECT_TRUE(Running(town)) << "the mission's end turns the current waves back on";
    EXPECT_FALSE(pickups->ActiveSelf());
}

TEST_F(Areas, AnAreaWithoutWavesIgnoresThePlayer) {
    area->handler = nullptr;
    area->OnEnterAction();
    EXPECT_TRUE(Running(town));
    EXPECT_FALSE(Running(north));
}

TEST_F(Areas, AHostageIsFreedByFiftySecondsNearItInAllAndThenLeaves) {
    auto& go = engine::GameObject::Create("Hostage");
    auto& marker = engine::GameObject::Create("Marker", &go.transform);
    auto& hostage = go.AddComponent<HostageRescue>();
    hostage.particleObj = &marker;
    world.Step();
    EXPECT_TRUE(marker.ActiveSelf());
    // Rescue(true) and Rescue(false) stand for the player coming near and going away.
    hostage.Rescue(true);
    world.StepSeconds(30);
    hostage.Rescue(false);
    world.StepSeconds(20);
    EXPECT_FALSE(hostage.isRescue) << "away, the recovery waits";
    // Recovery grows by one a second and is kept while the player is away: 30 s near and 20 s away
    // leave 30.
    EXPECT_NEAR(hostage.tempHealth, 30, 0.1f);
    hostage.Rescue(true);
    // 30 + 19.8 = 49.8, just short of the 50 needed; the next 0.3 s brings it to 50.1.
    world.StepSeconds(19.8f);
    EXPECT_FALSE(hostage.isRescue);
    world.StepSeconds(0.3f);
    EXPECT_TRUE(hostage.isRescue);
    EXPECT_FALSE(marker.ActiveSelf());
    EXPECT_EQ(Traced("dialog", "\"title\":\"Rescue\""), 1);
    hostage.Rescue();
    EXPECT_EQ(Traced("dialog", "\"title\":\"Rescue\""), 1) << "freed once";
    // About 0.1 s has passed since the rescue, so this reaches 99.1 s and the next step 100.6 s,
    // on either side of the 100 s limit.
    world.StepSeconds(99);
    EXPECT_TRUE(go.ActiveSelf());
    world.StepSeconds(1.5f);
    EXPECT_FALSE(go.ActiveSelf()) << "gone 100 s later";
}

}  // namespace
