#include <gtest/gtest.h>

#include "tests/mission/mission_scene.h"

#include "core/dialog_box.h"
#include "hud/gameplay_ui_controller.h"

using namespace mission_test;
using Korvane::Bomb::PlantedBombBehaviour;
using Korvane::GamePlay::GameplayUIController;
using Korvane::Mission::BombDefuse;
using Korvane::Mission::BombPlant;

namespace {

class BombScene : public MissionScene {
protected:
    PlantedBombBehaviour& Bomb(const std::string& name, float metres, bool enemy = false) {
        auto& go = korvane::content::BuildBomb(
            name, player->transform.Position() + engine::Vector3{metres, 0, 0}, enemy);
        return *go.GetComponent<PlantedBombBehaviour>();
    }
    // Holds the HUD's defuse button for `seconds`, then lets go.
    void HoldDefuse(float seconds) {
        hud->OnDefuseButtonClick(true);
        world.StepSeconds(seconds);
        hud->OnDefuseButtonClick(false);
        world.Step();
    }
    bool DefuseButtonShown() const { return hud->defuseButton->ActiveSelf(); }
};

TEST_F(BombScene, APlantMissionWithTwoPointsCompletesWithTheSecondBomb) {
    auto& first = Target("PointA", 200);
    auto& second = Target("PointB", 260);
    Handler([&](MissionHandler& h) {
        BombPlant mission;
        mission.isIncremented = true;
        mission.maxValue = 2;
        mission.bombPlantingSpot = {&first, &second};
        h.PlantingMission.push_back(mission);
    });
    Accept();
    EXPECT_EQ(panel->counterText->text, "0 / 2");
    Bomb("Bomb", 5).SetDetail("123", 15, engine::Vector3::Zero(), true);
    EXPECT_EQ(panel->counterText->text, "1 / 2");
    EXPECT_FALSE(handler->totalMission[0]->isMissionCompleted);
    EXPECT_TRUE(second.ActiveSelf());
    world.Step(2);
    EXPECT_EQ(panel->distanceText->text, "260  m") << "the target moves on to the next point";
    Bomb("Bomb2", 6).SetDetail("456", 15, engine::Vector3::Zero(), true);
    EXPECT_TRUE(handler->totalMission[0]->isMissionCompleted);
    EXPECT_FALSE(first.ActiveSelf());
    EXPECT_FALSE(second.ActiveSelf());
    EXPECT_FALSE(panel->gameObject.ActiveSelf());
    EXPECT_EQ(Traced("mission_completed", "\"mission\":\"BombPlant\""), 1);
    EXPECT_EQ(Traced("statistic", "\"kind\":\"BombPlant\""), 1);
}

TEST_F(BombScene, APlayersBombCountsDownOnTheHudAndExplodes) {
    auto& bomb = Bomb("Bomb", 5);
    bomb.SetDetail("42", 15, engine::Vector3::Zero(), true);
    EXPECT_TRUE(bomb.isPlanted);
    EXPECT_TRUE(bomb.blastIndicator->ActiveSelf());
    world.Step(2);
    EXPECT_EQ(hud->timerText->text, "00 : 14");
    world.StepSeconds(12);
    EXPECT_TRUE(bomb.gameObject.ActiveSelf());
    world.StepSeconds(3.2f);
    EXPECT_FALSE(bomb.gameObject.ActiveSelf()) << "exploded";
    EXPECT_FALSE(bomb.isPlanted);
    EXPECT_FALSE(hud->TimerObject->ActiveSelf()) << "the timer line is hidden";
    EXPECT_NE(engine::GameObject::Find("BombBlast"), nullptr);
    EXPECT_TRUE(Logged("blast"));
}

TEST_F(BombScene, ADefuseReleasedJustShortOfItsTimeDoesNotCountAndAFullHoldDoes) {
    levelData.SetDefuseKit(1);
    levelData.SetDefuseTime(10);
    auto& spot = Target("Spot", 200);
    auto& bomb = spot.AddComponent<PlantedBombBehaviour>();
    spot.SetActive(false);
    Handler([&](MissionHandler& h) {
        BombDefuse mission;
        mission.missionTime = 60;
        mission.bombDefuseSpot.push_back(&spot);
        h.DefusingMission.push_back(mission);
    });
    Accept();
    EXPECT_TRUE(spot.ActiveSelf());
    EXPECT_TRUE(bomb.isPlanted);
    EXPECT_FLOAT_EQ(bomb.bombExplosionTime, 60) << "the fuse is the mission's time";
    EXPECT_FLOAT_EQ(bomb.defuseTime, 10);
    bomb.ShowButton(true);
    EXPECT_TRUE(DefuseButtonShown());

    HoldDefuse(9.9f);
    EXPECT_FALSE(bomb.isDefuse);
    EXPECT_FALSE(handler->totalMission[0]->isMissionCompleted);

    HoldDefuse(10.1f);
    EXPECT_TRUE(bomb.isDefuse);
    EXPECT_FALSE(bomb.isPlanted);
    world.Step();
    EXPECT_TRUE(handler->totalMission[0]->isMissionCompleted) << "reported on the bomb's next frame";
    EXPECT_EQ(Traced("mission_completed", "\"mission\":\"BombDefuse\""), 1);

    // Defused for good: approaching does nothing, arming again does nothing.
    bomb.ShowButton(true);
    EXPECT_FALSE(GameplayUIController::OnBombDefused.Contains(&bomb, &PlantedBombBehaviour::DefuseBomb));
    bomb.SetDetail("1", 15, engine::Vector3::Zero(), true);
    EXPECT_FALSE(bomb.isPlanted);
    EXPECT_TRUE(bomb.isDefuse);
}

TEST_F(BombScene, ABombWithoutADefuseTimeTakesTheLevelsAndOneHoldDefusesEveryRegisteredBomb) {
    levelData.SetDefuseKit(1);
    levelData.SetDefuseTime(4);
    auto& a = Bomb("BombA", 5);
    auto& b = Bomb("BombB", 6);
    for (auto* bomb : {&a, &b}) {
        bomb->SetDetail("1", 60, engine::Vector3::Zero(), true);
        ASSERT_FLOAT_EQ(bomb->defuseTime, 0);
        bomb->ShowButton(true);
        EXPECT_FLOAT_EQ(bomb->defuseTime, 4);
    }
    HoldDefuse(4.1f);
    EXPECT_TRUE(a.isDefuse);
    EXPECT_TRUE(b.isDefuse);
}

TEST_F(BombScene, ABombGoneFromUnderThePlayerTakesItsButtonAndHandlerWithIt) {
    levelData.SetDefuseKit(1);
    auto& bomb = Bomb("Bomb", 5);
    bomb.SetDetail("1", 60, engine::Vector3::Zero(), true);
    bomb.ShowButton(true);
    ASSERT_TRUE(DefuseButtonShown());
    bomb.gameObject.SetActive(false);
    EXPECT_FALSE(DefuseButtonShown());
    EXPECT_FALSE(GameplayUIController::OnBombDefused.Contains(&bomb, &PlantedBombBehaviour::DefuseBomb));
}

TEST_F(BombScene, WithoutAKitTheBombOffersTheDialogAndOkClosesIt) {
    auto& bomb = Bomb("Bomb", 5);
    bomb.SetDetail("1", 60, engine::Vector3::Zero(), true);
    for (int entry = 0; entry < 2; ++entry) {
        bomb.ShowButton(true);
        ASSERT_TRUE(BoxUp("Don't have Defuse Kit"));
        EXPECT_EQ(dialog->largePopUp->instructionText->text,
                  "You dont have Defuse Kit to Defuse the Bomb pick aur Watch Video to get DefuseKit");
        EXPECT_FALSE(DefuseButtonShown());
        world.Step(2);
        ASSERT_TRUE(PressDialog(true));
        world.Step();
        EXPECT_FALSE(BoxUp("Don't have Defuse Kit"));
        EXPECT_EQ(Korvane::Controller::Dialog::YesButton.Count(), 0);
        bomb.ShowButton(false);
    }
    EXPECT_TRUE(bomb.isPlanted) << "the bomb keeps counting";
}

TEST_F(BombScene, AnEnemyBombArmsItselfWheneverItIsShown) {
    levelData.SetDefuseTime(7);
    auto& bomb = Bomb("Bomb", 5, true);
    world.Step();
    EXPECT_TRUE(bomb.isPlanted);
    EXPECT_FLOAT_EQ(bomb.defuseTime, 7);
    EXPECT_FLOAT_EQ(bomb.bombExplosionTime, 15);
    world.StepSeconds(15.2f);
    EXPECT_FALSE(bomb.gameObject.ActiveSelf());
    bomb.gameObject.SetActive(true);
    EXPECT_TRUE(bomb.isPlanted) << "shown again, it arms again";
}

}  // namespace
