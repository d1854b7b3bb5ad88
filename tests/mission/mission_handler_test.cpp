/*
 * Follows a mission through the handler: the wait, the choice by distance, the offer dialog, the
 * set-up on acceptance, the counted steps and the completion. Offers come from a timer that
 * Handler starts, and the player's answer arrives through events shared by all dialogs, so the
 * tests also check that those are emptied after each offer. Sniper missions stand in for the other
 * kinds because a bare object is enough as a target. A declined mission returns to the pool, while
 * a completed one does not.
 */
#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "tests/mission/mission_scene.h"

#include "core/dialog_box.h"
#include "menu/main_menu_manager.h"

using namespace mission_test;
using Korvane::Mission::SniperEnemy;

namespace {

// Sniper missions whose targets lie at these distances, in list order.
void Snipers(MissionHandler& h, const std::vector<engine::GameObject*>& targets) {
    // One mission per target, in the order given, so a target's index is also its mission's index
    // in totalMission when no other missions are added.
    for (auto* target : targets) {
        SniperEnemy mission;
        mission.sniperObjects.push_back(target);
        h.sniperMissions.push_back(mission);
    }
}

// One row of the distance table: where the targets lie, which one should be offered, and the
// minimum distance the handler is left with.
struct OfferCase {
    const char* name;
    std::vector<float> distances;
    int offered;  // index, or -1 for none
    float minDistAfter;
};

class MissionOffers : public MissionScene, public ::testing::WithParamInterface<OfferCase> {};

TEST_P(MissionOffers, TheNearestMissionBetweenTheBoundsIsOffered) {
    const OfferCase& c = GetParam();
    std::vector<engine::GameObject*> targets;
    for (std::size_t i = 0; i < c.distances.size(); ++i)
        targets.push_back(&Target("Target" + std::to_string(i), c.distances[i]));
    Handler([&](MissionHandler& h) { Snipers(h, targets); });
    // 99.5 s and then 0.6 s put the two checks on either side of the 100 s wait.
    world.StepSeconds(99.5f);
    EXPECT_EQ(Traced("mission_offered"), 0) << "not before 100 s";
    world.StepSeconds(0.6f);
    if (c.offered < 0) {
        EXPECT_EQ(Traced("mission_offered"), 0);
        EXPECT_TRUE(Logged("Random Mission is Empty"));
    } else {
        EXPECT_EQ(Traced("mission_offered", "\"mission\":\"SniperEnemy\""), 1);
        EXPECT_TRUE(BoxUp("Mission :Sniper Enemy"));
        EXPECT_EQ(handler->currentMission, handler->totalMission[static_cast<std::size_t>(c.offered)]);
    }
    // A value of 0 shows that the search fell back to its second pass, which drops the 120 m
    // minimum.
    EXPECT_FLOAT_EQ(handler->minMissionDist, c.minDistAfter);
    // The wait stops once the search has run, whether or not it found something.
    EXPECT_FALSE(handler->isCounterStart);
}

// With a minimum of 120, {300, 150, 130} offers index 2, the smallest distance above it. {100} and
// {120} fail the first pass, since the bound itself is excluded; the minimum then drops to 0 and
// index 0 is taken. {5000} fails both passes, so nothing is offered although the minimum has
// dropped. An empty list keeps 120. Of two equal distances the earlier wins, as a later one has to
// be strictly nearer.
INSTANTIATE_TEST_SUITE_P(Distances, MissionOffers,
                         ::testing::Values(OfferCase{"NoMissions", {}, -1, 120},
                                           OfferCase{"NearestBeyondTheMinimum", {300, 150, 130}, 2, 120},
                                           OfferCase{"TooNearRetriesWithoutMinimum", {100}, 0, 0},
                                           OfferCase{"ExactlyTheMinimumIsTooNear", {120}, 0, 0},
                                           OfferCase{"TooFarNeverOffered", {5000}, -1, 0},
                                           OfferCase{"ATieGoesToTheEarlier", {200, 200}, 0, 120}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(MissionScene, ADeclinedOfferComesBackAfterTheWaitAndANoAnswerCloseCountsAsNo) {
    auto& target = Target("Sniper", 200);
    Handler([&](MissionHandler& h) { Snipers(h, {&target}); });
    WaitForOffer();
    ASSERT_TRUE(BoxUp("Mission :Sniper Enemy"));
    auto* box = dialog->largePopUp.Get();
    EXPECT_EQ(box->positiveButton->GetComponentInChildren<engine::Text>()->text, "Start");
    EXPECT_EQ(box->negativeButton->GetComponentInChildren<engine::Text>()->text, "No");
    EXPECT_EQ(box->instructionText->text, "Check Your Mission In Map and Complete in Time");
    ASSERT_TRUE(PressDialog(false));
    world.Step();
    EXPECT_FALSE(handler->hasMission);
    // A handler left here would also answer the next dialog, whatever that one asks.
    EXPECT_EQ(Korvane::Controller::Dialog::YesButton.Count(), 0) << "the offer's handlers are gone";
    EXPECT_EQ(Korvane::Controller::Dialog::NoButton.Count(), 0);
    WaitForOffer();
    EXPECT_EQ(Traced("mission_offered"), 2) << "a declined mission is offered again";
    EXPECT_TRUE(BoxUp("Mission :Sniper Enemy"));

    // The box closed by something else than its buttons: as if the player said no.
    box->gameObject.SetActive(false);
    // No button event comes from a box closed this way; the handler has to notice it while the
    // world steps.
    world.Step(2);
    EXPECT_EQ(Korvane::Controller::Dialog::YesButton.Count(), 0);
    EXPECT_TRUE(handler->isCounterStart) << "the next wait began";
    WaitForOffer();
    EXPECT_EQ(Traced("mission_offered"), 3);
}

TEST_F(MissionScene, ADecisionOverAnOfferWithdrawsItAndNoOfferOpensWhilePaused) {
    auto& target = Target("Sniper", 200);
    Handler([&](MissionHandler& h) { Snipers(h, {&target}); });
    WaitForOffer();
    ASSERT_TRUE(BoxUp("Mission :Sniper Enemy"));
    // The player dies with the offer open: the death dialog takes the large box.
    player->hitPoints = 10;
    player->ApplyDamage(40, nullptr, false);
    ASSERT_TRUE(DeathDialogUp());
    world.Step(2);
    EXPECT_FALSE(handler->IsOffering());
    // The false argument means no video is ready, so the press below has no reward to give and can
    // be judged by its effect on the mission alone.
    VideoWillEnd(engine::sdk::RewardOutcome::Granted, false);
    ASSERT_TRUE(PressDialog(true));  // "Wath Video" with no video ready
    world.Step();
    EXPECT_FALSE(handler->hasMission) << "the death dialog's button does not start the mission";

    // Paused by the death dialog: the next offer waits for it.
    world.StepSeconds(150);
    EXPECT_EQ(Traced("mission_offered"), 1);
}

TEST_F(MissionScene, AMissingTargetIsSkippedAndTheSearchGoesOn) {
    // At 150 m this would be the nearest choice if it still existed, so index 1 can be offered
    // only when the search steps over it.
    auto& gone = Target("Gone", 150);
    auto& kept = Target("Kept", 400);
    Handler([&](MissionHandler& h) {
        Snipers(h, {&gone, &kept});
        h.sniperMissions.push_back(SniperEnemy{});  // no objects at all
    });
    // Destroyed after the handler was built, so the mission still holds a reference to an object
    // that is gone.
    engine::Destroy(gone);
    WaitForOffer();
    EXPECT_EQ(handler->currentMission, handler->totalMission[1]);
}

TEST_F(MissionScene, AcceptingSwitchesTheMissionOnAndTheCompletionCountsOnce) {
    auto& sniper = Target("Sniper", 200);
    // Hidden first, so that finding it active later proves that accepting the mission showed it. A
    // hidden target can still be measured and offered.
    sniper.SetActive(false);
    Handler([&](MissionHandler& h) {
        SniperEnemy mission;
        mission.isIncremented = true;
        mission.maxValue = 3;
        mission.missionTime = 75;
        mission.sniperObjects.push_back(&sniper);
        h.sniperMissions.push_back(mission);
    });
    Accept();
    EXPECT_TRUE(handler->hasMission);
    EXPECT_TRUE(sniper.ActiveSelf()) << "the set-up shows the mission's objects";
    EXPECT_EQ(Traced("mission_started", "\"mission\":\"SniperEnemy\""), 1);
    EXPECT_FALSE(dialog->largePopUp->gameObject.ActiveInHierarchy());
    EXPECT_TRUE(panel->gameObject.ActiveSelf());
    EXPECT_EQ(panel->titleText->text, "SniperEnemy");
    EXPECT_EQ(panel->counterText->text, "0 / 3");
    world.Step(2);
    // Three steps have run since the answer, one in Accept and two here; slightly less than 75 s
    // remains and the display drops the fraction, giving 1 min 14 s.
    EXPECT_EQ(panel->timerText->text, "01 : 14");
    EXPECT_EQ(panel->distanceText->text, "200  m");

    handler->UpdateMission(MissionType::BombPlant);  // another kind: ignored
    // Two of three steps leave the mission open; the third completes it, hides its objects and
    // closes the panel.
    handler->UpdateMission(MissionType::SniperEnemy);
    handler->UpdateMission(MissionType::SniperEnemy);
    EXPECT_EQ(panel->counterText->text, "2 / 3");
    EXPECT_FALSE(handler->currentMission->isMissionCompleted);
    handler->UpdateMission(MissionType::SniperEnemy);
    EXPECT_TRUE(handler->currentMission->isMissionCompleted);
    EXPECT_FALSE(sniper.ActiveSelf());
    EXPECT_FALSE(panel->gameObject.ActiveSelf());
    EXPECT_EQ(handler->completedCount, 1);
    EXPECT_EQ(Traced("achievement", "\"kind\":\"SniperEnemy\""), 1);
    EXPECT_EQ(Traced("mission_completed", "\"mission\":\"SniperEnemy\""), 1);
    EXPECT_TRUE(Logged("Mission Completed"));
    handler->UpdateMission(MissionType::SniperEnemy);
    EXPECT_EQ(handler->completedCount, 1) << "no mission runs any more";
    // The only mission is done: nothing more is offered.
    world.StepSeconds(101);
    EXPECT_EQ(Traced("mission_offered"), 1);
}

TEST_F(MissionScene, ASingleStepMissionIsDoneAtItsFirstStepWhateverItsMaximum) {
    auto& sniper = Target("Sniper", 200);
    Handler([&](MissionHandler& h) {
        SniperEnemy mission;
        // isIncremented is left unset, so the maximum of 2 plays no part and one step is enough.
        mission.maxValue = 2;
        mission.sniperObjects.push_back(&sniper);
        h.sniperMissions.push_back(mission);
    });
    Accept();
    handler->UpdateMission(MissionType::SniperEnemy);
    EXPECT_TRUE(handler->totalMission[0]->isMissionCompleted);
    EXPECT_FALSE(panel->gameObject.ActiveSelf());
    EXPECT_EQ(handler->completedCount, 1);
}

}  // namespace
