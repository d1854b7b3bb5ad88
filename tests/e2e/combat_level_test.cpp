// The bot wins a seeded level: kills counted one by one up to the briefing's target, the level
// completed once in that frame, and the player left alone after it.

#include <algorithm>

#include "e2e/combat_level.h"

namespace {

TEST(CombatLevel, TheBotWinsASeededLevelCountingEveryKillOnceAndCompletingItInTheTargetsFrame) {
    const std::string dir = e2e::TempDir();
    ::testing::internal::CaptureStdout();
    const auto lines = e2e::PlaySession(2, dir);
    const std::string printed = ::testing::internal::GetCapturedStdout();
    std::filesystem::remove_all(dir);
    long expected = 1, target = -1, targetFrame = -1, completedFrame = -1;
    int completions = 0;
    for (const auto& l : lines) {
        if (l.Is("kill")) {
            EXPECT_EQ(l.Field("count"), expected) << l.text;
            ++expected;
            target = l.Field("target");
            if (l.Field("count") == target) targetFrame = l.frame;
            EXPECT_EQ(completedFrame, -1) << "no kill counts after the level ended: " << l.text;
        }
        if (l.Is("level_completed")) {
            ++completions;
            completedFrame = l.frame;
        }
        if (l.Is("damage") && completedFrame >= 0)
            ADD_FAILURE() << "damage after the level ended: " << l.text;
        if (l.Is("level_failed")) ADD_FAILURE() << "the seed's level was lost: " << l.text;
    }
    ASSERT_GT(target, 0) << "the briefing set a target";
    EXPECT_EQ(expected - 1, target);
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(completedFrame, targetFrame);
    // The run's summary says how the level ended.
    const std::string outcome = "korvane: autoplay: level won with " + std::to_string(target) + " of " +
                                std::to_string(target) + " kills\n";
    EXPECT_NE(printed.find(outcome), std::string::npos)
        << printed.substr(printed.size() - std::min<std::size_t>(printed.size(), 400));
}

}  // namespace

// --- a level played in the test, the soldiers shot as the player's weapons reach them ---

#include "ai/damage_manager.h"
#include "ai/enemy.h"
#include "core/game_controller.h"
#include "e2e/game_session.h"
#include "platform/runtime/scene.h"
#include "platform/runtime/time.h"
#include "player/fps_player.h"

namespace {

using CombatSession = e2e::GameSession;

// Shoots one live soldier in the head, as a hit of the player's gun does; false when none is left.
bool ShootASoldier() {
    for (auto* enemy : engine::FindAll<Korvane::AI::Enemy>()) {
        if (enemy->isDied) continue;
        for (auto* part : enemy->GetComponentsInChildren<Korvane::AI::DamageManager>())
            if (part->currentPart == Korvane::AI::BodyPart::Head) {
                part->ApplyDamage(1000, nullptr, false, Korvane::Generic::InventoryType::None);
                return true;
            }
    }
    return false;
}

TEST_F(CombatSession, NoDamageWhilePausedAndAReplayAfterTheWinCountsAfresh) {
    Start();
    PlayFromMenu();
    LandOnFoot();
    world->StepSeconds(1.5f);  // the briefing slides in
    ASSERT_TRUE(Press("StartMissionButton"));
    world->StepSeconds(1);
    auto* controller = Korvane::GameController::Instance();
    ASSERT_NE(controller, nullptr);
    const int target = controller->maxLevelEnemies;
    ASSERT_GT(target, 0);

    // The soldiers come for the player; the pause holds their fire and the waves.
    ASSERT_TRUE(world->StepUntil([] { return e2e::Count("damage") > 0; }, 60 * 60));
    ASSERT_TRUE(Press("PauseButton"));
    world->Step();
    const int hurts = e2e::Count("damage");
    const int soldiers = static_cast<int>(engine::FindAll<Korvane::AI::Enemy>().size());
    // Scaled time stands still in the pause; the unscaled seconds pass as a player waits.
    for (int i = 0; i < 300; ++i) world->Step();
    EXPECT_EQ(e2e::Count("damage"), hurts);
    EXPECT_EQ(static_cast<int>(engine::FindAll<Korvane::AI::Enemy>().size()), soldiers);
    ASSERT_TRUE(Press("MoreGamesExitButton")) << "the pause's cross-promotion covers the pause screen";
    ASSERT_TRUE(Press("PauseResumeButton"));

    // Soldier after soldier until the briefing's target.
    auto* fps = controller->fpsPlayer.Get();
    ASSERT_NE(fps, nullptr);
    fps->isShield = true;  // this test is about the count, not survival
    ASSERT_TRUE(world->StepUntil(
        [&] {
            if (engine::Trace::RecordedEvents("level_completed").empty() &&
                engine::Time::FrameCount() % 30 == 0)
                ShootASoldier();
            return !engine::Trace::RecordedEvents("level_completed").empty();
        },
        60 * 240));
    EXPECT_EQ(e2e::Count("kill"), target);
    EXPECT_EQ(e2e::Count("kill", "\"count\":" + std::to_string(target) + ","), 1);
    EXPECT_EQ(e2e::Count("statistic", "\"kind\":\"EnemyKill\""), target);
    EXPECT_EQ(e2e::Count("achievement", "\"kind\":\"EnemyKill\""), target);
    const int hurtsAtTheEnd = e2e::Count("damage");
    world->StepSeconds(3);
    EXPECT_EQ(e2e::Count("damage"), hurtsAtTheEnd) << "no damage after the level ended";
    EXPECT_EQ(e2e::Count("level_completed"), 1);

    ASSERT_TRUE(world->StepUntil([] { return FindButton("CompletedReplayButton") != nullptr; }, 60 * 10));
    engine::Trace::ClearRecorded();
    ASSERT_TRUE(Press("CompletedReplayButton"));
    ASSERT_TRUE(
        world->StepUntil([] { return e2e::Count("scene_loaded", "\"scene\":\"Gameplay\"") > 0; }, 3000));
    LandOnFoot();
    world->StepSeconds(1.5f);
    ASSERT_TRUE(Press("StartMissionButton"));
    world->Step();
    ASSERT_TRUE(ShootASoldier());
    world->Step();
    auto kills = engine::Trace::RecordedEvents("kill");
    ASSERT_EQ(kills.size(), 1u);
    EXPECT_NE(kills[0].find("\"count\":1,"), std::string::npos) << kills[0];
}

}  // namespace
