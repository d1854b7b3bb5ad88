/*
 * Decides frame by frame when the two stores' logs are pushed to the disk. AfterFrame keeps the
 * time of the first unsynced change and starts a background sync once the delay has passed or a
 * level has just ended; Now starts the same sync and then blocks on both stores. The timer and the
 * level flag share one state, which Reset clears.
 */
#include "content/save_sync.h"

#include "core/game_controller.h"
#include "platform/runtime/log.h"
#include "platform/runtime/time.h"
#include "platform/storage/prefs.h"
#include "platform/storage/saves.h"

namespace korvane::content {
namespace {

struct SyncState {
    double firstUnsynced = -1;  // unscaled time of the oldest change not yet synced
    bool levelEnded = false;
};
SyncState& State() {
    static SyncState s;
    return s;
}

void SyncBoth() {
    engine::Saves::Store().SyncInBackground();
    engine::Prefs::Store().SyncInBackground();
    State().firstUnsynced = -1;
}

}  // namespace

void SaveSync::AfterFrame() {
    auto& s = State();
    const double now = engine::Time::UnscaledTime();
    const bool unsynced =
        engine::Saves::Store().UnsyncedCommits() > 0 || engine::Prefs::Store().UnsyncedCommits() > 0;
    auto* controller = Korvane::GameController::Instance();
    const bool ended = controller && controller->LevelEnded();
    const bool levelJustEnded = ended && !s.levelEnded;
    // Stored before the early return, so a level's end counts on one frame only, even when nothing
    // was waiting then.
    s.levelEnded = ended;
    if (!unsynced) return;
    if (s.firstUnsynced < 0) s.firstUnsynced = now;
    // A first change at 12.0 s syncs on the first frame at or after 17.0 s; later changes do not
    // push that back.
    if (levelJustEnded || now - s.firstUnsynced >= kSyncDelay) SyncBoth();
}

bool SaveSync::Now() {
    SyncBoth();
    const bool saves = engine::Saves::Store().WaitForSync();
    // Waited for even when the first store failed, so both have finished before the results are
    // judged.
    const bool settings = engine::Prefs::Store().WaitForSync();
    if (!saves || !settings)
        engine::Log::Error(
            "The saves could not be synced to the disk; a power cut now could lose recent play");
    return saves && settings;
}

void SaveSync::Reset() {
    State() = SyncState{};
}

}  // namespace korvane::content
