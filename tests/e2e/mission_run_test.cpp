// The bot plays each kind of mission on the real map: it lands, takes the offer, runs to the
// target and does what the kind asks, its own shots killing the mission's soldiers, and the
// mission ends completed once, in its own time, with the level still being played. And a
// mission the bot cannot finish runs out of time.

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "ai/ai.h"
#include "ai/damage_detail.h"
#include "ai/enemy.h"
#include "core/dialog.h"
#include "core/dialog_box.h"
#include "core/game_controller.h"
#include "core/game_data.h"
#include "e2e/game_session.h"
#include "mission/mission_handler.h"
#include "platform/runtime/scene.h"
#include "platform/runtime/time.h"
#include "platform/sdk/ad_network.h"
#include "platform/ui/text.h"

namespace {

using Korvane::Mission::MissionHandler;
using Korvane::Mission::MissionType;

// The mission and level lines of the trace, to tell a failed run apart.
std::string MissionLines() {
    std::string out;
    for (const auto& line : engine::Trace::Recorded())
        if (line.find("mission") != std::string::npos || line.find("level_") != std::string::npos ||
            line.find("\"damage\"") != std::string::npos)
            out += line + "\n";
    return out;
}

void Kill(Korvane::AI::AI& soldier) {
    Korvane::AI::DamageDetail hit;
    hit.damageValue = 10000;
    hit.hitBodyPart = Korvane::AI::BodyPart::Head;
    soldier.ApplyDamage(hit);
}

bool TimeOverShown() {
    auto* dialog = Korvane::Controller::Dialog::Instance();
    auto* box = dialog ? dialog->largePopUp.Get() : nullptr;
    return box && box->gameObject.ActiveInHierarchy() && box->headingText &&
           box->headingText->text == "Time Over";
}

class MissionSession : public e2e::GameSession {
protected:
    // Lands with the bot and leaves `kind` the only open mission. Only the mission's own
    // soldiers fight: the map's and the waves' are taken away, all but one kept aside. The
    // mission's are still hidden, so the search finds none of them.
    void LandWithOnly(MissionType kind) {
        korvane::content::SessionSettings settings;
        settings.autoplay = true;
        std::string error;
        ASSERT_TRUE(korvane::content::StartGame(settings, error)) << error;
        // On foot, with the mission counter started by the player's start.
        ASSERT_TRUE(world->StepUntil(
            [] {
                auto* m = MissionHandler::Instance();
                return engine::SceneManager::ActiveBuildIndex() == 2 && m && m->isCounterStart;
            },
            60 * 240));
        missions = MissionHandler::Instance();
        for (auto* mission : missions->totalMission) mission->isMissionCompleted = mission->type != kind;
        for (auto* soldier : engine::FindAll<Korvane::AI::AI>())
            if (!outsider && !soldier->isGangster) outsider = soldier;
        for (const char* group : {"Soldiers", "Waves"})
            if (auto* g = engine::GameObject::Find(group)) g->SetActive(false);
        for (auto* soldier : engine::FindAll<Korvane::AI::Enemy>()) soldier->gameObject.SetActive(false);
    }
    bool AwaitStart(const std::string& kind) {
        return world->StepUntil([&] { return e2e::Count("mission_started", kind) == 1; }, 60 * 110);
    }
    MissionHandler* missions = nullptr;
    Korvane::AI::AI* outsider = nullptr;
};

struct KindRun {
    const char* name;
    MissionType kind;
};

class MissionRun : public MissionSession, public ::testing::WithParamInterface<KindRun> {};

TEST_P(MissionRun, TheBotCompletesTheOnlyOpenMissionOfItsKind) {
    const KindRun& run = GetParam();
    LandWithOnly(run.kind);
    auto* controller = Korvane::GameController::Instance();
    // What the map's pickups would have given.
    controller->gameData->SetBomb(1);
    controller->gameData->SetDefuseKit(1);
    controller->gameData->SetHasKey(true);

    const std::string kind = std::string("\"mission\":\"") + run.name + "\"";
    ASSERT_TRUE(AwaitStart(kind)) << MissionLines();
    // On the mission's own clock: no time-out, so no video to go on with.
    const double startedAt = engine::Time::ScaledTime();
    const float allowed = missions->currentMission->missionTime;
    // A kill that is not the mission's moves nothing.
    ASSERT_NE(outsider, nullptr);
    outsider->transform.SetParent(nullptr);
    outsider->gameObject.SetActive(true);
    world->Step();
    // Watched by handle: a fallen soldier may be gone a frame later, its ragdoll in its place.
    engine::Ref<Korvane::AI::AI> watched = outsider;
    Kill(*outsider);
    world->Step();
    ASSERT_TRUE(!watched || watched->isDied);
    EXPECT_EQ(missions->currentMission->currentValue, 0) << "a soldier outside the mission";

    ASSERT_TRUE(world->StepUntil(
        [&] {
            return e2e::Count("mission_completed") + e2e::Count("mission_failed") +
                       e2e::Count("level_failed") >
                   0;
        },
        60 * 400))
        << MissionLines();
    const double took = engine::Time::ScaledTime() - startedAt;
    std::printf("%s took %.1f s of its %.0f s\n", run.name, took, allowed);
    EXPECT_LT(took, allowed) << MissionLines();
    EXPECT_GT(e2e::Count("button", "\"name\":\"SprintButton\""), 0) << "walked the whole way";
    EXPECT_EQ(e2e::Count("mission_completed", kind), 1);
    EXPECT_EQ(e2e::Count("mission_failed"), 0);
    EXPECT_EQ(e2e::Count("level_failed"), 0) << MissionLines();
    EXPECT_TRUE(missions->currentMission->isMissionCompleted);
    EXPECT_EQ(missions->currentMission->currentValue, missions->currentMission->maxValue);
    EXPECT_FALSE(missions->hasMission);
    EXPECT_EQ(missions->completedCount, 1);
}

INSTANTIATE_TEST_SUITE_P(Kinds, MissionRun,
                         ::testing::Values(KindRun{"BombPlant", MissionType::BombPlant},
                                           KindRun{"BombDefuse", MissionType::BombDefuse},
                                           KindRun{"SniperEnemy", MissionType::SniperEnemy},
                                           KindRun{"HostageRescue", MissionType::HostageRescue}),
                         [](const auto& info) { return std::string(info.param.name); });

// Without a bomb the bot cannot plant: the plant mission runs out of time, and the bot asks
// for the video that would let it go on.
class MissionTimeOut : public MissionSession, public ::testing::WithParamInterface<bool> {};

TEST_P(MissionTimeOut, TheBotsTimeOutFailsTheLevelOnceOrGoesOnForTwoMinutesWithAVideo) {
    const bool videoReady = GetParam();
    LandWithOnly(MissionType::BombPlant);
    auto config = engine::sdk::AdNetwork::Instance().Config();
    config.rewardedFill = videoReady;
    engine::sdk::AdNetwork::Instance().SetConfig(config);
    Korvane::GameController::Instance()->gameData->SetBomb(0);
    for (auto* mission : missions->totalMission) mission->missionTime = 20;

    ASSERT_TRUE(AwaitStart("\"mission\":\"BombPlant\"")) << MissionLines();
    ASSERT_TRUE(world->StepUntil(TimeOverShown, 60 * 30)) << MissionLines();
    if (!videoReady) {
        // The bot's ask does nothing, and the box's ten seconds run out.
        ASSERT_TRUE(world->StepUntil([] { return e2e::Count("level_failed") > 0; }, 60 * 15))
            << MissionLines();
        world->StepSeconds(30);
        EXPECT_EQ(e2e::Count("level_failed", "\"reason\":\"mission_time\""), 1) << MissionLines();
        EXPECT_EQ(e2e::Count("level_failed"), 1);
        EXPECT_EQ(e2e::Count("mission_failed", "\"mission\":\"BombPlant\""), 1);
        EXPECT_EQ(e2e::Count("mission_completed"), 0);
        return;
    }
    ASSERT_TRUE(world->StepUntil([] { return !TimeOverShown() && engine::Time::TimeScale() > 0; }, 60 * 15));
    const double goesOn = engine::Time::ScaledTime();
    ASSERT_TRUE(world->StepUntil(TimeOverShown, 60 * 130)) << MissionLines();
    EXPECT_NEAR(engine::Time::ScaledTime() - goesOn, 120, 1);
    EXPECT_EQ(e2e::Count("level_failed"), 0) << MissionLines();
    EXPECT_EQ(e2e::Count("mission_failed"), 0);
}

INSTANTIATE_TEST_SUITE_P(Videos, MissionTimeOut, ::testing::Values(false, true),
                         [](const auto& info) { return std::string(info.param ? "Granted" : "NoneReady"); });

}  // namespace
