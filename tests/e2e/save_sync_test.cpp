#include <gtest/gtest.h>

#include "content/save_sync.h"
#include "core/game_controller.h"
#include "platform/storage/prefs.h"
#include "platform/storage/saves.h"
#include "tests/e2e/game_session.h"

namespace {

using SaveSyncFlow = e2e::GameSession;

std::uint64_t Unsynced() {
    return engine::Saves::Store().UnsyncedCommits() + engine::Prefs::Store().UnsyncedCommits();
}

// Every change is synced to the disk within a few seconds, at once when a level ends, and on
// quit; in between it is in the stores' logs only.
TEST_F(SaveSyncFlow, ChangesReachTheDiskAfterAFewSecondsAtALevelsEndAndOnQuit) {
    Start();
    ASSERT_TRUE(ReachScene(1));
    world->StepSeconds(korvane::content::SaveSync::kSyncDelay + 1);
    ASSERT_EQ(Unsynced(), 0u) << "the start-up's writes are synced by now";

    ASSERT_TRUE(Press("TakeStartCashButton")) << "the welcome panel is up by now";
    world->Step();
    EXPECT_GT(Unsynced(), 0u) << "the gift is committed, not yet synced";
    world->StepSeconds(korvane::content::SaveSync::kSyncDelay - 1);
    EXPECT_GT(Unsynced(), 0u);
    world->StepSeconds(1.5f);
    EXPECT_EQ(Unsynced(), 0u) << "synced a few seconds after the change";

    PlayFromMenu();
    world->StepSeconds(korvane::content::SaveSync::kSyncDelay + 1);
    engine::Prefs::SetInt("Probe", 1);
    Korvane::GameController::Instance()->OnGameFailed(Korvane::LevelFailReason::Death);
    world->Step();
    EXPECT_EQ(Unsynced(), 0u) << "the level's end syncs at once";

    engine::Prefs::SetInt("Probe", 2);
    EXPECT_TRUE(korvane::content::SaveSync::Now());
    EXPECT_EQ(Unsynced(), 0u);
}

}  // namespace
