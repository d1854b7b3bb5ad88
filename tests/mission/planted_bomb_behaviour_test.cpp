/*
 * Drives planted bombs through arming, countdown, beeping, defusing and explosion in a stepped
 * test world, and checks the effect on the HUD, the dialog, the sounds and the missions. A test
 * puts a bomb near the player or on a mission target, arms it with SetDetail or by accepting a
 * mission, and then moves time on frame by frame. Defusing needs a fixed order: the bomb is armed,
 * ShowButton(true) hooks it to the HUD's shared defuse event, and the button is then held for the
 * whole defuse time. The level's kit and defuse time are set before these steps because they
 * decide what the steps do.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/mission/mission_scene.h"

#include "core/dialog_box.h"
#include "hud/gameplay_ui_controller.h"
#include "platform/audio/audio.h"
#include "platform/render/text_mesh3d.h"
#include "platform/runtime/time.h"

using namespace mission_test;
using Korvane::Bomb::PlantedBombBehaviour;
using Korvane::GamePlay::GameplayUIController;
using Korvane::Mission::BombDefuse;
using Korvane::Mission::BombPlant;

namespace {

class BombScene : public MissionScene {
protected:
    // Places the bomb `metres` along x from the player. The component is dereferenced unchecked,
    // so BuildBomb has to put it on the returned object itself.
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
        // The extra frame means callers check the state one frame after the release, not in the
        // middle of it.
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
        // The mission keeps pointers to the two targets, which therefore have to outlive it.
        mission.bombPlantingSpot = {&first, &second};
        h.PlantingMission.push_back(mission);
    });
    Accept();
    EXPECT_EQ(panel->counterText->text, "0 / 2");
    // The last argument puts the countdown on the HUD. The counter moves inside this call, with no
    // frame stepped. The bomb lies 5 m away and the point 200 m away, so the arming itself is
    // counted, not its distance to the point.
    Bomb("Bomb", 5).SetDetail("123", 15, engine::Vector3::Zero(), true);
    EXPECT_EQ(panel->counterText->text, "1 / 2");
    EXPECT_FALSE(handler->totalMission[0]->isMissionCompleted);
    EXPECT_TRUE(second.ActiveSelf());
    // Unlike the counter, the distance line is refreshed by the frame update, so it needs steps
    // before it can be read.
    world.Step(2);
    EXPECT_EQ(panel->distanceText->text, "260  m") << "the target moves on to the next point";
    Bomb("Bomb2", 6).SetDetail("456", 15, engine::Vector3::Zero(), true);
    EXPECT_TRUE(handler->totalMission[0]->isMissionCompleted);
    EXPECT_FALSE(first.ActiveSelf());
    EXPECT_FALSE(second.ActiveSelf());
    EXPECT_FALSE(panel->gameObject.ActiveSelf());
    // Exactly one of each: two bombs were armed, but the mission reports its end once.
    EXPECT_EQ(Traced("mission_completed", "\"mission\":\"BombPlant\""), 1);
    EXPECT_EQ(Traced("statistic", "\"kind\":\"BombPlant\""), 1);
}

TEST_F(BombScene, APlayersBombCountsDownOnTheHudAndExplodes) {
    auto& bomb = Bomb("Bomb", 5);
    bomb.SetDetail("42", 15, engine::Vector3::Zero(), true);
    EXPECT_TRUE(bomb.isPlanted);
    EXPECT_TRUE(bomb.blastIndicator->ActiveSelf());
    world.Step(2);
    // Two frames leave just under 15 s, and the HUD drops the fraction: 14.97 reads as 14.
    EXPECT_EQ(hud->timerText->text, "00 : 14");
    // About 12 s of the 15 have gone, so the bomb must still be there. The 3.2 s that follow take
    // it past 15.
    world.StepSeconds(12);
    EXPECT_TRUE(bomb.gameObject.ActiveSelf());
    world.StepSeconds(3.2f);
    EXPECT_FALSE(bomb.gameObject.ActiveSelf()) << "exploded";
    EXPECT_FALSE(bomb.isPlanted);
    EXPECT_FALSE(hud->TimerObject->ActiveSelf()) << "the timer line is hidden";
    EXPECT_NE(engine::GameObject::Find("BombBlast"), nullptr);
    EXPECT_TRUE(Logged("blast"));
    int blasts = 0;
    // rfind with position 0 matches only at the start of the name, so this counts clips that begin
    // with "bomb_blast", whichever variant was picked.
    for (const auto& s : engine::Audio::Playing()) blasts += s.clip.rfind("bomb_blast", 0) == 0;
    EXPECT_EQ(blasts, 1) << "one of the blast's sounds";
    world.StepSeconds(2.1f);
    EXPECT_EQ(engine::GameObject::Find("BombBlast"), nullptr) << "the effect lives 2 s";
}

struct Beep {
    double at;  // seconds after arming
    std::string clip;
};

// Each beep the bomb's source starts, stepping frame by frame until `seconds` after arming.
std::vector<Beep> ListenTo(engine::testing::World& world, PlantedBombBehaviour& bomb, double armedAt,
                           float seconds) {
    std::vector<Beep> beeps;
    std::vector<std::string> before;
    // Lists the one-shot clips now playing from this bomb. Sources are matched by object name, so
    // the bomb's name must be unique in the scene.
    auto sounding = [&] {
        std::vector<std::string> now;
        for (const auto& s : engine::Audio::Playing())
            if (s.source == bomb.gameObject.name && s.oneShot) now.push_back(s.clip);
        return now;
    };
    // The bomb is still read after it explodes, which works because the explosion deactivates its
    // object and does not destroy it.
    for (double t = 0; t < seconds; t = engine::Time::ScaledTime() - armedAt) {
        auto now = sounding();
        // A longer list than in the last frame means a new beep, and the newest clip is expected
        // at the back. Comparing counts works as long as no beep starts in the very frame another
        // ends, which the three-second spacing allows.
        if (now.size() > before.size()) beeps.push_back({t, now.back()});
        before = now;
        world.Step();
    }
    return beeps;
}

TEST_F(BombScene, APlayersBombBeepsEveryThreeSecondsWithTheFastClipInItsLastSix) {
    auto& bomb = Bomb("Bomb", 5);
    // Taken before arming with no frame in between, so the first beep is measured at 0.
    const double armedAt = engine::Time::ScaledTime();
    bomb.SetDetail("42", 15, engine::Vector3::Zero(), true);
    auto beeps = ListenTo(world, bomb, armedAt, 16);
    // Beeps at about 0, 3, 6, 9 and 12 s. Listening runs to 16 s to show that the explosion at 15
    // brings no sixth. Each gap can run a frame over, so the times drift slightly, within the 0.1
    // s tolerance below.
    ASSERT_EQ(beeps.size(), 5u);
    for (std::size_t i = 0; i < beeps.size(); ++i) {
        SCOPED_TRACE(i);
        // The first at arming; each next on the first frame past three seconds after the last.
        EXPECT_NEAR(beeps[i].at, 3.0 * static_cast<double>(i), 0.1);
        // 15 - 9 s leaves just under 6 s by the time it sounds: the fast clip from there.
        EXPECT_EQ(beeps[i].clip, i < 3 ? "bomb_beep" : "bomb_fast_beep");
    }
    EXPECT_FALSE(bomb.gameObject.ActiveSelf()) << "exploded at 15 s";
}

TEST_F(BombScene, WithoutTheHudTimerTheBombShowsItsSecondsOnItself) {
    auto& bomb = Bomb("Bomb", 5);
    auto* reminder = bomb.reminderText.Get();
    ASSERT_NE(reminder, nullptr);
    EXPECT_FALSE(reminder->gameObject.ActiveSelf());
    bomb.SetDetail("1", 20, engine::Vector3::Zero(), false);
    EXPECT_TRUE(reminder->gameObject.ActiveSelf());
    world.Step(2);
    // The bomb's own text rounds to the nearest second where the HUD cuts off: 19.97 s reads as 20
    // here, and about 7.4 s reads as 07 further down.
    EXPECT_EQ(reminder->text, "20 sec");
    world.StepSeconds(12.6f);
    EXPECT_EQ(reminder->text, "07 sec");
    EXPECT_FALSE(hud->TimerObject->ActiveSelf()) << "the HUD's timer line is left alone";

    // A defuse mission's arming counts on the HUD instead.
    bomb.PlantingMission(30);
    // Arming again while the bomb is already counting replaces the old time with 30 s and moves
    // the display from the bomb to the HUD.
    EXPECT_FALSE(reminder->gameObject.ActiveSelf());
    world.Step(2);
    EXPECT_EQ(hud->timerText->text, "00 : 29");
}

TEST_F(BombScene, ADefuseReleasedJustShortOfItsTimeDoesNotCountAndAFullHoldDoes) {
    levelData.SetDefuseKit(1);
    levelData.SetDefuseTime(10);
    auto& spot = Target("Spot", 200);
    auto& bomb = spot.AddComponent<PlantedBombBehaviour>();
    // Hidden after the component is added, so that accepting the mission has to show the spot and
    // arm the bomb.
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
    // Stands in for the player coming near. It is called by hand because no player movement is
    // simulated here.
    bomb.ShowButton(true);
    EXPECT_TRUE(DefuseButtonShown());

    // Both holds together take about 20 s, well inside the 60 s fuse, so the bomb cannot explode
    // in between.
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
    // The handler's absence is what makes a defused bomb ignore the button.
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
        // SetDetail leaves the defuse time at 0, and ShowButton fills it from the level, here 4 s.
        ASSERT_FLOAT_EQ(bomb->defuseTime, 0);
        bomb->ShowButton(true);
        EXPECT_FLOAT_EQ(bomb->defuseTime, 4);
    }
    // The event is shared by all bombs, so a single press reaches both registered handlers.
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
    // Deactivated without ShowButton(false). The shared event outlives the bomb, so a handler left
    // behind would still point at it.
    bomb.gameObject.SetActive(false);
    EXPECT_FALSE(DefuseButtonShown());
    EXPECT_FALSE(GameplayUIController::OnBombDefused.Contains(&bomb, &PlantedBombBehaviour::DefuseBomb));
}

TEST_F(BombScene, WithoutAKitTheBombOffersTheDialogAndOkClosesIt) {
    auto& bomb = Bomb("Bomb", 5);
    bomb.SetDetail("1", 60, engine::Vector3::Zero(), true);
    // The second round proves that closing the dialog leaves nothing behind: the box opens again
    // and its yes button has no handlers piled up.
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
        // Ends this visit, so the next ShowButton(true) counts as a new approach.
        bomb.ShowButton(false);
    }
    EXPECT_TRUE(bomb.isPlanted) << "the bomb keeps counting";
}

TEST_F(BombScene, AnEnemyBombArmsItselfWheneverItIsShown) {
    // Set before the bomb exists, because an enemy bomb takes the level's defuse time as it arms
    // itself, without SetDetail or ShowButton.
    levelData.SetDefuseTime(7);
    auto& bomb = Bomb("Bomb", 5, true);
    world.Step();
    EXPECT_TRUE(bomb.isPlanted);
    EXPECT_FLOAT_EQ(bomb.defuseTime, 7);
    EXPECT_FLOAT_EQ(bomb.bombExplosionTime, 15);
    world.StepSeconds(15.2f);
    EXPECT_FALSE(bomb.gameObject.ActiveSelf());
    bomb.gameObject.SetActive(true);
    // No frame is stepped after the activation, so the second arming happens as part of being
    // shown.
    EXPECT_TRUE(bomb.isPlanted) << "shown again, it arms again";
}

}  // namespace
